#include "engine/rewriter/VORNPTManager.h"

#include "engine/model/VORNEvent.h"
#include "engine/model/VORNGate.h"
#include "engine/model/VORNModel.h"
#include "engine/rewriter/VORNPTNode.h"
#include "engine/rewriter/VORNRewriter.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeNode.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVListCursor.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "VORNPTManager";

bool IsMixed(const VORNEvent* event) {
  return event->GetAttributeAsBool(VORNPTManager::PTMIXED, false);
}

// The event a literal refers to: a reference, or a "not" over one; null for
// anything else.
VORNEvent* LiteralEvent(VORNGate* gate) {
  if (gate->IsEvent()) return gate->GetReferencedEvent();
  if (gate->IsNegation() && gate->GetNumberOfChildren() == 1 && gate->GetChild(1)->IsEvent()) {
    return gate->GetChild(1)->GetReferencedEvent();
  }
  return nullptr;
}

bool IsGroupableType(int type) {
  return type == VORNGate::AND || type == VORNGate::OR || type == VORNGate::NAND ||
         type == VORNGate::NOR;
}
}  // namespace

VORNPTManager::VORNPTManager(VORNRewriter* rewriter, VORNModel* model, VORNEvent* top)
    : rewriter_(rewriter), model_(model), top_(top), nodes_(new DRUVAVLTree(VORNPTNode::CompareNodes)) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNPTManager::~VORNPTManager() {
  Reset();
  delete nodes_;
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

int VORNPTManager::GetNumberOfNodes() const { return nodes_->GetNumberOfItems(); }

// The events' references go first, with their attributes; then the set
// drops its own. A node whose count falls to 0 takes its tail along (see
// VORNPTNode::DecrementReferenceCount); it has already left the set by then,
// since the set's reference is the last one a node can lose.
void VORNPTManager::Reset() {
  for (VORNEvent* event : events_) {
    event->ResetAttribute(VORNPTNode::PTLIST);
    event->ResetAttribute(VORNPTNode::PTINDEX);
    event->ResetAttribute(PTMIXED);
  }
  events_.clear();
  nodes_->DeleteItems(VORNPTNode::Delete);
}

// ---- Nodes ---------------------------------------------------------------------------------

VORNPTNode* VORNPTManager::NewNode(VORNEvent* event, int type, bool polarity, VORNPTNode* next) {
  VORNPTNode::Key key{event, VORNPTNode::GetPTIndex(event), polarity, next};
  auto* node = static_cast<VORNPTNode*>(nodes_->LookForItem(VORNPTNode::CompareNodeWithKey, &key));
  if (node != nullptr) return node;
  node = new VORNPTNode(event, type, polarity, next);
  nodes_->InsertItem(node);
  return node;
}

VORNPTNode* VORNPTManager::AddNode(VORNEvent* parent, int type, bool polarity, VORNPTNode* list) {
  if (list == nullptr) return NewNode(parent, type, polarity, nullptr);
  if (VORNPTNode::ComparePTIndices(parent, list->GetEvent()) > 0) {
    return NewNode(parent, type, polarity, list);
  }
  return list;
}

// Parents are taken in increasing index, so a parent is either new to the
// list (it goes in front) or the list's first event. In the second case an
// occurrence of the other polarity marks the child as mixed: its list
// records only one polarity, and grouping it with events that occur only
// with that polarity would lose the other occurrence.
void VORNPTManager::_AddParent(VORNEvent* child, VORNEvent* parent, int type, bool polarity) {
  VORNPTNode* list = VORNPTNode::GetPTList(child);
  if (list != nullptr && list->GetEvent() == parent && list->GetPolarity() != polarity) {
    child->SetAttribute(PTMIXED, true);
    return;
  }
  VORNPTNode::SetPTList(child, AddNode(parent, type, polarity, list));
}

// ---- Building --------------------------------------------------------------------------------

// Marks: only those of the listing of the cone, cleared by it; the lists
// themselves live in the PTLIST attributes until Reset.
void VORNPTManager::BuildParentLists(int& error) {
  Reset();
  VORNRewriter::CollectCone(top_, events_);
  int index = 0;
  for (VORNEvent* event : events_) VORNPTNode::SetPTIndex(event, ++index);
  for (VORNEvent* parent : events_) {
    VORNGate* definition = parent->GetDefinition();
    if (definition == nullptr || definition->IsConstant()) continue;
    if (definition->IsEvent() || definition->IsNegation()) {
      VORNEvent* child = LiteralEvent(definition);
      if (child == nullptr) {
        error = 1;
        return;
      }
      _AddParent(child, parent, VORNGate::EVENT, definition->IsEvent());
      continue;
    }
    for (DRUVListCell* cell = definition->GetChildren()->GetFirstCell(); cell != nullptr;
         cell = cell->GetNextCell()) {
      auto* gate = static_cast<VORNGate*>(cell->GetItem());
      VORNEvent* child = LiteralEvent(gate);
      if (child == nullptr) {
        error = 1;
        return;
      }
      _AddParent(child, parent, definition->GetType(), gate->IsEvent());
    }
  }
}

// ---- Grouping --------------------------------------------------------------------------------

bool VORNPTManager::_AreOccurrencesGroupable(VORNPTNode* list) const {
  int type = list->GetType();
  if (!IsGroupableType(type)) return false;
  bool polarity = list->GetPolarity();
  for (VORNPTNode* node = list; node != nullptr; node = node->GetNext()) {
    if (node->GetType() != type || node->GetPolarity() != polarity) return false;
  }
  return true;
}

// Candidates: a list of two parents or more that some other event or node
// also holds (beyond the set's reference and the event's own). Equal lists
// are adjacent in the tree, in post-order among themselves.
void VORNPTManager::GroupChildren() {
  DRUVAVLTree candidates(VORNPTNode::ComparePTLists);
  for (VORNEvent* event : events_) {
    VORNPTNode* list = VORNPTNode::GetPTList(event);
    if (list == nullptr || list->GetLength() < 2 || list->GetReferenceCount() <= 2) continue;
    if (IsMixed(event)) continue;
    candidates.InsertItem(event);
  }
  std::vector<VORNEvent*> run;
  for (DRUVAVLTreeNode* node = candidates.GetFirstNode(); node != nullptr;) {
    auto* first = static_cast<VORNEvent*>(node->GetItem());
    VORNPTNode* list = VORNPTNode::GetPTList(first);
    run.clear();
    for (; node != nullptr; node = node->GetNextNode()) {
      auto* event = static_cast<VORNEvent*>(node->GetItem());
      if (VORNPTNode::GetPTList(event) != list) break;
      run.push_back(event);
    }
    if (run.size() >= 2 && _AreOccurrencesGroupable(list)) _GroupChildren(run);
  }
}

// Marks: the events of the run carry flag 1 while their occurrences are
// taken out of the parents; the marks are cleared before returning.
void VORNPTManager::_GroupChildren(const std::vector<VORNEvent*>& run) {
  VORNPTNode* list = VORNPTNode::GetPTList(run.front());
  int type = list->GetType();
  bool polarity = list->GetPolarity();

  // Under a "nand" (a "nor") the run is gathered by an "and" (an "or"):
  // nand(x, and(a, b)) is nand(x, a, b), and a parent that holds the run
  // only keeps its negation over the new gate.
  bool negated = type == VORNGate::NAND || type == VORNGate::NOR;
  rewriter_->SetGeneratedGatePrefix(VORNRewriter::GROUP_PREFIX);
  VORNGate* group = type == VORNGate::OR || type == VORNGate::NOR ? model_->NewOr(nullptr)
                                                                  : model_->NewAnd(nullptr);
  VORNEvent* gate = rewriter_->GenerateGate(model_);
  gate->SetDefinition(group);
  for (VORNEvent* event : run) {
    VORNGate* reference = model_->NewEvent(event);
    group->AddChild(polarity ? reference : model_->NewNot(reference));
    event->SetFlag(1);
  }
  rewriter_->SetGeneratedGatePrefix(VORNRewriter::DEFAULT_PREFIX);

  for (VORNPTNode* node = list; node != nullptr; node = node->GetNext()) {
    VORNEvent* parent = node->GetEvent();
    VORNGate* definition = parent->GetDefinition();
    if (!negated && definition->GetNumberOfChildren() == group->GetNumberOfChildren()) {
      rewriter_->Substitute(model_, parent, gate);
      continue;
    }
    DRUVListCursor cursor(definition->GetChildren());
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem();) {
      auto* child = static_cast<VORNGate*>(cursor.GetItem());
      VORNEvent* event = LiteralEvent(child);
      if (event != nullptr && event->GetFlag() == 1) {
        cursor.RemoveItemAndIncrement();
        delete child;
      } else {
        cursor.Increment();
      }
    }
    definition->AddChild(model_->NewEvent(gate));
  }
  for (VORNEvent* event : run) event->SetFlag(0);
}
