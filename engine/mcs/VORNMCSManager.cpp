/*
 * Owns the node and entry tables and walks minimal-cutset trees. Each walk runs down an else-chain
 * in a loop and recurses into each then-son. Probabilities are read through the entry table, so a
 * missing entry counts as 0. The Compute methods wrap the walks and return their results through
 * reference parameters. The weight setters write straight into the weight slot of each leaf.
 */
#include "engine/mcs/VORNMCSManager.h"

#include "support/core/DRUVMemoryManager.h"

VORNMCSManager::VORNMCSManager()
    : nodeTable_(new VORNMCSNodeTable(this)), entryTable_(new VORNMCSEntryTable(this)) {
  DRUVMemoryManager::TraceNew(this, "VORNMCSManager");
}

VORNMCSManager::~VORNMCSManager() {
  delete entryTable_;
  delete nodeTable_;
  DRUVMemoryManager::TraceDelete(this, "VORNMCSManager");
}

void VORNMCSManager::Reset() {
  entryTable_->Reset();
  nodeTable_->Reset();
}

// ---- Walks -------------------------------------------------------------------------------
// Every walk follows the same pattern: the loop runs down the else-chain of
// a node, the recursion enters each then-son.

int VORNMCSManager::_CountMinimalCutsets(const VORNMCSNode* node) const {
  int n = 0;
  for (; node != nullptr && node->IsInternal(); node = node->else_) {
    n += _CountMinimalCutsets(node->then_);
  }
  // Cutsets come from the then-subtrees plus the leaf that ends the chain. For example, A (then: a
  // minimal-cutset leaf), else B (then: a minimal-cutset leaf), else a minimal-cutset leaf gives 1
  // + 1 + 1 = 3.
  return n + (node != nullptr && node->IsMinimalCutsetLeaf() ? 1 : 0);
}

int VORNMCSManager::_CountNodes(const VORNMCSNode* node) const {
  int n = 0;
  for (; node != nullptr && node->IsInternal(); node = node->else_) {
    n += 1 + _CountNodes(node->then_);
  }
  // One for each internal node of the chain and one for its ending leaf; a null node adds nothing.
  return n + (node != nullptr ? 1 : 0);
}

// An internal node gives e when its then-son holds no cutset, else the
// larger of t + 1 and e; down an else-chain that is the largest t + 1 over
// the chain's nodes, or the value of the leaf that ends it.
int VORNMCSManager::_HighestOrder(const VORNMCSNode* node) const {
  int highest = -1;
  for (; node != nullptr && node->IsInternal(); node = node->else_) {
    int t = _HighestOrder(node->then_);
    // A then-subtree without any cutset returns -1 and is skipped, so an event with no cutset
    // below it never raises the order.
    if (t != -1 && t + 1 > highest) highest = t + 1;
  }
  // The ending leaf is a cutset of order 0 here, and it counts only when no then-subtree gave a
  // higher order.
  if (node != nullptr && node->IsMinimalCutsetLeaf() && highest < 0) highest = 0;
  return highest;
}

void VORNMCSManager::_CountOrders(const VORNMCSNode* node, int depth, int* table) const {
  for (; node != nullptr && node->IsInternal(); node = node->else_) {
    _CountOrders(node->then_, depth + 1, table);
  }
  // depth rises only on then-steps, so it equals the cutset's order, which is below the table size
  // computed from _HighestOrder.
  if (node != nullptr && node->IsMinimalCutsetLeaf()) ++table[depth];
}

int VORNMCSManager::_CountOccurrences(const VORNMCSNode* node, int* table, int size) const {
  int n = 0;
  for (; node != nullptr && node->IsInternal(); node = node->else_) {
    int t = _CountOccurrences(node->then_, table, size);
    int index = node->GetIndex();
    // t is the number of cutsets under the then-son, each of which contains this index. Indices at
    // or beyond size still add to n but are not stored.
    if (index < size) table[index] += t;
    n += t;
  }
  return n + (node != nullptr && node->IsMinimalCutsetLeaf() ? 1 : 0);
}

double VORNMCSManager::_Sum(const VORNMCSNode* node) const {
  double sum = 0;
  for (; node != nullptr && node->IsInternal(); node = node->else_) {
    // For example, A (p = 0.1, then: a minimal-cutset leaf), else B (p = 0.2, then: a
    // minimal-cutset leaf), else a dead end gives 0.1 + 0.2 + 0 = 0.3.
    sum += entryTable_->GetProbability(node->GetIndex()) * _Sum(node->then_);
  }
  return sum + (node != nullptr && node->IsMinimalCutsetLeaf() ? 1 : 0);
}

