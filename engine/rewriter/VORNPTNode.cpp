#include "engine/rewriter/VORNPTNode.h"

#include "engine/model/VORNEvent.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "VORNPTNode";

int ComparePolarities(bool a, bool b) {
  if (a == b) return 0;
  return a ? 1 : -1;
}
}  // namespace

VORNPTNode::VORNPTNode(VORNEvent* event, int type, bool polarity, VORNPTNode* next)
    : event_(event), type_(type), polarity_(polarity), next_(next), index_(GetPTIndex(event)) {
  DRUVMemoryManager::TraceNew(this, kClassName);
  if (next_ != nullptr) {
    next_->IncrementReferenceCount();
    length_ = next_->length_ + 1;
  }
}

VORNPTNode::~VORNPTNode() { DRUVMemoryManager::TraceDelete(this, kClassName); }

void VORNPTNode::Delete(void* node) {
  if (node != nullptr) static_cast<VORNPTNode*>(node)->DecrementReferenceCount();
}

// A node that dies releases its next node, which may die in turn: the loop
// walks down the list instead of recursing, so lists of any length go.
void VORNPTNode::DecrementReferenceCount() {
  VORNPTNode* node = this;
  while (node != nullptr && --node->referenceCount_ == 0) {
    VORNPTNode* next = node->next_;
    delete node;
    node = next;
  }
}

// ---- Per-event data ----------------------------------------------------------------------

VORNPTNode* VORNPTNode::GetPTList(const VORNEvent* event) {
  return static_cast<VORNPTNode*>(event->GetAttributeAsPointer(PTLIST, nullptr));
}

// The attribute list keeps a pointer that is set again unchanged, so the
// same list gains no reference; a different one gains the event's reference
// before the former one loses it (the new list may hold the former).
void VORNPTNode::SetPTList(VORNEvent* event, VORNPTNode* node) {
  if (node == GetPTList(event)) return;
  if (node == nullptr) {
    event->ResetAttribute(PTLIST);
    return;
  }
  node->IncrementReferenceCount();
  event->SetAttribute(PTLIST, node, VORNPTNode::Delete);
}

int VORNPTNode::GetPTIndex(const VORNEvent* event) { return event->GetAttributeAsInt(PTINDEX, 0); }

void VORNPTNode::SetPTIndex(VORNEvent* event, int index) { event->SetAttribute(PTINDEX, index); }

int VORNPTNode::ComparePTIndices(const VORNEvent* a, const VORNEvent* b) {
  return GetPTIndex(a) - GetPTIndex(b);
}

// ---- Order of lists -----------------------------------------------------------------------

int VORNPTNode::Compare(const VORNPTNode* other) const { return Compare(this, other); }

// Iterative, and stops as soon as both lists reach the same node: unique
// nodes make a shared tail equal without looking further.
int VORNPTNode::Compare(const VORNPTNode* a, const VORNPTNode* b) {
  while (a != b) {
    if (a == nullptr) return -1;
    if (b == nullptr) return 1;
    if (a->index_ != b->index_) return a->index_ < b->index_ ? -1 : 1;
    int polarity = ComparePolarities(a->polarity_, b->polarity_);
    if (polarity != 0) return polarity;
    a = a->next_;
    b = b->next_;
  }
  return 0;
}

int VORNPTNode::CompareNodes(void* a, void* b) {
  return Compare(static_cast<VORNPTNode*>(a), static_cast<VORNPTNode*>(b));
}

int VORNPTNode::CompareNodeWithKey(void* node, void* key) {
  const auto* n = static_cast<VORNPTNode*>(node);
  const auto* k = static_cast<Key*>(key);
  if (n->index_ != k->index) return n->index_ < k->index ? -1 : 1;
  int polarity = ComparePolarities(n->polarity_, k->polarity);
  if (polarity != 0) return polarity;
  return Compare(n->next_, k->next);
}

int VORNPTNode::ComparePTLists(void* eventA, void* eventB) {
  return Compare(GetPTList(static_cast<VORNEvent*>(eventA)),
                 GetPTList(static_cast<VORNEvent*>(eventB)));
}
