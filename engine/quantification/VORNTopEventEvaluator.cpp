/*
 * Default conditional probabilities: both vectors emptied, so callers derive every leaf's from P,
 * p and M by the linear form.
 */
#include "engine/quantification/VORNTopEventEvaluator.h"

VORNTopEventEvaluator::~VORNTopEventEvaluator() = default;

double VORNTopEventEvaluator::ComputeProbabilityAndConditionalProbabilities(
    std::vector<double>& factors, std::vector<double>& ifTrue, std::vector<double>& ifFalse) {
  ifTrue.clear();
  ifFalse.clear();
  return ComputeProbabilityAndMarginalImportanceFactors(factors);
}
