#pragma once
// Writes XML to a stream: whole documents and nodes, or piece by piece.
//
// Layout: every start tag, empty element and end tag is on its own line,
// indented by the indentation string written once per depth level; children
// are one level deeper than their parent. A start tag with children ends in
// " >", an empty element in " />", and every attribute is preceded by one
// blank. Texts start a line of their own, unindented. Nothing is escaped:
// names, values and texts go to the stream unchanged (where a file stream
// still interprets backslash sequences).
//
// The depth starts at 0 and the indentation at two blanks. A balanced
// sequence of open and close operations returns the depth to where it was.
// Subclasses may override any of the virtual operations; the node-level
// operations call them virtually. Counted as "DRUVXMLPrinter".

class DRUVConstant;
class DRUVStream;
class DRUVXMLAttribute;
class DRUVXMLDocument;
class DRUVXMLNode;

class DRUVXMLPrinter {
 public:
  DRUVXMLPrinter();
  virtual ~DRUVXMLPrinter();
  DRUVXMLPrinter(const DRUVXMLPrinter&) = delete;
  DRUVXMLPrinter& operator=(const DRUVXMLPrinter&) = delete;

  // "<name />" on its own line.
  virtual void PrintTag(const char* name, DRUVStream* stream);
  // "<name >" on its own line; one level deeper.
  virtual void PrintOpenTag(const char* name, DRUVStream* stream);
  // Indentation and "<name"; attributes follow, then a closing or an ending.
  virtual void PrintOpenTagOpening(const char* name, DRUVStream* stream);
  // " >" and a line feed; one level deeper.
  virtual void PrintOpenTagClosing(DRUVStream* stream);
  // " />" and a line feed.
  virtual void PrintOpenTagEnding(DRUVStream* stream);
  // One level shallower, then "</name>" on its own line.
  virtual void PrintCloseTag(const char* name, DRUVStream* stream);
  // Each writes a blank, the name, "=" and the value between double quotes.
  virtual void PrintAttribute(const char* name, bool value, DRUVStream* stream);
  virtual void PrintAttribute(const char* name, int value, DRUVStream* stream);
  // The stream's real form (six significant digits).
  virtual void PrintAttribute(const char* name, double value, DRUVStream* stream);
  virtual void PrintAttribute(const char* name, const char* value, DRUVStream* stream);
  // By the constant's type: "nil" for nil and pointers, "true"/"false", the
  // integer, the real form, or the text.
  virtual void PrintAttribute(const char* name, DRUVConstant* value, DRUVStream* stream);
  virtual void PrintAttribute(DRUVXMLAttribute* attribute, DRUVStream* stream);
  // The text and a line feed, unindented.
  virtual void PrintText(const char* text, DRUVStream* stream);
  virtual void PrintText(DRUVXMLNode* node, DRUVStream* stream);
  // "<![CDATA[", the text, "]]>" and a line feed, unindented.
  virtual void PrintCData(const char* text, DRUVStream* stream);
  virtual void PrintCData(DRUVXMLNode* node, DRUVStream* stream);
  // Indentation, "<!", the content, ">" and a line feed. A comment read from
  // a file keeps its hyphens, so this reproduces it.
  virtual void PrintComment(DRUVXMLNode* node, DRUVStream* stream);
  virtual void PrintComment(const char* text, DRUVStream* stream);

  // The indentation string, depth times.
  void PrintIndentation(DRUVStream* stream);
  // The XML declaration, then "<!DOCTYPE type>" when a type is given; the
  // depth is reset to 0.
  void PrintDocumentHeader(const char* documentType, DRUVStream* stream);
  // Any node by its kind; a document writes nothing.
  void PrintTerm(DRUVXMLNode* node, DRUVStream* stream);
  // An element with its attributes and its whole subtree (iteratively, so
  // the depth of the tree does not matter).
  void PrintNode(DRUVXMLNode* node, DRUVStream* stream);
  // The XML declaration, the document type if any, every root; then a
  // flush. The depth is left as it is.
  void PrintDocument(DRUVXMLDocument* document, DRUVStream* stream);

  int GetDepth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  void IncrementDepth() { ++depth_; }
  void DecrementDepth() { --depth_; }
  const char* GetIndentation() const { return indentation_; }
  // n blanks (none when n <= 0).
  void SetIndentation(int n);
  // A copy of the text.
  void SetIndentation(const char* indentation);

 private:
  // A text, CDATA or comment node (never an element).
  void _PrintLeaf(DRUVXMLNode* node, DRUVStream* stream);

  int depth_ = 0;                // current nesting level
  char* indentation_ = nullptr;  // owned; written once per level
};
