/*
 * Keeps the root of one cutset tree and derives numbers from it, mostly by passing the root to the
 * manager's walks. Its own two walks follow each else-chain in a loop and recurse on then-sons,
 * each then-step adding the node's event to the cutsets below. The basic-event table is indexed
 * directly by MCS index. It is rebuilt from the manager's entry range before each importance
 * computation.
 */
#include "engine/mcs/VORNMCSSet.h"

#include "engine/mcs/VORNMCSBasicEvent.h"
#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSNode.h"
#include "engine/model/VORNEvent.h"
#include "support/core/DRUVMemoryManager.h"

VORNMCSSet::VORNMCSSet(VORNMCSManager* manager, VORNMCSNode* root)
    : manager_(manager), root_(root) {
  DRUVMemoryManager::TraceNew(this, "VORNMCSSet");
}

VORNMCSSet::~VORNMCSSet() {
  DeleteBasicEventTable();
  DRUVMemoryManager::TraceDelete(this, "VORNMCSSet");
}

void VORNMCSSet::SetRootNode(VORNMCSNode* node) {
  // Without this check the new root, being the current tree, would be freed.
  if (node == root_) return;
  manager_->FreeTree(root_);
  root_ = node;
}

VORNMCSNode* VORNMCSSet::TakeRootNode(VORNMCSNode* node) {
  VORNMCSNode* former = root_;
  root_ = node;
  return former;
}

VORNMCSBasicEvent* VORNMCSSet::GetBasicEvent(int index) const {
  return index >= 0 && index < tableSize_ ? basicEvents_[index] : nullptr;
}

void VORNMCSSet::ComputeNumberOfMinimalCutsets(int& n) {
  manager_->ComputeNumberOfMinimalCutsets(root_, n);
}

void VORNMCSSet::ComputeHighestOrderOfMinimalCutsets(int& highest) {
  manager_->ComputeHighestOrderOfMinimalCutsets(root_, highest);
}

void VORNMCSSet::ComputeOrdersOfMinimalCutsets(int*& counts, int& highest, int& total) {
  manager_->ComputeOrdersOfMinimalCutsets(root_, counts, highest, total);
}

void VORNMCSSet::ComputeNumberOfOccurrencesOfVariablesInMinimalCutsets(int*& counts, int& highest,
                                                                       int& total) {
  manager_->ComputeNumberOfOccurrencesOfVariablesInMinimalCutsets(root_, counts, highest, total);
}

void VORNMCSSet::ComputeSumOfMinimalCutsetProbabilities(double& sum) {
  manager_->ComputeSumOfMinimalCutsetProbabilities(root_, sum);
}

void VORNMCSSet::ComputeHighestMinimalCutsetProbability(double& highest) {
  manager_->ComputeHighestMinimalCutsetProbability(root_, highest);
}

void VORNMCSSet::UpdateTopEventProbability() {
  double sum = 0;
  ComputeSumOfMinimalCutsetProbabilities(sum);
  StoreTopEventProbability(sum);
}

void VORNMCSSet::StoreTopEventProbability(double sum) {
  // The rare-event sum can exceed 1: two cutsets of probability 0.6 give 1.2, which is stored as
  // 1.
  if (sum < 0) {
    sum = 0;
  } else if (sum > 1) {
    sum = 1;
  }
  topEventProbability_ = sum;
}

void VORNMCSSet::SetWeightsOfLeavesAsCutsetProbabilities() {
  // 1.0 is the empty product at the root.
  manager_->SetWeightsOfLeavesAsCutsetProbabilities(root_, 1.0);
}

void VORNMCSSet::ResetWeightsOfLeaves() { manager_->ResetWeightsOfLeaves(root_); }

void VORNMCSSet::CollectMinimalCutsets(DRUVContainer* container) {
  if (root_ != nullptr) root_->CollectMinimalCutsets(container);
}

