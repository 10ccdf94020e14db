#pragma once
// The store of reduced ordered binary decision diagrams with complement
// edges: one arena of nodes, a unique table and a computed table.
//
// An edge is a 32-bit value: the index of its node shifted left by one, with
// the complement in the low bit. Node 0 is the one terminal: edge ONE (0) is
// true and edge ZERO (1) is false. A node carries a level (the position of
// its variable in the order; the lower level is tested first), a high edge
// (the variable true) that is never complemented, a low edge, and a mark
// free for the walks of the callers. With these rules every Boolean function
// over the levels has exactly one edge: two edges are equal exactly when
// their functions are.
//
// Nodes live in one flat vector addressed by their index and are never
// freed one by one: Clear drops them all (a diagram is only needed while it
// is read, see VORNBDDBuilder), and Collect keeps only those the caller
// still reads, moved to the front of the arena. The unique table is open-addressed over the
// node indices and grows with the arena (at most half full); the computed
// table is a lossy, direct-mapped cache of the if-then-else results, half
// as large as the unique table, and is emptied with it.
//
// The node budget bounds the nodes made since Clear, the terminal counted
// (so the arena, which Collect may keep smaller, never holds more): it
// bounds the work of a build, not only its memory. An operation that would
// create the node past it creates nothing, answers ZERO and sets the overflow flag,
// after which every operation answers ZERO at once until Clear. The caller
// checks the flag after a build and clears the manager.
//
// Counted as "VORNBDDManager".

#include <cstdint>
#include <vector>

class VORNBDDManager {
 public:
  using Edge = std::uint32_t;
  static constexpr Edge ONE = 0;
  static constexpr Edge ZERO = 1;
  // The level of the terminal: below every variable.
  static constexpr std::uint32_t TERMINAL_LEVEL = 0xffffffffu;

  struct Node {
    std::uint32_t level;
    Edge high;  // never complemented
    Edge low;
    std::uint32_t mark;  // free for the callers' walks; 0 on creation
  };

  // The budget is the largest number of nodes made from one Clear to the
  // next, the terminal included (at least 2, at most 2^30).
  explicit VORNBDDManager(std::uint32_t budget);
  ~VORNBDDManager();
  VORNBDDManager(const VORNBDDManager&) = delete;
  VORNBDDManager& operator=(const VORNBDDManager&) = delete;

  // ---- Edges ------------------------------------------------------------------------
  static Edge Not(Edge f) { return f ^ 1u; }
  static std::uint32_t IndexOf(Edge f) { return f >> 1; }
  static bool IsComplemented(Edge f) { return (f & 1u) != 0; }
  static bool IsTerminal(Edge f) { return f <= ZERO; }
  static Edge MakeEdge(std::uint32_t index, bool complemented) {
    return (index << 1) | (complemented ? 1u : 0u);
  }

  // ---- Arena ------------------------------------------------------------------------
  // Nodes in the arena, the terminal included.
  std::uint32_t GetNumberOfNodes() const { return static_cast<std::uint32_t>(nodes_.size()); }
  std::uint32_t GetBudget() const { return budget_; }
  // Takes effect for the nodes created from now on; clamped as in the
  // constructor.
  void SetBudget(std::uint32_t budget);
  bool IsOverflowed() const { return overflowed_; }
  // Lowers the overflow flag, after the budget was raised, so that the
  // build that passed it can be run again from its start: the nodes and the
  // cached results made before the overflow are right (an operation cut
  // short caches nothing), so the second run finds them and goes on from
  // where the first stopped.
  void Resume() { overflowed_ = false; }
  // Back to the terminal alone, both tables empty and at their first size,
  // no overflow. The memory of the arena and the tables is kept for the
  // next diagram; deleting the manager gives it back.
  void Clear();

  const Node& GetNode(std::uint32_t index) const { return nodes_[index]; }
  void SetMark(std::uint32_t index, std::uint32_t mark) { nodes_[index].mark = mark; }
  // The level tested by the edge's node (TERMINAL_LEVEL for a terminal).
  std::uint32_t GetLevel(Edge f) const { return nodes_[IndexOf(f)].level; }
  // The cofactors of the function of the edge for its own node's variable
  // true and false, complement applied.
  Edge GetHigh(Edge f) const { return nodes_[IndexOf(f)].high ^ (f & 1u); }
  Edge GetLow(Edge f) const { return nodes_[IndexOf(f)].low ^ (f & 1u); }