// max(p * H(then), H(else)) unrolled down the chain: the largest of the
// then-values and of the value of the leaf that ends the chain.
double VORNMCSManager::_Highest(const VORNMCSNode* node) const {
  const VORNMCSNode* leaf = node;
  while (leaf != nullptr && leaf->IsInternal()) leaf = leaf->else_;
  // The ending leaf is valued first, so a minimal-cutset else-leaf (the empty product, 1) competes
  // with the then-values.
  double highest = leaf != nullptr && leaf->IsMinimalCutsetLeaf() ? 1 : 0;
  for (; node != nullptr && node->IsInternal(); node = node->else_) {
    double t = entryTable_->GetProbability(node->GetIndex()) * _Highest(node->then_);
    if (t > highest) highest = t;
  }
  return highest;
}

// ---- Computations ------------------------------------------------------------------------

void VORNMCSManager::ComputeNumberOfMinimalCutsets(VORNMCSNode* node, int& n) {
  n = _CountMinimalCutsets(node);
}

void VORNMCSManager::ComputeSizeOfTree(VORNMCSNode* node, int& n) { n = _CountNodes(node); }

void VORNMCSManager::ComputeHighestOrderOfMinimalCutsets(VORNMCSNode* node, int& highest) {
  highest = _HighestOrder(node);
}

void VORNMCSManager::ComputeOrdersOfMinimalCutsets(VORNMCSNode* node, int*& table, int& highest,
                                                   int& total) {
  highest = _HighestOrder(node);
  table = nullptr;
  total = 0;
  // No cutset: the method returns with table null and total 0, and nothing is allocated.
  if (highest < 0) return;
  table = new int[highest + 1]();
  _CountOrders(node, 0, table);
  for (int k = 0; k <= highest; ++k) total += table[k];
}

void VORNMCSManager::ComputeNumberOfOccurrencesOfVariablesInMinimalCutsets(VORNMCSNode* node,
                                                                           int*& table,
                                                                           int& highest,
                                                                           int& total) {
  // The table is sized by the highest active entry, so _CountOccurrences drops any higher index.
  // With no entry, highest is 0 and the table holds one counter.
  highest = entryTable_->GetIndexOfHighestEntry();
  table = new int[highest + 1]();
  _CountOccurrences(node, table, highest + 1);
  total = 0;
  for (int i = 0; i <= highest; ++i) total += table[i];
}

void VORNMCSManager::ComputeSumOfMinimalCutsetProbabilities(VORNMCSNode* node, double& sum) {
  sum = _Sum(node);
}

void VORNMCSManager::ComputeHighestMinimalCutsetProbability(VORNMCSNode* node, double& highest) {
  highest = _Highest(node);
}

void VORNMCSManager::SetWeightsOfLeavesAsCutsetProbabilities(VORNMCSNode* node, double x) {
  for (; node != nullptr && node->IsInternal(); node = node->else_) {
    SetWeightsOfLeavesAsCutsetProbabilities(node->then_,
                                            x * entryTable_->GetProbability(node->GetIndex()));
  }
  // Internal nodes keep their sons; only the leaf ending each chain receives x, written into the
  // slot an internal node would use for its then-son.
  if (node != nullptr) node->weight_ = x;
}

void VORNMCSManager::SetWeightsOfLeavesAsProductProbabilities(VORNMCSNode* node, double x) {
  for (; node != nullptr && node->IsInternal(); node = node->else_) {
    double p = entryTable_->GetProbability(node->GetIndex());
    SetWeightsOfLeavesAsProductProbabilities(node->then_, x * p);
    // Going down the else-chain multiplies by 1 - p. For example, with A at p = 0.1, the then-son
    // gets x * 0.1 and the rest of the chain continues with x * 0.9.
    x *= 1 - p;
  }
  if (node != nullptr) node->weight_ = x;
}

void VORNMCSManager::SetWeightsOfLeavesAsCutsetOrders(VORNMCSNode* node, int d) {
  for (; node != nullptr && node->IsInternal(); node = node->else_) {
    SetWeightsOfLeavesAsCutsetOrders(node->then_, d + 1);
  }
  // d counts then-links, the same count GetCutsetOrder takes from the parents.
  if (node != nullptr) node->weight_ = d;
}

void VORNMCSManager::ResetWeightsOfLeaves(VORNMCSNode* node) {
  for (; node != nullptr && node->IsInternal(); node = node->else_) {
    ResetWeightsOfLeaves(node->then_);
  }
  if (node != nullptr) node->weight_ = 0;
}