void VORNMCSSet::CreateBasicEventTable() {
  if (basicEvents_ != nullptr) return;
  lowest_ = manager_->GetIndexOfLowestEntry();
  highest_ = manager_->GetIndexOfHighestEntry();
  // There is one slot per index from 0, so a tree index reads its slot directly. Slots below
  // lowest_ stay null from the value-initialised array.
  tableSize_ = highest_ + 1;
  basicEvents_ = new VORNMCSBasicEvent*[tableSize_]();
  for (int i = lowest_; i <= highest_; ++i) {
    VORNEvent* event = manager_->GetEvent(i);
    if (event != nullptr && event->GetDefinition() == nullptr) {
      basicEvents_[i] = new VORNMCSBasicEvent(manager_, this, event);
    }
  }
  _CountOccurrences(root_);
}

void VORNMCSSet::DeleteBasicEventTable() {
  for (int i = 0; i < tableSize_; ++i) delete basicEvents_[i];
  delete[] basicEvents_;
  basicEvents_ = nullptr;
  tableSize_ = 0;
  lowest_ = 0;
  highest_ = 0;
}

// The table is rebuilt here rather than kept from its first construction:
// cutsets added by a later search, or a root replaced by a module
// expansion, would otherwise leave the numbers of occurrences and the range
// of events behind the tree.
void VORNMCSSet::UpdateMarginalImportanceFactors() {
  DeleteBasicEventTable();
  CreateBasicEventTable();
  factors_.assign(static_cast<size_t>(tableSize_), 0.0);
  _AddMarginalImportanceFactors(root_, 1.0, factors_.data());
  for (int i = 0; i < tableSize_; ++i) {
    if (basicEvents_[i] == nullptr) continue;
    basicEvents_[i]->UpdateProbability();
    // The factor is reset before the increase so the new factor replaces the last one instead of
    // adding to it.
    basicEvents_[i]->ResetMarginalImportanceFactor();
    basicEvents_[i]->IncreaseMarginalImportanceFactor(factors_[i]);
  }
}

void VORNMCSSet::UpdateTopEventProbabilityAndMarginalImportanceFactors(
    std::vector<double>& factors) {
  int highest = manager_->GetIndexOfHighestEntry();
  // A highest index of -1 still gives one slot.
  factors.assign(static_cast<size_t>(highest < 0 ? 1 : highest + 1), 0.0);
  StoreTopEventProbability(_AddMarginalImportanceFactors(root_, 1.0, factors.data()));
}

// Both walks go down then-sons by recursion and along else-chains in the
// loop, so their depth is the order of the cutsets.
int VORNMCSSet::_CountOccurrences(const VORNMCSNode* node) {
  int n = 0;
  for (; node != nullptr && node->IsInternal(); node = node->GetElseSon()) {
    // t is the number of cutsets through this node's then-branch, each of which holds the node's
    // event. Example: A(then cutset leaf, else B(then cutset leaf, else undeveloped leaf)) gives A
    // and B one occurrence each and returns 2.
    int t = _CountOccurrences(node->GetThenSon());
    VORNMCSBasicEvent* record = GetBasicEvent(node->GetIndex());
    if (record != nullptr) record->IncrementNumberOfOccurrences(t);
    n += t;
  }
  return n + (node != nullptr && node->IsMinimalCutsetLeaf() ? 1 : 0);
}

// Every index of the tree is an active entry, so it lies within the array.
double VORNMCSSet::_AddMarginalImportanceFactors(const VORNMCSNode* node, double a,
                                                 double* factors) {
  double sum = 0;
  for (; node != nullptr && node->IsInternal(); node = node->GetElseSon()) {
    int index = node->GetIndex();
    double p = manager_->GetProbability(index);
    // a is the product of the then-steps above this node, and t is the sum over the then-subtree's
    // cutsets of their remaining products. So a * t is, over those cutsets, the product of every
    // other event. Example: A (p 0.1) then B (p 0.2) then a cutset leaf, else-sons undeveloped: B
    // gets 0.1, A gets 0.2 and the walk returns 0.02.
    double t = _AddMarginalImportanceFactors(node->GetThenSon(), a * p, factors);
    factors[index] += a * t;
    sum += p * t;
  }
  // A minimal-cutset leaf ends a cutset and adds the empty product 1.
  return sum + (node != nullptr && node->IsMinimalCutsetLeaf() ? 1 : 0);
}
