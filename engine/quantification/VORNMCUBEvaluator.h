#pragma once
// The min-cut upper bound of the top-event probability: the cutsets taken as
// if they were independent,
//   P = 1 - prod over the minimal cutsets C of (1 - P(C)),
// P(C) the product of its events' probabilities. For a coherent tree it lies
// between the exact probability and the rare-event sum, and it is exact when
// no two cutsets share an event; for a tree with negations it bounds
// nothing.
//
// The product is carried as the sum L of log1p(-P(C)) and P is -expm1(L),
// so that small probabilities keep their digits instead of vanishing into
// 1 - (1 - x). A cutset of probability 1 (or above, or the empty cutset)
// makes P exactly 1; such cutsets are counted apart, and never go through a
// logarithm.
//
// The figures of one leaf of MCS index i, with Q(C) the product of the
// probabilities of C's other events (never P(C) / p(i), which a leaf of
// probability 0 would make 0 / 0):
//   M(i)    = prod_C (1 - P(C)) * sum over C holding i of Q(C) / (1 - P(C)),
//             the true derivative of P with respect to p(i);
//   Pr|0(i) = 1 - prod over C without i of (1 - P(C));
//   Pr|1(i) = 1 - prod over C without i of (1 - P(C))
//               * prod over C holding i of (1 - Q(C)).
// P is not linear in p(i) when i lies in several cutsets, so the conditional
// probabilities are the method's own, not P - p M + M and P - p M. The sum
// over the cutsets without i is L less that over the cutsets holding i; both
// sums are compensated, so that their difference keeps its digits when the
// cutsets holding i make nearly all of L.
//
// Every evaluation is one walk of the cutset tree, down the then-sons by
// recursion (its depth is the order of the cutsets) and along the
// else-chains in a loop; the events of the current path are kept on a stack
// that grows only when a deeper cutset first comes, and the per-leaf sums in
// one flat array over the manager's entries. Work per cutset is its order;
// nothing is allocated per cutset. The leaves' probabilities are read from
// the manager's entries once per evaluation. The set's own top-event
// probability (the rare-event sum) is left as it is.
//
// Counted as "VORNMCUBEvaluator".

#include <vector>

#include "engine/quantification/VORNTopEventEvaluator.h"

class VORNMCSNode;
class VORNMCSSet;

class VORNMCUBEvaluator final : public VORNTopEventEvaluator {
 public:
  // The set is not owned and must outlive the evaluator.
  explicit VORNMCUBEvaluator(VORNMCSSet* set);
  ~VORNMCUBEvaluator() override;

  VORNMCSSet* GetMCSSet() const { return set_; }

  // The event's MCS index (-1 without one); the manager's entries.
  int GetLeafIndex(const VORNEvent* event) const override;
  int GetNumberOfLeafIndices() const override;

  // Nothing to prepare: every evaluation is one walk of the tree as it is.
  void BeginRepeatedEvaluations() override { repeating_ = true; }
  void EndRepeatedEvaluations() override { repeating_ = false; }
  bool IsRepeating() const override { return repeating_; }

  double ComputeProbability() override;
  double ComputeProbabilityAndMarginalImportanceFactors(std::vector<double>& factors) override;
  // The derivative is sum_i rates[i] M(i), summed per cutset: one walk.
  double ComputeProbabilityAndDerivative(const double* rates, double& derivative) override;
  // Fills ifTrue and ifFalse for every index up to the manager's highest
  // entry (an index of no cutset reads P in both). Also rebuilds the set's
  // basic-event table over the current tree, where the numbers of
  // occurrences are read.
  double ComputeProbabilityAndConditionalProbabilities(std::vector<double>& factors,
                                                       std::vector<double>& ifTrue,
                                                       std::vector<double>& ifFalse) override;

 private:
  // A sum with its rounding error carried beside it (Neumaier): exact to
  // the last bits of the result, whatever the number of terms.
  struct Sum {
    double high = 0;
    double low = 0;
    void Add(double x);
    double Value() const { return high + low; }
  };
  // The sums of one leaf over the cutsets that hold it.
  struct Leaf {
    Sum logWith;           // log1p(-P(C)), cutsets of P(C) < 1
    int certainWith = 0;   // cutsets of P(C) >= 1
    double slope = 0;      // Q(C) / (1 - P(C)), cutsets of P(C) < 1
    double certainSlope = 0;  // Q(C), cutsets of P(C) >= 1
    double logIfTrue = 0;  // log1p(-Q(C)), cutsets of Q(C) < 1
    int certainIfTrue = 0;  // cutsets of Q(C) >= 1
  };
  // One step of the current path: the event's index, and the product of the
  // probabilities of the events before it on the path.
  struct Step {
    int index;
    double before;
  };

  // The probabilities of the manager's entries into probabilities_, the
  // cutset sums emptied.
  void _Load();
  // Walks the tree below node, the path holding depth steps whose product
  // is product, and calls visit(depth, product) at each minimal-cutset
  // leaf.
  template <typename Visit>
  void _Walk(const VORNMCSNode* node, int depth, double product, Visit& visit);
  // Counts a cutset of probability product into L or the certain cutsets.
  void _AddCutset(double product);
  // P from L and the certain cutsets, in [0, 1] (not a number passes).
  double _Probability() const;
  // 1 - exp(x), at least 0.
  static double _FromLog(double logOfComplement);
  // A derivative from its sums over the cutsets: prod_C (1 - P(C)) times
  // slope when no cutset is certain; when exactly one is, every other term
  // holds its factor 1 - 1 = 0 and what is left is the product over the
  // others times certainSlope; 0 when more are.
  double _Derivative(double slope, double certainSlope) const;

  VORNMCSSet* set_ = nullptr;  // not owned
  bool repeating_ = false;
  std::vector<double> probabilities_;  // by MCS index, this evaluation's
  std::vector<Step> path_;             // grows to the highest order met
  std::vector<Leaf> leaves_;           // by MCS index
  std::vector<double> ifTrue_;         // the conditional probabilities that
  std::vector<double> ifFalse_;        //   an importance-only call drops
  Sum log_;                            // L
  int certain_ = 0;                    // cutsets of P(C) >= 1
};
