#include "engine/bdd/VORNBDDManager.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "support/core/DRUVMemoryManager.h"

namespace {
constexpr std::uint32_t kLargestBudget = 1u << 30;
constexpr std::size_t kArenaStep = std::size_t{1} << 20;
}

VORNBDDManager::VORNBDDManager(std::uint32_t budget) {
  DRUVMemoryManager::TraceNew(this, "VORNBDDManager");
  SetBudget(budget);
  nodes_.reserve(kFirstTableSize / 2);
  Clear();
}

VORNBDDManager::~VORNBDDManager() { DRUVMemoryManager::TraceDelete(this, "VORNBDDManager"); }

void VORNBDDManager::SetBudget(std::uint32_t budget) {
  budget_ = budget < 2 ? 2 : budget > kLargestBudget ? kLargestBudget : budget;
}

// The tables keep the memory of the largest size they reached and use its
// first `size` entries: emptying them costs what was used, and a small
// module after a large one touches no fresh pages. Past that memory they are
// reserved fourfold ahead (within what the budget can use) but only written
// up to their size: a page is first touched when the table reaches it, so
// the growth of a large diagram touches each page once instead of once per
// doubling, and no contents are copied (the caller enters them again).
void VORNBDDManager::_ResizeTables(std::uint32_t size) {
  assert((size & (size - 1)) == 0);
  std::uint32_t cacheSize = size / 4;
  if (unique_.capacity() < size) {
    std::size_t largest = 2 * static_cast<std::size_t>(kFirstTableSize);
    while (largest < 2 * static_cast<std::size_t>(budget_)) largest *= 2;
    std::size_t reserved = std::max<std::size_t>(size, std::min<std::size_t>(largest, 4 * std::size_t{size}));
    std::vector<std::uint32_t>().swap(unique_);
    std::vector<CacheEntry>().swap(cache_);
    unique_.reserve(reserved);
    cache_.reserve(reserved / 4);
  }
  unique_.assign(size, 0u);
  cache_.assign(cacheSize, CacheEntry{kEmpty, kEmpty, kEmpty, kEmpty});
  mask_ = size - 1;
  cacheMask_ = cacheSize - 1;
}

// The terminal's edges point at itself so that cofactors of a terminal are
// the terminal; its level sorts it below every variable.
void VORNBDDManager::Clear() {
  nodes_.clear();
  nodes_.push_back(Node{TERMINAL_LEVEL, ONE, ONE, 0});
  clearedAt_ = made_;
  ++made_;
  _ResizeTables(kFirstTableSize);
  overflowed_ = false;
  peak_ = 0;
}

// Both tables double together: the unique table stays at most half full,
// and the cache keeps about one entry per node, which is what the
// operations of a diagram of that size revisit. The old cache entries stay valid (nodes are
// never freed) but are dropped with the old table.
void VORNBDDManager::_Grow() {
  std::uint32_t size = (mask_ + 1) * 2;
  _ResizeTables(size);
  for (std::uint32_t i = 1; i < nodes_.size(); ++i) {
    const Node& node = nodes_[i];
    std::uint32_t slot = Hash(node.level, node.high, node.low) & mask_;
    while (unique_[slot] != 0) slot = (slot + 1) & mask_;
    unique_[slot] = i;
  }
}

