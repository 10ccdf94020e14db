#include "engine/mcs/VORNMCSNode.h"

#include "support/core/DRUVContainer.h"

int VORNMCSNode::GetCutsetOrder() const {
  int order = 0;
  for (const VORNMCSNode* node = this; node->parent_ != nullptr; node = node->parent_) {
    if (node->parent_->then_ == node) ++order;
  }
  return order;
}

// Recursion goes down then-sons only; else-chains are followed in the loop,
// so the depth of the recursion is the order of the cutsets, not the length
// of the chains.
void VORNMCSNode::CollectMinimalCutsets(DRUVContainer* container) {
  VORNMCSNode* node = this;
  while (node->IsInternal()) {
    node->then_->CollectMinimalCutsets(container);
    node = node->else_;
  }
  if (node->IsMinimalCutsetLeaf()) container->InsertItem(node);
}

int VORNMCSNode::CompareWeights(const VORNMCSNode* other) const {
  double a = GetWeight();
  double b = other->GetWeight();
  if (a > b) return -1;
  if (a < b) return 1;
  return 0;
}

int VORNMCSNode::CompareWeights(void* a, void* b) {
  return static_cast<VORNMCSNode*>(a)->CompareWeights(static_cast<VORNMCSNode*>(b));
}
