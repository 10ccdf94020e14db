#pragma once
// The top event's probability as a function of the probabilities of its
// basic events: what every analysis of a handle asks, whatever the method
// that answers. The leaves' probabilities are read where the handle loads
// them (VORNHandle::ComputeProbabilitiesOfBasicEvents and its
// failure-intensity form): the methods over cutsets in the minimal-cutset
// manager's entries at the events' MCS indices, the exact method on the
// events themselves; an evaluator never computes a distribution itself.
//
// Every vector of per-leaf figures below (factors, conditional
// probabilities, rates) is indexed by the evaluator's leaf index
// (GetLeafIndex): the MCS index for the methods over cutsets, the leaf's
// number in the diagrams for the exact method. A caller asks the evaluator
// for an event's index and never assumes one.
//
// The analyses (probability, importance, uncertainty, curves) call one
// evaluation per mission time, sampling try or curve date, and run their
// own loops around it: a method of its own only implements these
// operations. Every probability returned lies in [0, 1] (a value that is
// not a number is passed on as it is).
//
// Repeated evaluations: an analysis that evaluates many times over one tree
// (the tries of a sampling, the dates of a curve) brackets them with
// BeginRepeatedEvaluations and EndRepeatedEvaluations, so that the
// evaluator may prepare a faster form of the tree once; the bracket may be
// nested in a single computation that begins on its own (IsRepeating tells
// whether one is open). Results do not depend on the bracket.

#include <vector>

class VORNEvent;

class VORNTopEventEvaluator {
 public:
  VORNTopEventEvaluator() = default;
  virtual ~VORNTopEventEvaluator();
  VORNTopEventEvaluator(const VORNTopEventEvaluator&) = delete;
  VORNTopEventEvaluator& operator=(const VORNTopEventEvaluator&) = delete;

  // The index of the event's leaf in the vectors below, -1 for an event
  // that is no leaf of this evaluator (its factor is 0, its conditional
  // probabilities P).
  virtual int GetLeafIndex(const VORNEvent* event) const = 0;
  // One past the highest leaf index (at least 1): the size of a vector of
  // rates.
  virtual int GetNumberOfLeafIndices() const = 0;

  virtual void BeginRepeatedEvaluations() = 0;
  virtual void EndRepeatedEvaluations() = 0;
  virtual bool IsRepeating() const = 0;

  // The top-event probability at the leaves' current probabilities.
  virtual double ComputeProbability() = 0;
  // The same, and in factors[i] the marginal importance factor of the leaf
  // of index i, the derivative of the probability with respect to the
  // leaf's (0 for an index that is no leaf of the tree). The vector is
  // resized to cover every leaf's index; a caller that keeps it allocates
  // only when the entries grow.
  virtual double ComputeProbabilityAndMarginalImportanceFactors(std::vector<double>& factors) = 0;
  // The same probability, and its derivative along rates: the sum over the
  // leaves of rates[i] times the marginal importance factor of the leaf of
  // index i. With the leaves' unconditional failure intensities as rates,
  // the derivative is the top event's unconditional failure intensity.
  // rates covers every leaf index (GetNumberOfLeafIndices values).
  virtual double ComputeProbabilityAndDerivative(const double* rates, double& derivative) = 0;
  // The same as ComputeProbabilityAndMarginalImportanceFactors, and the
  // conditional probabilities of the leaves: ifTrue[i] and ifFalse[i], the
  // top-event probability with the leaf of index i certain and
  // impossible, the other leaves as they are (i a leaf index). A leaf beyond the end of the
  // two vectors has none of the method's own: the method's probability is
  // linear in that leaf's, and its conditional probabilities follow from P,
  // p and M (DeriveConditionalProbability). The default is that form for
  // every leaf: it returns both vectors empty. Numbers of occurrences are
  // not the evaluator's: an evaluator over a cutset set leaves the set's
  // basic-event table built over the current tree, where they are read.
  virtual double ComputeProbabilityAndConditionalProbabilities(std::vector<double>& factors,
                                                               std::vector<double>& ifTrue,
                                                               std::vector<double>& ifFalse);

  // The conditional probability (value true: Pr|1, false: Pr|0) of a leaf of
  // probability p and marginal importance factor M, for a top-event
  // probability P that is linear in p: P = Pr|0 + p (Pr|1 - Pr|0) and
  // M = Pr|1 - Pr|0, so Pr|1 = P - p M + M and Pr|0 = P - p M.
  static double DeriveConditionalProbability(double P, double p, double M, bool value) {
    return value ? P - p * M + M : P - p * M;
  }
};
