#include "engine/quantification/VORNRareEventEvaluator.h"

#include <cassert>
#include <cmath>

#include "engine/mcs/VORNMCSBasicEvent.h"
#include "engine/mcs/VORNMCSFlatSum.h"
#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSSet.h"
#include "engine/model/VORNEvent.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "VORNRareEventEvaluator";
}  // namespace

VORNRareEventEvaluator::VORNRareEventEvaluator(VORNMCSSet* set) : set_(set) {
  assert(set != nullptr);
  DRUVMemoryManager::TraceNew(this, kClassName);
}

// Index 0 is no entry: an event gets its index from the cutset search.
int VORNRareEventEvaluator::GetLeafIndex(const VORNEvent* event) const {
  int index = event->GetMCSIndex();
  return index > 0 ? index : -1;
}

int VORNRareEventEvaluator::GetNumberOfLeafIndices() const {
  int highest = set_->GetManager()->GetIndexOfHighestEntry();
  return highest < 0 ? 1 : highest + 1;
}

VORNRareEventEvaluator::~VORNRareEventEvaluator() {
  EndRepeatedEvaluations();
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void VORNRareEventEvaluator::BeginRepeatedEvaluations() {
  if (flatSum_ == nullptr) flatSum_ = new VORNMCSFlatSum(set_->GetRootNode());
}

void VORNRareEventEvaluator::EndRepeatedEvaluations() {
  delete flatSum_;
  flatSum_ = nullptr;
}

double VORNRareEventEvaluator::ComputeProbability() {
  if (flatSum_ != nullptr) {
    double sum = flatSum_->Evaluate(set_->GetManager());
#ifndef NDEBUG
    // The flat copy adds the same terms in the same order as the tree walk.
    double walked = 0;
    set_->ComputeSumOfMinimalCutsetProbabilities(walked);
    assert(sum == walked || (std::isnan(sum) && std::isnan(walked)));
#endif
    set_->StoreTopEventProbability(sum);
  } else {
    set_->UpdateTopEventProbability();
  }
  return set_->GetTopEventProbability();
}

// The sum and the factors are two walks of the tree, the factors through
// the set's basic-event table, so that the numbers of occurrences counted
// there go with them.
double VORNRareEventEvaluator::ComputeProbabilityAndMarginalImportanceFactors(
    std::vector<double>& factors) {
  set_->UpdateTopEventProbability();
  set_->UpdateMarginalImportanceFactors();
  int highest = set_->GetHighestBasicEventIndex();
  factors.assign(static_cast<size_t>(highest < 0 ? 1 : highest + 1), 0.0);
  for (int i = set_->GetLowestBasicEventIndex(); i <= highest; ++i) {
    VORNMCSBasicEvent* record = set_->GetBasicEvent(i);
    if (record != nullptr && i >= 0) factors[static_cast<size_t>(i)] = record->GetMarginalImportanceFactor();
  }
  return set_->GetTopEventProbability();
}

// The derivative of the rare-event sum along the rates is the sum over the
// leaves of their marginal importance factors times their rates: one pass
// over the flat copy carries it beside the sum, by the product rule along
// each chain.
double VORNRareEventEvaluator::ComputeProbabilityAndDerivative(const double* rates,
                                                               double& derivative) {
  bool alone = flatSum_ == nullptr;
  if (alone) BeginRepeatedEvaluations();
  derivative = 0;
  set_->StoreTopEventProbability(
      flatSum_->EvaluateWithDerivative(set_->GetManager(), rates, derivative));
#ifndef NDEBUG
  // The same derivative from the importance factors of the tree walk.
  std::vector<double> factors;
  double probability = set_->GetTopEventProbability();
  set_->UpdateTopEventProbabilityAndMarginalImportanceFactors(factors);
  double expected = 0;
  for (size_t i = 0; i < factors.size(); ++i) expected += factors[i] * rates[i];
  assert(std::fabs(derivative - expected) <= 1e-9 * std::fabs(expected) + 1e-300 ||
         std::isnan(expected));
  set_->StoreTopEventProbability(probability);
#endif
  if (alone) EndRepeatedEvaluations();
  return set_->GetTopEventProbability();
}
