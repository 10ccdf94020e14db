/*
 * Implements the nodes of a justification tree: each node keeps an event, its value and a list of
 * child nodes, and every AddChild or RemoveChild adjusts the child's count of listings. SetFlags
 * spreads a visit mark over a node and everything below it. The two comparators order nodes by
 * event name for the tree's name-ordered set: one compares two nodes on insertion, the other
 * compares a node with a bare event for look-up.
 */
#include "engine/rewriter/VORNJustificationNode.h"

#include <vector>

#include "engine/model/VORNEvent.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVListCursor.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {
const char* const kClassName = "VORNJustificationNode";
}  // namespace

VORNJustificationNode::VORNJustificationNode(VORNJustificationTree* tree, VORNEvent* event,
                                             int value)
    : tree_(tree), event_(event), value_(value), children_(new DRUVList()) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNJustificationNode::~VORNJustificationNode() {
  delete children_;
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void VORNJustificationNode::Delete(void* node) { delete static_cast<VORNJustificationNode*>(node); }

DRUVListCursor* VORNJustificationNode::NewCursorOnChildren() const { return children_->NewCursor(); }

int VORNJustificationNode::GetNumberOfChildren() const { return children_->GetNumberOfItems(); }

void VORNJustificationNode::AddChild(VORNJustificationNode* child) {
  children_->InsertItemLast(child);
  ++child->numberOfReferences_;
}

void VORNJustificationNode::RemoveChild(VORNJustificationNode* child) {
  // The count drops only when RemoveItem found the child, so removing a node that is not listed
  // leaves its count unchanged.
  if (children_->RemoveItem(child) != nullptr) --child->numberOfReferences_;
}

bool VORNJustificationNode::HasChild(VORNJustificationNode* child) const {
  return children_->DoesContainItem(child);
}

// Marks: the flag being set is itself the mark; a node that carries it is
// not entered again. An explicit stack keeps deep trees off the call stack.
void VORNJustificationNode::SetFlags(int flag) {
  std::vector<VORNJustificationNode*> pending{this};
  while (!pending.empty()) {
    VORNJustificationNode* node = pending.back();
    pending.pop_back();
    // Children are pushed without a check and filtered here on pop, so a node shared by several
    // parents is flagged and expanded once.
    if (node->flag_ == flag) continue;
    node->flag_ = flag;
    for (DRUVListCell* cell = node->children_->GetFirstCell(); cell != nullptr;
         cell = cell->GetNextCell()) {
      pending.push_back(static_cast<VORNJustificationNode*>(cell->GetItem()));
    }
  }
}

bool VORNJustificationNode::IsGate() const { return event_->GetType() == VORNEvent::GATE; }

bool VORNJustificationNode::IsHouseEvent() const {
  return event_->GetType() == VORNEvent::HOUSE_EVENT;
}

// Judged by the lack of a definition rather than by the event's type, unlike IsGate and
// IsHouseEvent.
bool VORNJustificationNode::IsBasicEvent() const { return event_->GetDefinition() == nullptr; }

int VORNJustificationNode::CompareEvents(void* a, void* b) {
  return DRUVRawString::Compare(static_cast<VORNJustificationNode*>(a)->event_->GetName(),
                                static_cast<VORNJustificationNode*>(b)->event_->GetName());
}

// The second argument is an event, not a node, so FindNode can search by event name without
// building a node.
int VORNJustificationNode::CompareEvent(void* node, void* event) {
  return DRUVRawString::Compare(static_cast<VORNJustificationNode*>(node)->event_->GetName(),
                                static_cast<VORNEvent*>(event)->GetName());
}