VORNBDDManager::Edge VORNBDDManager::MakeNode(std::uint32_t level, Edge high, Edge low) {
  if (overflowed_) return ZERO;
  if (high == low) return high;
  assert(level < GetLevel(high) && level < GetLevel(low));
  bool complemented = IsComplemented(high);
  if (complemented) {
    high = Not(high);
    low = Not(low);
  }
  std::uint32_t slot = Hash(level, high, low) & mask_;
  for (std::uint32_t index = unique_[slot]; index != 0; index = unique_[slot]) {
    const Node& node = nodes_[index];
    if (node.level == level && node.high == high && node.low == low) {
      return MakeEdge(index, complemented);
    }
    slot = (slot + 1) & mask_;
  }
  if (made_ - clearedAt_ >= budget_) {
    overflowed_ = true;
    return ZERO;
  }
  auto index = static_cast<std::uint32_t>(nodes_.size());
  if (nodes_.size() == nodes_.capacity()) {
    // Fourfold and at least a first million nodes, within the budget: the
    // reserved memory is only touched as the arena fills it, so a large
    // reserve costs nothing but address space, and the arena is seldom
    // copied (each copy touches a fresh block).
    nodes_.reserve(std::min<std::size_t>(budget_, std::max<std::size_t>(nodes_.capacity() * 4, kArenaStep)));
  }
  nodes_.push_back(Node{level, high, low, 0});
  ++made_;
  unique_[slot] = index;
  if (nodes_.size() * 2 > mask_ + 1) _Grow();
  return MakeEdge(index, complemented);
}

VORNBDDManager::Edge VORNBDDManager::Ite(Edge f, Edge g, Edge h) {
  if (overflowed_) return ZERO;
  return _Ite(f, g, h);
}

// The arguments are brought to one form before the cache is read, so that
// equivalent calls share an entry: g and h not equal to f or its
// complement, f not complemented (swap g and h), g not complemented
// (complement all three and the result).
VORNBDDManager::Edge VORNBDDManager::_Ite(Edge f, Edge g, Edge h) {
  if (f == ONE) return g;
  if (f == ZERO) return h;
  if (g == f) {
    g = ONE;
  } else if (g == Not(f)) {
    g = ZERO;
  }
  if (h == f) {
    h = ZERO;
  } else if (h == Not(f)) {
    h = ONE;
  }
  if (g == h) return g;
  if (g == ONE && h == ZERO) return f;
  if (g == ZERO && h == ONE) return Not(f);
  if (IsComplemented(f)) {
    f = Not(f);
    std::swap(g, h);
  }
  bool complemented = IsComplemented(g);
  if (complemented) {
    g = Not(g);
    h = Not(h);
  }
  std::uint32_t slot = Hash(f, g, h) & cacheMask_;
  const CacheEntry& entry = cache_[slot];
  if (entry.f == f && entry.g == g && entry.h == h) return entry.result ^ (complemented ? 1u : 0u);

  std::uint32_t level = GetLevel(f);
  std::uint32_t levelG = GetLevel(g);
  std::uint32_t levelH = GetLevel(h);
  if (levelG < level) level = levelG;
  if (levelH < level) level = levelH;
  Edge f1 = GetLevel(f) == level ? GetHigh(f) : f;
  Edge f0 = GetLevel(f) == level ? GetLow(f) : f;
  Edge g1 = levelG == level ? GetHigh(g) : g;
  Edge g0 = levelG == level ? GetLow(g) : g;
  Edge h1 = levelH == level ? GetHigh(h) : h;
  Edge h0 = levelH == level ? GetLow(h) : h;
  Edge high = _Ite(f1, g1, h1);
  if (overflowed_) return ZERO;
  Edge low = _Ite(f0, g0, h0);
  if (overflowed_) return ZERO;
  Edge result = MakeNode(level, high, low);
  if (overflowed_) return ZERO;
  // The tables may have grown while the branches were built: the slot is
  // computed again.
  cache_[Hash(f, g, h) & cacheMask_] = CacheEntry{f, g, h, result};
  return result ^ (complemented ? 1u : 0u);
}

VORNBDDManager::Edge VORNBDDManager::And(Edge f, Edge g) {
  if (overflowed_) return ZERO;
  return _And(f, g);
}

