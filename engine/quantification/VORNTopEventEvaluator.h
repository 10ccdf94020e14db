#pragma once
// The top event's probability as a function of the probabilities of its
// basic events: what every analysis of a handle asks, whatever the method
// that answers. The leaves' probabilities are read where the handle loads
// them, in the minimal-cutset manager's entries at the events' MCS indices
// (VORNHandle::ComputeProbabilitiesOfBasicEvents and its failure-intensity
// form); an evaluator never computes a distribution itself.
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

class VORNTopEventEvaluator {
 public:
  VORNTopEventEvaluator() = default;
  virtual ~VORNTopEventEvaluator();
  VORNTopEventEvaluator(const VORNTopEventEvaluator&) = delete;
  VORNTopEventEvaluator& operator=(const VORNTopEventEvaluator&) = delete;

  virtual void BeginRepeatedEvaluations() = 0;
  virtual void EndRepeatedEvaluations() = 0;
  virtual bool IsRepeating() const = 0;

  // The top-event probability at the leaves' current probabilities.
  virtual double ComputeProbability() = 0;
  // The same, and in factors[i] the marginal importance factor of the leaf
  // of MCS index i, the derivative of the probability with respect to the
  // leaf's (0 for an index that is no leaf of the tree). The vector is
  // resized to cover every leaf's index; a caller that keeps it allocates
  // only when the entries grow.
  virtual double ComputeProbabilityAndMarginalImportanceFactors(std::vector<double>& factors) = 0;
  // The same probability, and its derivative along rates: the sum over the
  // leaves of rates[i] times the marginal importance factor of the leaf of
  // index i. With the leaves' unconditional failure intensities as rates,
  // the derivative is the top event's unconditional failure intensity.
  // rates covers the manager's entries, 0 to the highest index.
  virtual double ComputeProbabilityAndDerivative(const double* rates, double& derivative) = 0;
};
