/*
 * Implements the tree node: a name that short texts keep in the node's own buffer, a child list
 * doubly linked through the children's own sibling links, and an attribute chain linked through
 * each attribute's next link. Every insertion detaches the node first and only then links it
 * through _Link, so a node sits in at most one child list. Destruction runs in a fixed order:
 * detach from the parent, delete the descendants without recursion, then free the attributes and
 * the name.
 */
#include "support/xml/DRUVXMLNode.h"

#include <cassert>

#include "support/core/DRUVComparator.h"
#include "support/core/DRUVContainer.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"
#include "support/xml/DRUVXMLAttribute.h"

namespace {
const char* const kClassName = "DRUVXMLNode";
}

// Tag names and most texts of a model are short: they stay in the node.
DRUVXMLNode::DRUVXMLNode(int type, const char* name)
    : type_(type), name_(DRUVRawString::Keep(name, shortName_, kShortName)) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVXMLNode::~DRUVXMLNode() {
  // Detach runs first so the parent's list keeps no pointer to freed memory; nodes reached through
  // DeleteDescendants arrive with parent_ already cleared and return at once.
  Detach();
  DeleteDescendants();
  for (DRUVXMLAttribute* attribute = firstAttribute_; attribute != nullptr;) {
    // The next link is read before the delete because it is gone afterwards.
    DRUVXMLAttribute* next = attribute->next_;
    delete attribute;
    attribute = next;
  }
  DRUVRawString::Release(name_, shortName_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

// Deleting through the virtual destructor tears down a document passed here as a document.
void DRUVXMLNode::Delete(void* node) { delete static_cast<DRUVXMLNode*>(node); }

DRUVXMLNode* DRUVXMLNode::NewNode(const char* name) { return new DRUVXMLNode(NODE, name); }
DRUVXMLNode* DRUVXMLNode::NewText(const char* text) { return new DRUVXMLNode(TEXT, text); }
DRUVXMLNode* DRUVXMLNode::NewCDATA(const char* text) { return new DRUVXMLNode(CDATA, text); }
DRUVXMLNode* DRUVXMLNode::NewComment(const char* text) { return new DRUVXMLNode(COMMENT, text); }

const char* DRUVXMLNode::GetText() const {
  // Elements and documents also keep their tag or type in name_, so the kind alone decides whether
  // it counts as text.
  return (type_ == TEXT || type_ == CDATA || type_ == COMMENT) ? name_ : nullptr;
}

void DRUVXMLNode::SetName(const char* name) {
  // The result is stored back because the name may move between the inner buffer and owned
  // storage.
  name_ = DRUVRawString::Replace(name_, name, shortName_, kShortName);
}

char* DRUVXMLNode::CopyName() const { return DRUVRawString::Copy(name_); }

bool DRUVXMLNode::IsNodeOfName(const char* name) const {
  // A null name is rejected before comparing, so it matches no element at all.
  return type_ == NODE && name != nullptr && DRUVRawString::IsEqual(name_, name);
}

int DRUVXMLNode::CompareName(const char* name) const { return DRUVRawString::Compare(name_, name); }

int DRUVXMLNode::CompareNames(const DRUVXMLNode* other) const {
  return DRUVRawString::Compare(name_, other->name_);
}

DRUVXMLNode* DRUVXMLNode::FindChild(const char* name) const {
  for (DRUVXMLNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    // The first match in child order wins, and text or comment children whose content equals name
    // match too.
    if (DRUVRawString::IsEqual(child->name_, name)) return child;
  }
  return nullptr;
}

int DRUVXMLNode::GetNumberOfChildren() const {
  int n = 0;
  for (DRUVXMLNode* child = firstChild_; child != nullptr; child = child->nextSibling_) ++n;
  return n;
}

int DRUVXMLNode::GetNumberOfChildren(int type) const {
  int n = 0;
  for (DRUVXMLNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    if (child->type_ == type) ++n;
  }
  return n;
}

DRUVXMLNode* DRUVXMLNode::GetChild(int n) const {
  if (n < 1) return nullptr;
  DRUVXMLNode* child = firstChild_;
  while (child != nullptr && --n > 0) child = child->nextSibling_;
  return child;
}

DRUVXMLNode* DRUVXMLNode::GetChild(int n, int type) const {
  if (n < 1) return nullptr;
  for (DRUVXMLNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    // Only children of the kind decrement n: with children text, element, text, element,
    // GetChild(2, NODE) skips the texts and returns the fourth child.
    if (child->type_ == type && --n == 0) return child;
  }
  return nullptr;
}

int DRUVXMLNode::GetNumberOfChildNodesOfName(const char* name) const {
  int n = 0;
  for (DRUVXMLNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    // IsNodeOfName limits the count to elements, unlike FindChild, which matches any kind.
    if (child->IsNodeOfName(name)) ++n;
  }
  return n;
}

int DRUVXMLNode::CountChildren(DRUVCompareFunction predicate, void* data) const {
  int n = 0;
  for (DRUVXMLNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    // A comparator-style result: 0 selects the child, and any other value rejects it.
    if (predicate(child, data) == 0) ++n;
  }
  return n;
}

int DRUVXMLNode::CountChildren(DRUVComparator* comparator, void* data) const {
  int n = 0;
  for (DRUVXMLNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    if (comparator->CompareItems(child, data) == 0) ++n;
  }
  return n;
}

void DRUVXMLNode::CollectChildren(DRUVCompareFunction predicate, void* data, DRUVContainer* container) const {
  for (DRUVXMLNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    // Only pointers are handed over; the children stay in this node's list and are still deleted
    // with it.
    if (predicate(child, data) == 0) container->InsertItem(child);
  }
}

void DRUVXMLNode::CollectChildren(DRUVComparator* comparator, void* data,
                                  DRUVContainer* container) const {
  for (DRUVXMLNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    if (comparator->CompareItems(child, data) == 0) container->InsertItem(child);
  }
}

bool DRUVXMLNode::_IsChild(const DRUVXMLNode* node) const {
  // The parent link answers in constant time, without a scan of the list.
  return node != nullptr && node->parent_ == this;
}

// Put a detached node between previous and next (either may be null, meaning
// the start or the end of the child list).
void DRUVXMLNode::_Link(DRUVXMLNode* node, DRUVXMLNode* previous, DRUVXMLNode* next) {
  // previous and next must be neighbours in this list, or null at an end, for the four links to
  // stay consistent.
  node->parent_ = this;
  node->previousSibling_ = previous;
  node->nextSibling_ = next;
  if (previous != nullptr) {
    previous->nextSibling_ = node;
  } else {
    firstChild_ = node;
  }
  if (next != nullptr) {
    next->previousSibling_ = node;
  } else {
    lastChild_ = node;
  }
}

void DRUVXMLNode::Detach() {
  // A root or an already detached node is left as it is, so a second Detach does nothing.
  if (parent_ == nullptr) return;
  if (previousSibling_ != nullptr) {
    previousSibling_->nextSibling_ = nextSibling_;
  } else {
    parent_->firstChild_ = nextSibling_;
  }
  if (nextSibling_ != nullptr) {
    nextSibling_->previousSibling_ = previousSibling_;
  } else {
    parent_->lastChild_ = previousSibling_;
  }
  // Clearing all three links lets the node be linked again elsewhere.
  parent_ = previousSibling_ = nextSibling_ = nullptr;
}

void DRUVXMLNode::InsertChildLast(DRUVXMLNode* node) {
  if (node == nullptr || node == this) return;
  node->Detach();
  // lastChild_ is read after Detach, so when the node was already the last child here it cannot
  // name the node itself; an existing child is simply moved.
  _Link(node, lastChild_, nullptr);
}

void DRUVXMLNode::InsertChildFirst(DRUVXMLNode* node) {
  if (node == nullptr || node == this) return;
  node->Detach();
  _Link(node, nullptr, firstChild_);
}

void DRUVXMLNode::InsertChildBefore(DRUVXMLNode* node, DRUVXMLNode* sibling) {
  // Refusing node == sibling keeps a node from being linked next to itself after its own
  // detachment.
  if (node == nullptr || node == this || node == sibling || !_IsChild(sibling)) return;
  node->Detach();
  // sibling->previousSibling_ is read after Detach, which changes it when node was sibling's
  // previous neighbour.
  _Link(node, sibling->previousSibling_, sibling);
}

void DRUVXMLNode::InsertChildAfter(DRUVXMLNode* node, DRUVXMLNode* sibling) {
  if (node == nullptr || node == this || node == sibling || !_IsChild(sibling)) return;
  node->Detach();
  _Link(node, sibling, sibling->nextSibling_);
}

void DRUVXMLNode::InsertChildInPosition(DRUVXMLNode* node, int n) {
  if (node == nullptr || node == this) return;
  node->Detach();
  // GetChild counts without the moved node: with children A B C, moving A to position 2 detaches
  // it, finds C second and gives B A C. When n < 2, firstChild_ is used, and in an empty list it
  // is null, so the node becomes the only child.
  DRUVXMLNode* next = n < 2 ? firstChild_ : GetChild(n);
  if (next == nullptr) {
    _Link(node, lastChild_, nullptr);
  } else {
    _Link(node, next->previousSibling_, next);
  }
}

void DRUVXMLNode::DeleteDescendants() {
  // Instead of recursing, every node about to be deleted first hands its
  // children over to the list of nodes still to delete, so each destructor
  // finds no children and the depth of the tree does not matter.
  DRUVXMLNode* pending = firstChild_;
  // The list is cleared first so this node never points at freed children.
  firstChild_ = lastChild_ = nullptr;
  while (pending != nullptr) {
    DRUVXMLNode* node = pending;
    pending = node->nextSibling_;
    if (node->firstChild_ != nullptr) {
      // The children are spliced in front of the nodes still pending: with pending A B and A
      // having children x y, taking A leaves B, and the splice makes the chain x y B.
      node->lastChild_->nextSibling_ = pending;
      pending = node->firstChild_;
      node->firstChild_ = node->lastChild_ = nullptr;
    }
    // Cleared links make the destructor's Detach return at once, leaving the pending chain
    // untouched, and its DeleteDescendants finds no children.
    node->parent_ = node->previousSibling_ = node->nextSibling_ = nullptr;
    delete node;
  }
}

void DRUVXMLNode::AddAttribute(DRUVXMLAttribute* attribute) {
  if (attribute == nullptr) return;
  // The attribute must not already be chained: one with a next link, or the current last one,
  // would make the chain loop.
  assert(attribute->next_ == nullptr && attribute != lastAttribute_);
  // An empty chain has both ends null, so the new attribute becomes first as well as last.
  if (lastAttribute_ == nullptr) {
    firstAttribute_ = attribute;
  } else {
    lastAttribute_->next_ = attribute;
  }
  lastAttribute_ = attribute;
}

void DRUVXMLNode::AddAttribute(const char* name, const char* value) {
  // Each typed form builds the attribute, which copies the name and formats the value, and then
  // hands it to the owning overload.
  AddAttribute(new DRUVXMLAttribute(name, value));
}

void DRUVXMLNode::AddAttribute(const char* name, int value) {
  AddAttribute(new DRUVXMLAttribute(name, value));
}

void DRUVXMLNode::AddAttribute(const char* name, double value) {
  AddAttribute(new DRUVXMLAttribute(name, value));
}

void DRUVXMLNode::AddAttribute(const char* name, bool value) {
  AddAttribute(new DRUVXMLAttribute(name, value));
}

DRUVXMLAttribute* DRUVXMLNode::FindAttribute(const char* name) const {
  for (DRUVXMLAttribute* attribute = firstAttribute_; attribute != nullptr;
       attribute = attribute->next_) {
    if (attribute->CompareName(name) == 0) return attribute;
  }
  return nullptr;
}

const char* DRUVXMLNode::GetAttributeValue(const char* name) const {
  DRUVXMLAttribute* attribute = FindAttribute(name);
  // Null both when no attribute has the name and when the attribute's value is null; FindAttribute
  // tells the two cases apart.
  return attribute != nullptr ? attribute->GetValue() : nullptr;
}

int DRUVXMLNode::GetAttributeValueAsInt(const char* name, int defaultValue) const {
  DRUVXMLAttribute* attribute = FindAttribute(name);
  // An attribute that is present but holds no number gives 0, not the default: "abc" yields 0 even
  // when the default is 7.
  return attribute != nullptr ? attribute->GetValueAsInt() : defaultValue;
}

double DRUVXMLNode::GetAttributeValueAsDouble(const char* name, double defaultValue) const {
  DRUVXMLAttribute* attribute = FindAttribute(name);
  return attribute != nullptr ? attribute->GetValueAsDouble() : defaultValue;
}

bool DRUVXMLNode::GetAttributeValueAsBool(const char* name, bool defaultValue) const {
  DRUVXMLAttribute* attribute = FindAttribute(name);
  // An attribute that is present gives true only for "true", whatever the default.
  return attribute != nullptr ? attribute->GetValueAsBool() : defaultValue;
}

bool DRUVXMLNode::HasAttribute() const { return firstAttribute_ != nullptr; }

int DRUVXMLNode::GetNumberOfAttributes() const {
  // Counted by walking the chain on each call; no count is stored.
  int count = 0;
  for (DRUVXMLAttribute* attribute = firstAttribute_; attribute != nullptr;
       attribute = attribute->next_) {
    ++count;
  }
  return count;
}
