#include "engine/bdd/VORNBDDEvaluator.h"

#include <algorithm>
#include <cassert>

#include "engine/model/VORNEvent.h"
#include "support/core/DRUVMemoryManager.h"

VORNBDDEvaluator::VORNBDDEvaluator() { DRUVMemoryManager::TraceNew(this, "VORNBDDEvaluator"); }

VORNBDDEvaluator::~VORNBDDEvaluator() {
  DRUVMemoryManager::TraceDelete(this, "VORNBDDEvaluator");
}

void VORNBDDEvaluator::Clear() {
  leafEvents_.clear();
  leafProbabilities_.clear();
  leafInputs_.clear();
  leaves_.clear();
  modules_.clear();
  inputs_.clear();
  inputModules_.clear();
  nodes_.clear();
  widest_ = 0;
  probability_ = 0;
  complement_ = 1;
  Finish();
}

int VORNBDDEvaluator::AddLeaf(VORNEvent* event) {
  if (event != nullptr) {
    auto found = leaves_.find(event);
    if (found != leaves_.end()) return found->second;
  }
  int leaf = static_cast<int>(leafEvents_.size());
  leafEvents_.push_back(event);
  leafProbabilities_.push_back(1.0);
  leafInputs_.push_back(-1);
  if (event != nullptr) leaves_.emplace(event, leaf);
  return leaf;
}

int VORNBDDEvaluator::AddModule(VORNEvent* event, const std::vector<int>& inputs,
                                const std::vector<Node>& nodes, std::uint32_t root, int order,
                                std::uint32_t arenaNodes) {
  assert(!nodes.empty());
  assert((root >> 1) < nodes.size());
  int number = static_cast<int>(modules_.size());
  Module module{};
  module.event = event;
  module.firstNode = static_cast<std::uint32_t>(nodes_.size());
  module.numberOfNodes = static_cast<std::uint32_t>(nodes.size());
  module.firstInput = static_cast<std::uint32_t>(inputs_.size());
  module.numberOfInputs = static_cast<std::uint32_t>(inputs.size());
  module.root = root;
  module.parent = -1;
  module.order = order;
  module.arenaNodes = arenaNodes;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    auto at = static_cast<std::uint32_t>(inputs_.size());
    int input = inputs[i];
    if (input >= 0) {
      assert(input < GetNumberOfLeaves());
      leafInputs_[input] = static_cast<int>(at);
    } else {
      Module& child = modules_[-input - 1];
      assert(-input - 1 < number && child.parent < 0 && "a module read by two diagrams");
      child.parent = number;
      child.parentInput = at;
    }
    inputs_.push_back(input);
    inputModules_.push_back(number);
  }
#ifndef NDEBUG
  for (std::size_t j = 1; j < nodes.size(); ++j) {
    assert(nodes[j].level < inputs.size());
    for (std::uint32_t edge : {nodes[j].high, nodes[j].low}) {
      std::uint32_t child = edge >> 1;
      assert(child < j && "children come before their parents");
      assert(child == 0 || nodes[child].level > nodes[j].level);
    }
  }
#endif
  nodes_.insert(nodes_.end(), nodes.begin(), nodes.end());
  widest_ = std::max(widest_, module.numberOfInputs);
  modules_.push_back(module);
  return number;
}

void VORNBDDEvaluator::Finish() {
  std::size_t inputs = inputs_.size();
  std::size_t nodes = nodes_.size();
  inputP_.assign(inputs, 0);
  inputQ_.assign(inputs, 0);
  nodeP_.assign(nodes, 0);
  nodeQ_.assign(nodes, 0);
  reach_.assign(2 * nodes, 0);
  std::size_t span = 1;
  while (span < widest_) span *= 2;
  crossing_.assign(4 * span, 0);
  conditionals_.assign(5 * inputs, 0);
  moduleP_.assign(modules_.size(), 0);
  moduleQ_.assign(modules_.size(), 0);
  leafIfTrue_.assign(leafEvents_.size(), 0);
  leafIfFalse_.assign(leafEvents_.size(), 0);
  leafMarginals_.assign(leafEvents_.size(), 0);
}

VORNEvent* VORNBDDEvaluator::GetModuleEvent(int m) const {
  return m >= 0 && m < GetNumberOfModules() ? modules_[m].event : nullptr;
}

std::uint32_t VORNBDDEvaluator::GetNumberOfNodes(int m) const {
  return m >= 0 && m < GetNumberOfModules() ? modules_[m].numberOfNodes : 0;
}

int VORNBDDEvaluator::GetOrder(int m) const {
  return m >= 0 && m < GetNumberOfModules() ? modules_[m].order : -1;
}

std::uint32_t VORNBDDEvaluator::GetNumberOfArenaNodes(int m) const {
  return m >= 0 && m < GetNumberOfModules() ? modules_[m].arenaNodes : 0;
}

int VORNBDDEvaluator::GetNumberOfInputs(int m) const {
  return m >= 0 && m < GetNumberOfModules() ? static_cast<int>(modules_[m].numberOfInputs) : 0;
}

