#pragma once
// A node of the in-memory XML tree.
//
// Kinds (fixed at creation): 0 text, 1 CDATA section, 2 element, 3 comment,
// 4 document. The name is the tag of an element, the content of a text,
// CDATA or comment node, and the document type of a document.
//
// Children form a doubly linked list. A node owns its children and its
// attributes: deleting it deletes its whole subtree (without recursion, so
// arbitrarily deep trees are safe). A node still attached when deleted
// first unlinks itself from its parent.
//
// Attributes are kept in the order they were added; names need not be
// unique and look-ups return the first match.
//
// Positions of children count from 1. The line number is the line of the
// file on which a read node began; 0 for nodes built in memory.
//
// Counted as "DRUVXMLNode".

#include "support/core/DRUVContainer.h"

class DRUVComparator;
class DRUVCursor;
class DRUVList;
class DRUVXMLAttribute;

class DRUVXMLNode {
 public:
  static constexpr int TEXT = 0;
  static constexpr int CDATA = 1;
  static constexpr int NODE = 2;
  static constexpr int COMMENT = 3;
  static constexpr int DOCUMENT = 4;

  // name is copied.
  DRUVXMLNode(int type, const char* name);
  virtual ~DRUVXMLNode();
  DRUVXMLNode(const DRUVXMLNode&) = delete;
  DRUVXMLNode& operator=(const DRUVXMLNode&) = delete;
  // Deleter for containers of nodes.
  static void Delete(void* node);

  // New nodes holding a copy of the text.
  static DRUVXMLNode* NewNode(const char* name);
  static DRUVXMLNode* NewText(const char* text);
  static DRUVXMLNode* NewCDATA(const char* text);
  static DRUVXMLNode* NewComment(const char* text);

  int GetType() const { return type_; }
  bool IsNode() const { return type_ == NODE; }
  bool IsText() const { return type_ == TEXT; }
  bool IsCDATA() const { return type_ == CDATA; }
  bool IsComment() const { return type_ == COMMENT; }

  // The tag name, or the content of a text, CDATA or comment node.
  const char* GetName() const { return name_; }
  // The content of a text, CDATA or comment node; null otherwise.
  const char* GetText() const;
  // Frees the previous name and keeps a copy.
  void SetName(const char* name);
  // A new raw string, owned by the caller.
  char* CopyName() const;
  // True only for an element with exactly that name.
  bool IsNodeOfName(const char* name) const;
  // Raw-string order; a missing name orders before any name.
  int CompareName(const char* name) const;
  int CompareNames(const DRUVXMLNode* other) const;

  // First child of any kind whose name (or content) equals name.
  DRUVXMLNode* FindChild(const char* name) const;
  bool HasChild(const char* name) const { return FindChild(name) != nullptr; }
  bool HasChild() const { return firstChild_ != nullptr; }

  DRUVXMLNode* GetFirstChild() const { return firstChild_; }
  DRUVXMLNode* GetLastChild() const { return lastChild_; }
  DRUVXMLNode* GetParent() const { return parent_; }
  DRUVXMLNode* GetPreviousSibling() const { return previousSibling_; }
  DRUVXMLNode* GetNextSibling() const { return nextSibling_; }

  int GetNumberOfChildren() const;
  int GetNumberOfChildren(int type) const;
  // The n-th child (of the given kind); null when n < 1 or too large.
  DRUVXMLNode* GetChild(int n) const;
  DRUVXMLNode* GetChild(int n, int type) const;
  // The same, restricted to elements.
  int GetNumberOfChildNodes() const { return GetNumberOfChildren(NODE); }
  DRUVXMLNode* GetChildNode(int n) const { return GetChild(n, NODE); }
  int GetNumberOfChildNodesOfName(const char* name) const;

  // Count, or insert in order into the container, the children that the
  // predicate selects: those for which predicate(child, data) returns 0.
  int CountChildren(DRUVCompareFunction predicate, void* data) const;
  int CountChildren(DRUVComparator* comparator, void* data) const;
  void CollectChildren(DRUVCompareFunction predicate, void* data, DRUVContainer* container) const;
  void CollectChildren(DRUVComparator* comparator, void* data, DRUVContainer* container) const;

  // Attach a node as last or first child. A node still attached elsewhere
  // is detached first.
  void AddChild(DRUVXMLNode* node) { InsertChildLast(node); }
  void InsertChildLast(DRUVXMLNode* node);
  void InsertChildFirst(DRUVXMLNode* node);
  // Nothing happens when sibling is null or not a child of this node.
  void InsertChildBefore(DRUVXMLNode* node, DRUVXMLNode* sibling);
  void InsertChildAfter(DRUVXMLNode* node, DRUVXMLNode* sibling);
  // Before the n-th child; first when n < 2; last when there are fewer
  // than n children.
  void InsertChildInPosition(DRUVXMLNode* node, int n);
  // Unlink this node from its parent; the caller owns it afterwards.
  void Detach();
  // Delete every child with its subtree.
  void DeleteDescendants();

  // Append an attribute (owned from now on); the typed forms write numbers
  // with "%d" and "%g" and Booleans as "true" or "false".
  void AddAttribute(DRUVXMLAttribute* attribute);
  void AddAttribute(const char* name, const char* value);
  void AddAttribute(const char* name, int value);
  void AddAttribute(const char* name, double value);
  void AddAttribute(const char* name, bool value);
  // First attribute with that name, or null.
  DRUVXMLAttribute* FindAttribute(const char* name) const;
  // Its value, or null.
  const char* GetAttributeValue(const char* name) const;
  // The converted value of the first attribute of that name, or the default
  // when there is none.
  int GetAttributeValueAsInt(const char* name, int defaultValue) const;
  double GetAttributeValueAsDouble(const char* name, double defaultValue) const;
  bool GetAttributeValueAsBool(const char* name, bool defaultValue) const;
  bool HasAttribute() const;
  int GetNumberOfAttributes() const;
  // The attributes in order: the first, then each one's GetNextAttribute();
  // null after the last.
  DRUVXMLAttribute* GetFirstAttribute() const { return firstAttribute_; }

  int GetLineNumber() const { return lineNumber_; }
  void SetLineNumber(int line) { lineNumber_ = line; }

 private:
  void _Link(DRUVXMLNode* node, DRUVXMLNode* previous, DRUVXMLNode* next);
  bool _IsChild(const DRUVXMLNode* node) const;

  static constexpr int kShortName = 24;

  int type_ = 0;                              // kind, fixed at creation
  // Declared before name_, which may be made in it.
  char shortName_[kShortName];                // a name shorter than kShortName
  char* name_ = nullptr;                      // shortName_, or owned
  // The attributes, owned, chained through their own links (a model's
  // elements carry one or two: no list or cell is made for them).
  DRUVXMLAttribute* firstAttribute_ = nullptr;
  DRUVXMLAttribute* lastAttribute_ = nullptr;
  DRUVXMLNode* parent_ = nullptr;
  DRUVXMLNode* previousSibling_ = nullptr;
  DRUVXMLNode* nextSibling_ = nullptr;
  DRUVXMLNode* firstChild_ = nullptr;
  DRUVXMLNode* lastChild_ = nullptr;
  int lineNumber_ = 0;                        // first line in the file; 0 if built
};
