#pragma once
// The rare-event approximation of the top-event probability: the sum, over
// the minimal cutsets of a set, of the products of their events'
// probabilities, clamped to [0, 1]. Its derivative with respect to an
// event's probability (the marginal importance factor) is the sum, over the
// cutsets holding the event, of the products of the other events'
// probabilities.
//
// A single evaluation walks the cutset tree; between Begin- and
// EndRepeatedEvaluations the evaluator walks a flat copy of the tree
// instead (VORNMCSFlatSum), which adds the same terms in the same order and
// so gives the same doubles. The marginal importance factors always come
// from the tree walk of the set, which also rebuilds the set's basic-event
// table (its records then hold the probabilities, the factors and the
// numbers of occurrences of the current tree).
//
// Each evaluation also stores the probability in the set
// (VORNMCSSet::GetTopEventProbability). An evaluation costs one walk and
// allocates nothing, except the first factors of a larger tree.
//
// Counted as "VORNRareEventEvaluator".

#include <vector>

#include "engine/quantification/VORNTopEventEvaluator.h"

class VORNMCSFlatSum;
class VORNMCSSet;

class VORNRareEventEvaluator final : public VORNTopEventEvaluator {
 public:
  // The set is not owned and must outlive the evaluator.
  explicit VORNRareEventEvaluator(VORNMCSSet* set);
  ~VORNRareEventEvaluator() override;

  VORNMCSSet* GetMCSSet() const { return set_; }

  // The event's MCS index (-1 without one); the manager's entries.
  int GetLeafIndex(const VORNEvent* event) const override;
  int GetNumberOfLeafIndices() const override;

  // The flat copy of the tree as it stands at Begin; nothing when one is
  // held already. End drops it.
  void BeginRepeatedEvaluations() override;
  void EndRepeatedEvaluations() override;
  bool IsRepeating() const override { return flatSum_ != nullptr; }

  double ComputeProbability() override;
  double ComputeProbabilityAndMarginalImportanceFactors(std::vector<double>& factors) override;
  // One pass over the flat copy carries the derivative beside the sum (a
  // copy is made for this evaluation alone outside a bracket).
  double ComputeProbabilityAndDerivative(const double* rates, double& derivative) override;

 private:
  VORNMCSSet* set_ = nullptr;              // not owned
  VORNMCSFlatSum* flatSum_ = nullptr;      // owned; only between Begin and End
};
