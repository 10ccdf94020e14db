#pragma once
// A flat copy of a minimal-cutset tree for computing the sum of its cutset
// probabilities many times over (sampling tries, points of a curve).
//
// The tree is cut into chains: a chain is a node and its else-sons down to
// the leaf that ends them; each node of a chain is one entry (the dense
// number of its event and the chain of its then-son). Chains are numbered
// so that a chain comes before every chain below it; Evaluate runs over
// them from the last to the first, in one linear pass over two flat arrays,
// with no recursion and no pointer to follow. Each chain adds its entries'
// terms in chain order and its leaf last, exactly as the recursive sum of
// the manager does, so both give the same double.
//
// The copy does not follow later changes of the tree: it is built for one
// computation and dropped after it. Not counted by the memory accounting
// (plain arrays, like the node pool).

#include <cstdint>
#include <vector>

class VORNMCSManager;
class VORNMCSNode;

class VORNMCSFlatSum {
 public:
  // The copy of the tree below root (null: no cutset at all).
  VORNMCSFlatSum(const VORNMCSNode* root);

  // The sum over the cutsets of the products of their events'
  // probabilities, read from the manager's entries. Allocates nothing.
  double Evaluate(const VORNMCSManager* manager);

  // The same sum, and in the same pass its derivative along a direction:
  // the sum over the events of the tree of rate[i] (i the event's MCS
  // index) times the derivative of the sum with respect to the event's
  // probability (its marginal importance factor). With the events' failure
  // intensities as rates, this is the failure intensity of the top event.
  // Each chain carries the pair (sum, derivative) of the product rule.
  // Allocates nothing.
  double EvaluateWithDerivative(const VORNMCSManager* manager, const double* rate,
                                double& derivative);

  int GetNumberOfEntries() const { return static_cast<int>(event_.size()); }
  int GetNumberOfChains() const { return static_cast<int>(leaf_.size()); }

 private:
  // The probabilities of the tree's events, from the manager's entries.
  void _LoadProbabilities(const VORNMCSManager* manager);

  // Per entry: the dense number of its event and the chain of its then-son
  // (one of the two constant chains for a leaf).
  std::vector<std::int32_t> event_;
  std::vector<std::int32_t> then_;
  // Per chain: its first entry (one more slot for the end) and its leaf's
  // value (1 for a minimal-cutset leaf, 0 otherwise).
  std::vector<std::int32_t> begin_;
  std::vector<double> leaf_;
  // MCS index of each dense event number, and the probabilities and chain
  // values of the current evaluation (the last two slots of values hold the
  // constant chains 0 and 1).
  std::vector<int> indexOfEvent_;
  std::vector<double> probabilities_;
  std::vector<double> values_;
  // The derivatives of the chains (the constant chains last, at 0).
  std::vector<double> derivatives_;
  double constant_ = 0;  // the sum when the root is a leaf or null
};
