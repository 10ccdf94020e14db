#pragma once
// Upper bounds of the probabilities of the cutsets that the module
// expansion (VORNWalker::ExpandMinimalCutsets) can make below a node of the
// top tree, so that it drops at once a part of the tree from which no
// cutset above the minimum probability can come, instead of expanding the
// modules' cutsets one by one to find them all too improbable.
//
// The bound of a node of the top tree is the highest product, over the
// cutsets below it, of the probabilities of their basic events and of the
// highest cutset probability of their modules: no expanded cutset below the
// node is more probable. Bounds are computed when first asked and kept,
// keyed by node, until Reset.
//
// Start reads the probabilities of the manager's entries and the module
// trees set in it. The bounds hold only when every probability lies in
// [0, 1] (a product then never grows along a path); otherwise IsUsable is
// false and the expansion must not ask.
//
// Counted as "VORNExpansionBounds".

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/mcs/VORNCutoff.h"

class VORNMCSManager;
class VORNMCSNode;

class VORNExpansionBounds {
 public:
  explicit VORNExpansionBounds(VORNMCSManager* manager);
  ~VORNExpansionBounds();
  VORNExpansionBounds(const VORNExpansionBounds&) = delete;
  VORNExpansionBounds& operator=(const VORNExpansionBounds&) = delete;

  // For an expansion under the cutoff (kept, not owned, until Reset) whose
  // module trees are set in the manager.
  void Start(const VORNCutoff* cutoff);
  bool IsUsable() const { return usable_; }
  // The bound of the cutsets below a node of the top tree (1 for a
  // minimal-cutset leaf, 0 for any other leaf); only between Start and
  // Reset.
  double GetBound(const VORNMCSNode* node);
  // Whether the cutoff refuses every cutset below the node, for the paths
  // that come there with the product of probabilities product: false
  // whenever the bounds are not usable. The cutoff is asked about the
  // product times the node's bound, raised by a margin: the bound
  // multiplies the same probabilities as the expansion's products, but in
  // another order (from the leaves up) and through the modules' highest
  // cutset probabilities, so that it may round a few units of the last
  // place below the product of a cutset the cutoff admits. The margin lies
  // far above that rounding and only lets the expansion go on where it
  // might have stopped: it then applies the cutoff itself, element by
  // element, and what it keeps does not depend on these bounds.
  bool CannotReach(const VORNMCSNode* node, double product) {
    return usable_ && !cutoff_->AdmitsProbability(product * GetBound(node) * (1 + kMargin));
  }
  // Forgets every bound and frees the table.
  void Reset();

 private:
  static constexpr double kMargin = 1e-9;

  // The probability a node of the top tree stands for: the highest cutset
  // probability of its module, or its basic event's probability.
  double _Factor(int index) const;
  // The slot of the node in the table: its own, or the empty one where it
  // goes.
  std::size_t _Slot(const VORNMCSNode* node) const;
  void _Store(const VORNMCSNode* node, double bound);
  void _Grow();

  VORNMCSManager* manager_ = nullptr;
  const VORNCutoff* cutoff_ = nullptr;  // between Start and Reset
  bool usable_ = false;
  std::vector<double> moduleHighest_;  // by MCS index; negative where no module tree
  // Open addressing, linear probing, at most half full.
  std::vector<const VORNMCSNode*> keys_;
  std::vector<double> bounds_;
  std::size_t stored_ = 0;
  // The else-chain being bounded, from its first node on, shared by the
  // nested computations of the then-sons (each works above its base).
  std::vector<const VORNMCSNode*> chain_;
};
