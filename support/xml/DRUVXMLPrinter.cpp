/*
 * Writes XML to a DRUVStream, either piece by piece through small virtual steps that share one
 * depth counter, or as whole subtrees and documents built from those steps. PrintNode relies on
 * PrintOpenTagClosing raising the depth and PrintCloseTag lowering it, so indentation follows
 * nesting. The indentation string is owned, replaced by a copy, and written once per level.
 * PrintDocument writes the declaration and any document type, then each root, then flushes.
 */
#include "support/xml/DRUVXMLPrinter.h"

#include "support/core/DRUVConstant.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"
#include "support/core/DRUVStream.h"
#include "support/xml/DRUVXMLAttribute.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"

namespace {
const char* const kClassName = "DRUVXMLPrinter";
const char* const kDeclaration = "<?xml version=\"1.0\"?>\n";
}  // namespace

// The default indentation is owned and freed in the destructor; both setters free the old string
// only after the new one exists.
DRUVXMLPrinter::DRUVXMLPrinter() : indentation_(DRUVRawString::Copy("  ")) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVXMLPrinter::~DRUVXMLPrinter() {
  DRUVRawString::Delete(indentation_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVXMLPrinter::PrintIndentation(DRUVStream* stream) {
  // Null or empty indentation returns at once; otherwise depth 3 with two blanks writes six
  // blanks, and a depth of zero or less writes nothing.
  if (indentation_ == nullptr || indentation_[0] == '\0') return;
  for (int i = 0; i < depth_; ++i) stream->Put(indentation_);
}

void DRUVXMLPrinter::PrintDocumentHeader(const char* documentType, DRUVStream* stream) {
  stream->Put(kDeclaration);
  if (documentType != nullptr) {
    stream->Put("<!DOCTYPE ");
    stream->Put(documentType);
    stream->Put(">\n");
  }
  // Reset so that a new document is not indented by a depth left over from earlier output.
  depth_ = 0;
}

void DRUVXMLPrinter::PrintTag(const char* name, DRUVStream* stream) {
  PrintIndentation(stream);
  stream->Put('<');
  if (name != nullptr) stream->Put(name);
  stream->Put(" />\n");
}

void DRUVXMLPrinter::PrintOpenTag(const char* name, DRUVStream* stream) {
  PrintIndentation(stream);
  stream->Put('<');
  if (name != nullptr) stream->Put(name);
  stream->Put(" >\n");
  // The depth rises after the tag, so the tag stays at its parent's level and its children sit one
  // level deeper.
  ++depth_;
}

void DRUVXMLPrinter::PrintOpenTagOpening(const char* name, DRUVStream* stream) {
  PrintIndentation(stream);
  stream->Put('<');
  if (name != nullptr) stream->Put(name);
}

void DRUVXMLPrinter::PrintOpenTagClosing(DRUVStream* stream) {
  stream->Put(" >\n");
  ++depth_;
}

void DRUVXMLPrinter::PrintOpenTagEnding(DRUVStream* stream) { stream->Put(" />\n"); }

void DRUVXMLPrinter::PrintCloseTag(const char* name, DRUVStream* stream) {
  // Lowered before indenting so the end tag lines up with its start tag; e.g. children at depth 2
  // give an end tag at depth 1.
  --depth_;
  PrintIndentation(stream);
  stream->Put("</");
  if (name != nullptr) stream->Put(name);
  stream->Put(">\n");
}

namespace {
// A blank, the name, "=" and the opening quote; the caller writes the value
// and the closing quote.
void OpenAttribute(const char* name, DRUVStream* stream) {
  stream->Put(' ');
  if (name != nullptr) stream->Put(name);
  stream->Put("=\"");
}
}  // namespace

void DRUVXMLPrinter::PrintAttribute(const char* name, bool value, DRUVStream* stream) {
  OpenAttribute(name, stream);
  stream->Put(value ? "true" : "false");
  stream->Put('"');
}

void DRUVXMLPrinter::PrintAttribute(const char* name, int value, DRUVStream* stream) {
  OpenAttribute(name, stream);
  stream->Put(value);
  stream->Put('"');
}

void DRUVXMLPrinter::PrintAttribute(const char* name, double value, DRUVStream* stream) {
  OpenAttribute(name, stream);
  stream->Put(value);
  stream->Put('"');
}

void DRUVXMLPrinter::PrintAttribute(const char* name, const char* value, DRUVStream* stream) {
  OpenAttribute(name, stream);
  if (value != nullptr) stream->Put(value);
  stream->Put('"');
}

void DRUVXMLPrinter::PrintAttribute(const char* name, DRUVConstant* value, DRUVStream* stream) {
  OpenAttribute(name, stream);
  // A null constant is treated as nil and writes "nil" without being dereferenced.
  switch (value != nullptr ? value->GetType() : DRUVConstant::TYPE_NIL) {
    case DRUVConstant::TYPE_BOOL: stream->Put(value->ToBool() ? "true" : "false"); break;
    case DRUVConstant::TYPE_INT: stream->Put(value->ToInt()); break;
    case DRUVConstant::TYPE_DOUBLE: stream->Put(value->ToDouble()); break;
    case DRUVConstant::TYPE_STRING: stream->Put(value->ToString()); break;
    default: stream->Put("nil"); break;  // nil, and pointers, which have no text
  }
  stream->Put('"');
}

void DRUVXMLPrinter::PrintAttribute(DRUVXMLAttribute* attribute, DRUVStream* stream) {
  OpenAttribute(attribute->GetName(), stream);
  // A null value leaves an empty pair of quotes.
  if (attribute->GetValue() != nullptr) stream->Put(attribute->GetValue());
  stream->Put('"');
}

void DRUVXMLPrinter::PrintText(const char* text, DRUVStream* stream) {
  if (text != nullptr) stream->Put(text);
  stream->Put('\n');
}

void DRUVXMLPrinter::PrintText(DRUVXMLNode* node, DRUVStream* stream) {
  PrintText(node->GetName(), stream);
}

void DRUVXMLPrinter::PrintCData(const char* text, DRUVStream* stream) {
  // The standard opening, so that the reader takes the output back.
  stream->Put("<![CDATA[");
  if (text != nullptr) stream->Put(text);
  stream->Put("]]>\n");
}

void DRUVXMLPrinter::PrintCData(DRUVXMLNode* node, DRUVStream* stream) {
  PrintCData(node->GetName(), stream);
}

void DRUVXMLPrinter::PrintComment(DRUVXMLNode* node, DRUVStream* stream) {
  PrintComment(node->GetName(), stream);
}

void DRUVXMLPrinter::PrintComment(const char* text, DRUVStream* stream) {
  // Unlike texts and CDATA sections, comments are indented to the current depth.
  PrintIndentation(stream);
  stream->Put("<!");
  if (text != nullptr) stream->Put(text);
  stream->Put(">\n");
}

void DRUVXMLPrinter::_PrintLeaf(DRUVXMLNode* node, DRUVStream* stream) {
  switch (node->GetType()) {
    case DRUVXMLNode::TEXT: PrintText(node, stream); break;
    case DRUVXMLNode::CDATA: PrintCData(node, stream); break;
    case DRUVXMLNode::COMMENT: PrintComment(node, stream); break;
    default: break;  // a document shows nothing
  }
}

void DRUVXMLPrinter::PrintTerm(DRUVXMLNode* node, DRUVStream* stream) {
  if (node == nullptr) return;
  // Elements take the full subtree walk; every other kind is written as a leaf.
  if (node->IsNode()) {
    PrintNode(node, stream);
  } else {
    _PrintLeaf(node, stream);
  }
}

void DRUVXMLPrinter::PrintNode(DRUVXMLNode* top, DRUVStream* stream) {
  if (top == nullptr) return;
  // A walk over the subtree through the parent and sibling links: down into
  // the children of an element, across to the next sibling, and back up
  // (closing each element left) when a child list ends. No recursion, so a
  // deep tree cannot exhaust the call stack.
  DRUVXMLNode* node = top;
  for (;;) {
    if (node->IsNode()) {
      PrintOpenTagOpening(node->GetName(), stream);
      for (DRUVXMLAttribute* attribute = node->GetFirstAttribute(); attribute != nullptr;
           attribute = attribute->GetNextAttribute()) {
        PrintAttribute(attribute, stream);
      }
      // An element with children stays open and the walk descends; one without is closed at once
      // as an empty element.
      if (node->HasChild()) {
        PrintOpenTagClosing(stream);
        node = node->GetFirstChild();
        continue;
      }
      PrintOpenTagEnding(stream);
    } else {
      _PrintLeaf(node, stream);
    }
    // Climb while the node is last in its list, closing each parent; e.g. with top <a><b/></a>, b
    // is written empty, has no sibling, so the walk climbs to a, writes </a>, and stops there.
    while (node != top && node->GetNextSibling() == nullptr) {
      node = node->GetParent();
      PrintCloseTag(node->GetName(), stream);
    }
    // Returning here rather than moving to top's sibling keeps the walk inside the subtree even
    // when top has siblings.
    if (node == top) return;
    node = node->GetNextSibling();
  }
}

void DRUVXMLPrinter::PrintDocument(DRUVXMLDocument* document, DRUVStream* stream) {
  stream->Put(kDeclaration);
  if (document->GetDocumentType() != nullptr) {
    stream->Put("<!DOCTYPE ");
    stream->Put(document->GetDocumentType());
    stream->Put(">\n");
  }
  // Roots are chained through their sibling links, and each is written according to its kind.
  for (DRUVXMLNode* root = document->GetFirstRoot(); root != nullptr; root = root->GetNextSibling()) {
    PrintTerm(root, stream);
  }
  stream->Flush();
}

void DRUVXMLPrinter::SetIndentation(int n) {
  // A negative count becomes zero, giving an empty string that PrintIndentation skips.
  if (n < 0) n = 0;
  char* indentation = DRUVRawString::New(n + 1);
  for (int i = 0; i < n; ++i) indentation[i] = ' ';
  DRUVRawString::Delete(indentation_);
  indentation_ = indentation;
}

void DRUVXMLPrinter::SetIndentation(const char* indentation) {
  // Copied before the old string is freed, so passing the current indentation back in still copies
  // valid text.
  char* copy = DRUVRawString::Copy(indentation);
  DRUVRawString::Delete(indentation_);
  indentation_ = copy;
}
