#include "engine/rewriter/VORNJustificationTree.h"

#include <vector>

#include "engine/model/VORNEvent.h"
#include "engine/rewriter/VORNJustificationNode.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVStream.h"

namespace {
const char* const kClassName = "VORNJustificationTree";

void PutMarkAndName(DRUVStream* stream, VORNJustificationNode* node) {
  switch (node->GetValue()) {
    case VORNEvent::VALUE_FALSE:
      stream->Put("-");
      break;
    case VORNEvent::VALUE_UNDETERMINED:
      stream->Put("?");
      break;
    default:
      break;
  }
  stream->Put(node->GetEvent()->GetName());
}
}  // namespace

VORNJustificationTree::VORNJustificationTree(VORNModel* model, VORNEvent* top, int value)
    : model_(model), nodes_(new DRUVAVLTree(VORNJustificationNode::CompareEvents)) {
  DRUVMemoryManager::TraceNew(this, kClassName);
  top_ = AddNode(top, value);
}

VORNJustificationTree::~VORNJustificationTree() {
  nodes_->DeleteItems(VORNJustificationNode::Delete);
  delete nodes_;
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

DRUVAVLTreeCursor* VORNJustificationTree::NewCursorOnNodes() const { return nodes_->NewCursor(); }

int VORNJustificationTree::GetNumberOfNodes() const { return nodes_->GetNumberOfItems(); }

VORNJustificationNode* VORNJustificationTree::FindNode(VORNEvent* event) const {
  return static_cast<VORNJustificationNode*>(
      nodes_->LookForItem(VORNJustificationNode::CompareEvent, event));
}

VORNJustificationNode* VORNJustificationTree::AddNode(VORNEvent* event, int value) {
  auto* node = new VORNJustificationNode(this, event, value);
  nodes_->InsertItem(node);
  return node;
}

// Marks: a printed node gets flag 1 and is not printed again; the flags are
// cleared from the top node at the end (every printed node is reached from
// it through printed nodes). Depth first on an explicit stack: a node is
// skipped when popped if it was printed meanwhile, which prints exactly
// what the recursive walk would, in the same order.
void VORNJustificationTree::Print(DRUVStream* stream) {
  std::vector<VORNJustificationNode*> pending{top_};
  while (!pending.empty()) {
    VORNJustificationNode* node = pending.back();
    pending.pop_back();
    if (node->GetFlag() == 1) continue;
    node->SetFlag(1);
    PutMarkAndName(stream, node);
    for (DRUVListCell* cell = node->GetChildren()->GetFirstCell(); cell != nullptr;
         cell = cell->GetNextCell()) {
      stream->Put("\t");
      PutMarkAndName(stream, static_cast<VORNJustificationNode*>(cell->GetItem()));
    }
    stream->Putln();
    for (DRUVListCell* cell = node->GetChildren()->GetLastCell(); cell != nullptr;
         cell = cell->GetPreviousCell()) {
      auto* child = static_cast<VORNJustificationNode*>(cell->GetItem());
      if (child->IsGate() && child->GetFlag() != 1) pending.push_back(child);
    }
  }
  top_->SetFlags(0);
}
