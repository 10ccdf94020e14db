#include "engine/mcs/VORNExpansionBounds.h"

#include <cassert>
#include <functional>

#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSNode.h"
#include "support/core/DRUVMemoryManager.h"

VORNExpansionBounds::VORNExpansionBounds(VORNMCSManager* manager) : manager_(manager) {
  DRUVMemoryManager::TraceNew(this, "VORNExpansionBounds");
}

VORNExpansionBounds::~VORNExpansionBounds() {
  DRUVMemoryManager::TraceDelete(this, "VORNExpansionBounds");
}

// A module's cutsets are products of its basic events' probabilities, so
// they too stay in [0, 1] when those do; a module's own entry holds the sum
// of its cutsets, which may exceed 1, and is never read here.
void VORNExpansionBounds::Start(const VORNCutoff* cutoff) {
  Reset();
  _Grow();
  cutoff_ = cutoff;
  usable_ = true;
  int lowest = manager_->GetIndexOfLowestEntry();
  int highest = manager_->GetIndexOfHighestEntry();
  moduleHighest_.assign(highest >= 0 ? static_cast<std::size_t>(highest) + 1 : 0, -1.0);
  for (int i = lowest < 0 ? 0 : lowest; i <= highest; ++i) {
    VORNMCSNode* module = manager_->GetModuleTree(i);
    if (module != nullptr) {
      double h = 0;
      manager_->ComputeHighestMinimalCutsetProbability(module, h);
      moduleHighest_[static_cast<std::size_t>(i)] = h;
    } else if (manager_->GetEntry(i) != nullptr) {
      double p = manager_->GetProbability(i);
      if (!(p >= 0 && p <= 1)) usable_ = false;
    }
  }
}

void VORNExpansionBounds::Reset() {
  usable_ = false;
  cutoff_ = nullptr;
  moduleHighest_.clear();
  keys_.clear();
  keys_.shrink_to_fit();
  bounds_.clear();
  bounds_.shrink_to_fit();
  chain_.clear();
  stored_ = 0;
}

double VORNExpansionBounds::_Factor(int index) const {
  std::size_t i = static_cast<std::size_t>(index);
  if (i < moduleHighest_.size() && moduleHighest_[i] >= 0) return moduleHighest_[i];
  return manager_->GetProbability(index);
}

// An else-chain of the top tree may hold millions of nodes (a tree of many
// short cutsets), so it is walked in a loop down to its end or to a node
// already bounded, then bounded from the bottom up; only then-sons recurse,
// as deep as the order of the cutsets.
double VORNExpansionBounds::GetBound(const VORNMCSNode* node) {
  assert(!keys_.empty() && "bounds asked for before Start");
  if (!node->IsInternal()) return node->IsMinimalCutsetLeaf() ? 1 : 0;
  std::size_t slot = _Slot(node);
  if (keys_[slot] == node) return bounds_[slot];
  std::size_t base = chain_.size();
  double below = 0;
  for (;;) {
    chain_.push_back(node);
    const VORNMCSNode* next = node->GetElseSon();
    if (!next->IsInternal()) {
      below = next->IsMinimalCutsetLeaf() ? 1 : 0;
      break;
    }
    std::size_t known = _Slot(next);
    if (keys_[known] == next) {
      below = bounds_[known];
      break;
    }
    node = next;
  }
  while (chain_.size() > base) {
    const VORNMCSNode* link = chain_.back();
    chain_.pop_back();
    double t = _Factor(link->GetIndex()) * GetBound(link->GetThenSon());
    if (t > below) below = t;
    _Store(link, below);
  }
  return below;
}

std::size_t VORNExpansionBounds::_Slot(const VORNMCSNode* node) const {
  std::size_t mask = keys_.size() - 1;
  std::size_t slot = std::hash<const VORNMCSNode*>()(node) * 0x9E3779B97F4A7C15ull >> 20 & mask;
  while (keys_[slot] != nullptr && keys_[slot] != node) slot = (slot + 1) & mask;
  return slot;
}

void VORNExpansionBounds::_Store(const VORNMCSNode* node, double bound) {
  if (2 * (stored_ + 1) > keys_.size()) _Grow();
  std::size_t slot = _Slot(node);
  if (keys_[slot] == nullptr) ++stored_;
  keys_[slot] = node;
  bounds_[slot] = bound;
}

void VORNExpansionBounds::_Grow() {
  std::vector<const VORNMCSNode*> keys;
  std::vector<double> bounds;
  keys.swap(keys_);
  bounds.swap(bounds_);
  std::size_t size = keys.empty() ? 1024 : 2 * keys.size();
  assert((size & (size - 1)) == 0);
  keys_.assign(size, nullptr);
  bounds_.assign(size, 0);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == nullptr) continue;
    std::size_t slot = _Slot(keys[i]);
    keys_[slot] = keys[i];
    bounds_[slot] = bounds[i];
  }
}