VORNEvent* VORNBDDEvaluator::GetLeafEvent(int leaf) const {
  return leaf >= 0 && leaf < GetNumberOfLeaves() ? leafEvents_[leaf] : nullptr;
}

int VORNBDDEvaluator::GetLeaf(const VORNEvent* event) const {
  auto found = leaves_.find(event);
  return found != leaves_.end() ? found->second : -1;
}

void VORNBDDEvaluator::SetLeafProbability(int leaf, double p) {
  if (leaf >= 0 && leaf < GetNumberOfLeaves()) leafProbabilities_[leaf] = p;
}

void VORNBDDEvaluator::LoadProbabilities() {
  for (std::size_t i = 0; i < leafEvents_.size(); ++i) {
    VORNEvent* event = leafEvents_[i];
    leafProbabilities_[i] = event != nullptr ? event->GetProbability() : 1.0;
  }
}

void VORNBDDEvaluator::_LoadInputs(const Module& module) {
  for (std::uint32_t i = module.firstInput; i < module.firstInput + module.numberOfInputs; ++i) {
    int input = inputs_[i];
    if (input >= 0) {
      double p = leafProbabilities_[input];
      inputP_[i] = p;
      inputQ_[i] = 1.0 - p;
    } else {
      inputP_[i] = moduleP_[-input - 1];
      inputQ_[i] = moduleQ_[-input - 1];
    }
  }
}

// A node's value is that of its variable's Shannon expansion; an edge with
// the complement bit reads the child's two values swapped.
double VORNBDDEvaluator::ComputeProbability() {
  for (std::size_t m = 0; m < modules_.size(); ++m) {
    const Module& module = modules_[m];
    _LoadInputs(module);
    const Node* nodes = nodes_.data() + module.firstNode;
    double* P = nodeP_.data() + module.firstNode;
    double* Q = nodeQ_.data() + module.firstNode;
    const double* inputP = inputP_.data() + module.firstInput;
    const double* inputQ = inputQ_.data() + module.firstInput;
    P[0] = 1.0;
    Q[0] = 0.0;
    for (std::uint32_t j = 1; j < module.numberOfNodes; ++j) {
      const Node& node = nodes[j];
      std::uint32_t h = node.high >> 1;
      std::uint32_t l = node.low >> 1;
      bool hc = (node.high & 1u) != 0;
      bool lc = (node.low & 1u) != 0;
      double p = inputP[node.level];
      double q = inputQ[node.level];
      P[j] = p * (hc ? Q[h] : P[h]) + q * (lc ? Q[l] : P[l]);
      Q[j] = p * (hc ? P[h] : Q[h]) + q * (lc ? P[l] : Q[l]);
    }
    std::uint32_t r = module.root >> 1;
    bool rc = (module.root & 1u) != 0;
    moduleP_[m] = rc ? Q[r] : P[r];
    moduleQ_[m] = rc ? P[r] : Q[r];
  }
  probability_ = modules_.empty() ? 0.0 : moduleP_.back();
  complement_ = modules_.empty() ? 1.0 : moduleQ_.back();
  return probability_;
}