VORNBDDManager::Edge VORNBDDManager::_And(Edge f, Edge g) {
  if (f == ZERO || g == ZERO || f == Not(g)) return ZERO;
  if (f == ONE || f == g) return g;
  if (g == ONE) return f;
  if (f > g) std::swap(f, g);
  std::uint32_t slot = Hash(f, g, kAndTag) & cacheMask_;
  const CacheEntry& entry = cache_[slot];
  if (entry.f == f && entry.g == g && entry.h == kAndTag) return entry.result;
  std::uint32_t levelF = GetLevel(f);
  std::uint32_t levelG = GetLevel(g);
  std::uint32_t level = levelF < levelG ? levelF : levelG;
  Edge high = _And(levelF == level ? GetHigh(f) : f, levelG == level ? GetHigh(g) : g);
  if (overflowed_) return ZERO;
  Edge low = _And(levelF == level ? GetLow(f) : f, levelG == level ? GetLow(g) : g);
  if (overflowed_) return ZERO;
  Edge result = MakeNode(level, high, low);
  if (overflowed_) return ZERO;
  cache_[Hash(f, g, kAndTag) & cacheMask_] = CacheEntry{f, g, kAndTag, result};
  return result;
}

// Mark, then slide: a node's children precede it, so one pass in index
// order finds its children already moved.
void VORNBDDManager::Collect(std::vector<Edge>& roots) {
  ++collections_;
  stack_.clear();
  std::uint32_t live = 1;  // the terminal
  for (Edge root : roots) {
    std::uint32_t index = IndexOf(root);
    if (index != 0 && nodes_[index].mark == 0) {
      nodes_[index].mark = 1;
      stack_.push_back(index);
      ++live;
    }
  }
  while (!stack_.empty()) {
    std::uint32_t index = stack_.back();
    stack_.pop_back();
    for (Edge child : {nodes_[index].high, nodes_[index].low}) {
      std::uint32_t c = IndexOf(child);
      if (c != 0 && nodes_[c].mark == 0) {
        nodes_[c].mark = 1;
        stack_.push_back(c);
        ++live;
      }
    }
  }
  peak_ = GetPeakNodes();
  // The tables shrink to what the kept nodes and as many new ones need
  // (the next collection comes when the arena doubles): the slots of the
  // nodes still read stay close together in the caches.
  std::uint32_t tableSize = kFirstTableSize;
  while (tableSize < 4 * static_cast<std::size_t>(live) && tableSize <= mask_) tableSize *= 2;
  _ResizeTables(tableSize);
  auto size = static_cast<std::uint32_t>(nodes_.size());
  // The new index of every old one (0 for a dropped node): a slot's mark
  // cannot hold it, since the slot may already hold a moved node.
  remap_.resize(size);
  remap_[0] = 0;
  auto moved = [this](Edge edge) { return MakeEdge(remap_[IndexOf(edge)], IsComplemented(edge)); };
  std::uint32_t kept = 1;
  for (std::uint32_t i = 1; i < size; ++i) {
    if (nodes_[i].mark == 0) {
      remap_[i] = 0;
      continue;
    }
    const Node& old = nodes_[i];
    assert(IndexOf(old.high) < i && IndexOf(old.low) < i);
    Node node{old.level, moved(old.high), moved(old.low), 0};
    nodes_[kept] = node;
    remap_[i] = kept;
    std::uint32_t slot = Hash(node.level, node.high, node.low) & mask_;
    while (unique_[slot] != 0) slot = (slot + 1) & mask_;
    unique_[slot] = kept;
    ++kept;
  }
  assert(kept == live);
  for (Edge& root : roots) root = moved(root);
  nodes_.resize(kept);
}

std::uint32_t VORNBDDManager::CountNodes(Edge f) {
  stack_.clear();
  std::uint32_t count = 0;
  stack_.push_back(IndexOf(f));
  nodes_[IndexOf(f)].mark = 1;
  std::size_t visited = 0;
  while (visited < stack_.size()) {
    std::uint32_t index = stack_[visited++];
    ++count;
    if (index == 0) continue;
    for (Edge child : {nodes_[index].high, nodes_[index].low}) {
      if (nodes_[IndexOf(child)].mark == 0) {
        nodes_[IndexOf(child)].mark = 1;
        stack_.push_back(IndexOf(child));
      }
    }
  }
  for (std::uint32_t index : stack_) nodes_[index].mark = 0;
  return count;
}
