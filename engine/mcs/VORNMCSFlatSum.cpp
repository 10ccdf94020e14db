#include "engine/mcs/VORNMCSFlatSum.h"

#include <cassert>
#include <cstddef>

#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSNode.h"

// The chains are found in pre-order with an explicit stack (cutsets of
// hundreds of thousands of events make deep trees): a chain popped from the
// stack is numbered, its nodes become its entries, and the then-sons that
// are internal nodes are pushed as the heads of chains to come, which thus
// get higher numbers than the chain that uses them.
VORNMCSFlatSum::VORNMCSFlatSum(const VORNMCSNode* root) {
  if (root == nullptr || !root->IsInternal()) {
    constant_ = root != nullptr && root->IsMinimalCutsetLeaf() ? 1 : 0;
    return;
  }
  std::vector<int> denseOfIndex;
  struct Pending {
    const VORNMCSNode* head;
    std::int32_t entry;  // the entry whose then-son it is, -1 for the root
  };
  std::vector<Pending> stack = {{root, -1}};
  while (!stack.empty()) {
    Pending pending = stack.back();
    stack.pop_back();
    auto chain = static_cast<std::int32_t>(leaf_.size());
    if (pending.entry >= 0) then_[static_cast<std::size_t>(pending.entry)] = chain;
    begin_.push_back(static_cast<std::int32_t>(event_.size()));
    const VORNMCSNode* node = pending.head;
    for (; node != nullptr && node->IsInternal(); node = node->GetElseSon()) {
      int index = node->GetIndex();
      if (index >= static_cast<int>(denseOfIndex.size())) denseOfIndex.resize(index + 1, -1);
      if (denseOfIndex[index] < 0) {
        denseOfIndex[index] = static_cast<int>(indexOfEvent_.size());
        indexOfEvent_.push_back(index);
      }
      auto entry = static_cast<std::int32_t>(event_.size());
      event_.push_back(denseOfIndex[index]);
      const VORNMCSNode* son = node->GetThenSon();
      if (son != nullptr && son->IsInternal()) {
        then_.push_back(-1);  // set when the son's chain is numbered
        stack.push_back({son, entry});
      } else {
        then_.push_back(son != nullptr && son->IsMinimalCutsetLeaf() ? -2 : -3);
      }
    }
    leaf_.push_back(node != nullptr && node->IsMinimalCutsetLeaf() ? 1 : 0);
  }
  begin_.push_back(static_cast<std::int32_t>(event_.size()));
  // The constant chains take the two slots after the real ones.
  auto chains = static_cast<std::int32_t>(leaf_.size());
  for (std::int32_t& then : then_) {
    if (then == -2) then = chains + 1;
    if (then == -3) then = chains;
    assert(then >= 0);
  }
  probabilities_.resize(indexOfEvent_.size());
  values_.assign(leaf_.size() + 2, 0.0);
  values_[leaf_.size() + 1] = 1;
  derivatives_.assign(leaf_.size() + 2, 0.0);
}

void VORNMCSFlatSum::_LoadProbabilities(const VORNMCSManager* manager) {
  for (std::size_t k = 0; k < indexOfEvent_.size(); ++k) {
    probabilities_[k] = manager->GetProbability(indexOfEvent_[k]);
  }
}

double VORNMCSFlatSum::Evaluate(const VORNMCSManager* manager) {
  if (leaf_.empty()) return constant_;
  _LoadProbabilities(manager);
  const std::int32_t* event = event_.data();
  const std::int32_t* then = then_.data();
  const double* p = probabilities_.data();
  double* value = values_.data();
  for (std::size_t c = leaf_.size(); c-- > 0;) {
    double sum = 0;
    for (std::int32_t e = begin_[c]; e < begin_[c + 1]; ++e) sum += p[event[e]] * value[then[e]];
    value[c] = sum + leaf_[c];
  }
  return value[0];
}

// (p s + ...)' = p' s + p s' + ...: a chain's derivative from its entries'
// rates and the sums and derivatives of their then-chains, computed beside
// the sum in the same order.
double VORNMCSFlatSum::EvaluateWithDerivative(const VORNMCSManager* manager, const double* rate,
                                              double& derivative) {
  derivative = 0;
  if (leaf_.empty()) return constant_;
  _LoadProbabilities(manager);
  const std::int32_t* event = event_.data();
  const std::int32_t* then = then_.data();
  const double* p = probabilities_.data();
  const int* index = indexOfEvent_.data();
  double* value = values_.data();
  double* slope = derivatives_.data();
  for (std::size_t c = leaf_.size(); c-- > 0;) {
    double sum = 0;
    double d = 0;
    for (std::int32_t e = begin_[c]; e < begin_[c + 1]; ++e) {
      double below = value[then[e]];
      sum += p[event[e]] * below;
      d += rate[index[event[e]]] * below + p[event[e]] * slope[then[e]];
    }
    value[c] = sum + leaf_[c];
    slope[c] = d;
  }
  derivative = slope[0];
  return value[0];
}