// The probability of the function with input x fixed is the sum, over the
// paths from the root to the terminal, of the probability of the path's
// other tests times the value reached. The paths split by what they do at
// the level of x: those through a node of x count with that node's branch
// for the fixed value; the others jump over the level on one edge and count
// as they are. So, with the reach of every node (the probability of the
// tests that lead to it, kept apart by the parity of the complements met on
// the way) computed top-down:
//   P(f | x) = sum over the nodes n of x of reach(n) * value(branch of n)
//            + sum over the edges jumping over x of reach * branch * value.
// The second sum goes into a tree of ranges over the levels (each edge adds
// its share to the O(log n) ranges that cover the levels it jumps over), so
// that every level's sum is read in O(log n) and only non-negative terms
// are ever added.
void VORNBDDEvaluator::_ComputeConditionals(const Module& module) {
  const std::uint32_t inputs = module.numberOfInputs;
  double* conditionals = conditionals_.data() + 5 * std::size_t{module.firstInput};
  std::fill(conditionals, conditionals + 5 * std::size_t{inputs}, 0.0);
  if (inputs == 0) return;
  const Node* nodes = nodes_.data() + module.firstNode;
  const double* P = nodeP_.data() + module.firstNode;
  const double* Q = nodeQ_.data() + module.firstNode;
  const double* inputP = inputP_.data() + module.firstInput;
  const double* inputQ = inputQ_.data() + module.firstInput;
  double* reach = reach_.data() + 2 * std::size_t{module.firstNode};
  std::fill(reach, reach + 2 * std::size_t{module.numberOfNodes}, 0.0);
  std::uint32_t span = 1;
  while (span < inputs) span *= 2;
  double* crossing = crossing_.data();
  std::fill(crossing, crossing + 4 * std::size_t{span}, 0.0);

  // Adds (p, q) to every level from `from` to `to`, both included.
  auto cross = [&](std::uint32_t from, std::uint32_t to, double p, double q) {
    if (from > to) return;
    std::uint32_t l = from + span;
    std::uint32_t r = to + span + 1;
    while (l < r) {
      if (l & 1u) {
        crossing[2 * l] += p;
        crossing[2 * l + 1] += q;
        ++l;
      }
      if (r & 1u) {
        --r;
        crossing[2 * r] += p;
        crossing[2 * r + 1] += q;
      }
      l >>= 1;
      r >>= 1;
    }
  };
  auto level = [&](std::uint32_t index) { return index == 0 ? inputs : nodes[index].level; };

  std::uint32_t root = module.root >> 1;
  bool rootComplemented = (module.root & 1u) != 0;
  reach[2 * root + (rootComplemented ? 1 : 0)] = 1.0;
  double rootP = rootComplemented ? Q[root] : P[root];
  double rootQ = rootComplemented ? P[root] : Q[root];
  if (level(root) > 0) cross(0, level(root) - 1, rootP, rootQ);

  for (std::uint32_t j = module.numberOfNodes; j-- > 1;) {
    const Node& node = nodes[j];
    double even = reach[2 * j];
    double odd = reach[2 * j + 1];
    if (even == 0 && odd == 0) continue;
    double branchProbability[2] = {inputP[node.level], inputQ[node.level]};
    std::uint32_t edges[2] = {node.high, node.low};
    double branchP[2] = {0, 0};
    double branchQ[2] = {0, 0};
    for (int b = 0; b < 2; ++b) {
      std::uint32_t child = edges[b] >> 1;
      bool complemented = (edges[b] & 1u) != 0;
      double e = complemented ? odd : even;  // reach parities seen below the edge
      double o = complemented ? even : odd;
      double valueP = e * P[child] + o * Q[child];
      double valueQ = e * Q[child] + o * P[child];
      // The conditional for this branch's value of the node's input.
      conditionals[5 * node.level + b] += valueP;
      conditionals[5 * node.level + 2 + b] += valueQ;
      branchP[b] = valueP;
      branchQ[b] = valueQ;
      double w = branchProbability[b];
      if (child != 0) {
        reach[2 * child] += w * e;
        reach[2 * child + 1] += w * o;
      }
      std::uint32_t below = level(child);
      if (below > node.level + 1) cross(node.level + 1, below - 1, w * valueP, w * valueQ);
    }
    // The derivative: the paths that jump over the level do not depend on
    // the input, and at each node only the difference of its two branches
    // does, which is taken there. It is also the difference of the
    // complements' values, the other way round: the smaller pair is taken,
    // which loses no digit to values near 1.
    conditionals[5 * node.level + 4] += branchP[0] + branchP[1] <= branchQ[0] + branchQ[1]
                                            ? branchP[0] - branchP[1]
                                            : branchQ[1] - branchQ[0];
  }
  for (std::uint32_t x = 0; x < inputs; ++x) {
    double p = 0;
    double q = 0;
    for (std::uint32_t i = x + span; i >= 1; i >>= 1) {
      p += crossing[2 * i];
      q += crossing[2 * i + 1];
    }
    conditionals[5 * x] += p;
    conditionals[5 * x + 1] += p;
    conditionals[5 * x + 2] += q;
    conditionals[5 * x + 3] += q;
  }
}

// A leaf's conditionals in its module go up the chain of modules: the
// parent's function depends on the module only through the module's
// variable, so with the leaf fixed it is the mix of the parent's two
// conditionals on that variable, weighted by the module's conditional
// probability and that of its complement. The derivatives multiply (the
// chain rule).
void VORNBDDEvaluator::ComputeImportance() {
  ComputeProbability();
  for (const Module& module : modules_) {
    _LoadInputs(module);
    _ComputeConditionals(module);
  }
  for (std::size_t leaf = 0; leaf < leafEvents_.size(); ++leaf) {
    int input = leafInputs_[leaf];
    if (input < 0) {
      leafIfTrue_[leaf] = probability_;
      leafIfFalse_[leaf] = probability_;
      leafMarginals_[leaf] = 0;
      continue;
    }
    const double* c = conditionals_.data() + 5 * static_cast<std::size_t>(input);
    double trueP = c[0];
    double falseP = c[1];
    double trueQ = c[2];
    double falseQ = c[3];
    double marginal = c[4];
    for (int m = inputModules_[input]; modules_[m].parent >= 0; m = modules_[m].parent) {
      const double* p = conditionals_.data() + 5 * std::size_t{modules_[m].parentInput};
      double tP = trueP * p[0] + trueQ * p[1];
      double tQ = trueP * p[2] + trueQ * p[3];
      double fP = falseP * p[0] + falseQ * p[1];
      double fQ = falseP * p[2] + falseQ * p[3];
      trueP = tP;
      trueQ = tQ;
      falseP = fP;
      falseQ = fQ;
      marginal *= p[4];
    }
    leafIfTrue_[leaf] = trueP;
    leafIfFalse_[leaf] = falseP;
    leafMarginals_[leaf] = marginal;
  }
}