  // ---- Operations (each answers ZERO once the budget is passed) ---------------------
  // The variable of that level.
  Edge Variable(std::uint32_t level) { return MakeNode(level, ONE, ZERO); }
  // The node (level, high, low), reduced and made canonical: the high edge
  // when both are equal; the complement of the node with both edges
  // complemented when the high edge is. Both edges must test levels below
  // this one.
  Edge MakeNode(std::uint32_t level, Edge high, Edge low);
  // If f then g else h.
  Edge Ite(Edge f, Edge g, Edge h);
  // The conjunction has its own recursion, with its operands in a fixed
  // order in the cache (f and g meet the entry of g and f); the
  // disjunction is its dual through the complements.
  Edge And(Edge f, Edge g);
  Edge Or(Edge f, Edge g) {
    Edge result = And(Not(f), Not(g));
    return overflowed_ ? ZERO : Not(result);
  }

  // Keeps the nodes reachable from the roots and drops the others: the kept
  // nodes move to the front of the arena in the order they had (a node's
  // children keep lower indices than the node), the roots are rewritten to
  // their new edges, the unique table is sized for them (and as many new
  // ones) and filled again, the computed table emptied. Every edge not among the roots is invalid afterwards.
  // Nothing is made: the overflow flag and the nodes made count as before.
  // Uses the marks and sets them back to 0.
  void Collect(std::vector<Edge>& roots);
  // The most nodes the arena held since the last Clear, the terminal
  // included.
  std::uint32_t GetPeakNodes() const {
    return peak_ > nodes_.size() ? peak_ : static_cast<std::uint32_t>(nodes_.size());
  }
  // Nodes made since the last Clear, the terminal included (Collect does
  // not lower it): what the budget bounds.
  std::uint32_t GetNumberOfNodesMadeSinceClear() const {
    return static_cast<std::uint32_t>(made_ - clearedAt_);
  }
  // Nodes made since the manager was constructed, terminals included: the
  // work of every build it ran.
  std::uint64_t GetNumberOfNodesMade() const { return made_; }
  // Calls of Collect since the manager was constructed.
  std::uint64_t GetNumberOfCollections() const { return collections_; }

  // The nodes reachable from the edge, the terminal included. Uses the
  // marks and sets them back to 0.
  std::uint32_t CountNodes(Edge f);

 private:
  struct CacheEntry {
    Edge f;
    Edge g;
    Edge h;
    Edge result;
  };
  static constexpr std::uint32_t kFirstTableSize = 1u << 12;
  static constexpr std::uint32_t kEmpty = 0xffffffffu;
  // The third key of a conjunction's entry: no edge of an arena within the
  // largest budget has that value.
  static constexpr std::uint32_t kAndTag = 0xfffffffeu;

  static std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint64_t h = a * 0x9e3779b97f4a7c15ull;
    h ^= (b + 0x632be59bd9b4e019ull + (h << 6) + (h >> 2));
    h ^= (c * 0xc2b2ae3d27d4eb4full) + (h << 6) + (h >> 2);
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }
  Edge _Ite(Edge f, Edge g, Edge h);
  Edge _And(Edge f, Edge g);
  // Doubles the unique table and the computed table, re-entering every node.
  void _Grow();
  void _ResizeTables(std::uint32_t size);

  std::vector<Node> nodes_;            // the arena; node 0 is the terminal
  std::vector<std::uint32_t> unique_;  // node indices, 0 for an empty slot
  std::vector<CacheEntry> cache_;      // direct-mapped if-then-else results
  std::uint32_t mask_ = 0;             // unique table size - 1
  std::uint32_t cacheMask_ = 0;        // computed table size - 1 (half the unique table)
  std::uint32_t budget_ = 0;
  std::uint32_t peak_ = 0;             // the arena's size before the last Collect, at most
  std::uint64_t made_ = 0;
  std::uint64_t clearedAt_ = 0;
  std::uint64_t collections_ = 0;        // made_ before the last Clear
  bool overflowed_ = false;
  std::vector<std::uint32_t> stack_;   // scratch of CountNodes and Collect
  std::vector<std::uint32_t> remap_;   // scratch of Collect: new index by old
};
