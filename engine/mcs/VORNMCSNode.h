#pragma once
// A node of a minimal-cutset tree, 32 bytes, taken from the pooled node
// table of the minimal-cutset manager (never allocated one by one, not
// counted by the memory accounting).
//
// An internal node tests one basic event or module by its MCS index: its
// then-son holds the cutsets that contain it (without it), its else-son
// those that do not. A leaf ends a path; a minimal-cutset leaf stands for
// the cutset made of the events at which its path goes to a then-son, any
// other leaf for no cutset. A leaf carries a weight (a real) in the slot
// where an internal node keeps its then-son; a free node links the free
// list through the same slot.
//
// The index (below 2^24) and the type share one 32-bit word: the index in
// the low 24 bits, the type in the high 8. Types are bit sets: leaves 1
// (undeveloped: no cutset here yet), 2 (dead end), 4 (pathset), 8
// (non-minimal cutset), 15 (minimal cutset, the bits of 1, 2, 4 and 8), 16
// (cutoff); an internal node is 32 or-ed with the types of its sons as they
// were when it was made, expanded or last folded.

#include <cstdint>

class DRUVContainer;

class VORNMCSNode {
 public:
  enum Type : int {
    UNDEVELOPED_LEAF = 1,
    DEAD_END_LEAF = 2,
    PATHSET_LEAF = 4,
    NON_MINIMAL_CUTSET_LEAF = 8,
    MINIMAL_CUTSET_LEAF = 15,
    CUTOFF_LEAF = 16,
    INTERNAL_NODE = 32,
  };
  // MCS indices stay below 2^24.
  static constexpr int INDEX_LIMIT = 1 << 24;

  int GetIndex() const { return static_cast<int>(word_ & 0xFFFFFFu); }
  int GetType() const { return static_cast<int>(word_ >> 24); }
  void SetIndex(int index) { word_ = (word_ & 0xFF000000u) | (static_cast<uint32_t>(index) & 0xFFFFFFu); }
  void SetType(int type) { word_ = (word_ & 0xFFFFFFu) | (static_cast<uint32_t>(type & 0xFF) << 24); }
  bool IsInternal() const { return (word_ >> 24) & INTERNAL_NODE; }
  bool IsMinimalCutsetLeaf() const { return GetType() == MINIMAL_CUTSET_LEAF; }
  bool IsUndevelopedLeaf() const { return GetType() == UNDEVELOPED_LEAF; }

  // Null for a root.
  VORNMCSNode* GetParent() const { return parent_; }
  // Null for a leaf.
  VORNMCSNode* GetThenSon() const { return IsInternal() ? then_ : nullptr; }
  VORNMCSNode* GetElseSon() const { return IsInternal() ? else_ : nullptr; }
  // The weight of a leaf; 0 for an internal node.
  double GetWeight() const { return IsInternal() ? 0 : weight_; }
  // Ignored on an internal node.
  void SetWeight(double weight) {
    if (!IsInternal()) weight_ = weight;
  }

  // The number of then-links on the path from the root to this node.
  int GetCutsetOrder() const;
  // Inserts the minimal-cutset leaves of the subtree into the container,
  // depth first, then-subtree before else-subtree.
  void CollectMinimalCutsets(DRUVContainer* container);
  // For decreasing weights: -1 when this weight is larger, 1 when smaller,
  // 0 when equal.
  int CompareWeights(const VORNMCSNode* other) const;
  static int CompareWeights(void* a, void* b);

  // Index and type 0, sons and parent null.
  void Reset() {
    word_ = 0;
    parent_ = nullptr;
    then_ = nullptr;
    else_ = nullptr;
  }

 private:
  friend class VORNMCSNodeTable;
  friend class VORNMCSNodePage;
  friend class VORNMCSManager;
  friend class VORNWalker;

  uint32_t word_ = 0;              // index (low 24 bits) and type (high 8 bits)
  VORNMCSNode* parent_ = nullptr;  // null for a root
  union {
    VORNMCSNode* then_ = nullptr;  // internal node: the then-son
    double weight_;                // leaf: its weight
    VORNMCSNode* nextFree_;        // free node: the next free node
  };
  VORNMCSNode* else_ = nullptr;  // internal node: the else-son
};

static_assert(sizeof(VORNMCSNode) == 32, "minimal-cutset nodes are 32 bytes");
