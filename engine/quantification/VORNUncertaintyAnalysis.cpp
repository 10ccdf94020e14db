/*
 * Samples the top event's probability by repeated trials: each trial has the handle draw new
 * random deviates, has the probability analysis recompute, and adds the resulting values to
 * measures that this object owns. Perform resets the measures, brackets the trials with the
 * evaluator's repeated-evaluation calls when there is an evaluator, and records each trial through
 * the Add methods. The per-item measure vectors are indexed in step with the handle's arrays, so
 * the Add methods rely on a reset having sized them to those arrays.
 */
#include "engine/quantification/VORNUncertaintyAnalysis.h"

#include "engine/model/VORNEvent.h"
#include "engine/model/VORNStochasticVariable.h"
#include "engine/quantification/VORNHandle.h"
#include "engine/quantification/VORNProbabilityAnalysis.h"
#include "engine/quantification/VORNTopEventEvaluator.h"
#include "support/core/DRUVConstant.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"
#include "support/statistics/DRUVMeasure.h"

namespace {

const char* const kClassName = "VORNUncertaintyAnalysis";

// Whether the measure was made for this item (a later item may take the
// address of a deleted one, hence the name too).
bool IsMeasureOf(const DRUVMeasure* measure, void* item, const char* name) {
  return measure != nullptr && measure->GetReference() == item &&
         DRUVRawString::Compare(measure->GetName(), name) == 0;
}

// The measure of the item, emptied; one made for the same item is kept
// with its tables' memory.
DRUVMeasure* ResetMeasure(DRUVMeasure* measure, void* item, const char* name, int quantiles,
                          int bins) {
  // A measure is reused only when both its reference and its name match; otherwise the old one is
  // deleted (deleting null does nothing, so the first call only allocates) and a fresh one is tied
  // to the item.
  if (!IsMeasureOf(measure, item, name)) {
    delete measure;
    measure = new DRUVMeasure(name);
    measure->SetReference(item);
  }
  measure->Reset(quantiles, bins);
  return measure;
}

// One emptied measure per item, named after it and referring to it.
template <typename Item>
void ResetMeasures(std::vector<DRUVMeasure*>& measures, const std::vector<Item*>& items) {
  // Measures past the new item count are deleted before the shrink, because resize would drop
  // those pointers without freeing them. With 5 measures and 3 items, indices 3 and 4 are deleted
  // and then the size becomes 3; when the list grows, the new slots start null and ResetMeasure
  // allocates them.
  for (size_t i = items.size(); i < measures.size(); ++i) delete measures[i];
  measures.resize(items.size(), nullptr);
  for (size_t i = 0; i < items.size(); ++i) {
    measures[i] = ResetMeasure(measures[i], items[i], items[i]->GetName(), 0, 0);
  }
}

void DeleteMeasures(std::vector<DRUVMeasure*>& measures) {
  for (DRUVMeasure* measure : measures) delete measure;
  measures.clear();
}

}  // namespace

VORNUncertaintyAnalysis::VORNUncertaintyAnalysis(VORNHandle* handle,
                                                 VORNProbabilityAnalysis* probability)
    : handle_(handle), probability_(probability) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNUncertaintyAnalysis::~VORNUncertaintyAnalysis() {
  delete topEventMeasure_;
  DeleteMeasures(parameterMeasures_);
  DeleteMeasures(basicEventMeasures_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void VORNUncertaintyAnalysis::ResetTopEventMeasure(int quantiles, int bins) {
  VORNEvent* top = handle_->GetTopEvent();
  topEventMeasure_ = ResetMeasure(topEventMeasure_, top, top->GetName(), quantiles, bins);
}

void VORNUncertaintyAnalysis::ResetBasicEventMeasures() {
  ResetMeasures(basicEventMeasures_, handle_->GetBasicEventArray());
}

void VORNUncertaintyAnalysis::ResetParameterMeasures() {
  ResetMeasures(parameterMeasures_, handle_->GetParameterArray());
}

void VORNUncertaintyAnalysis::AddCurrentTopEventProbability() {
  topEventMeasure_->AddValue(handle_->GetTopEvent()->GetProbability());
}

void VORNUncertaintyAnalysis::AddCurrentProbabilitiesOfBasicEvents() {
  const std::vector<VORNEvent*>& events = handle_->GetBasicEventArray();
  for (size_t i = 0; i < events.size(); ++i) {
    // The measure is picked by the event's position, so the basic-event list must have the length
    // it had at the last ResetBasicEventMeasures.
    basicEventMeasures_[i]->AddValue(events[i]->GetProbability());
  }
}

void VORNUncertaintyAnalysis::AddCurrentValuesOfParameters() {
  const std::vector<VORNStochasticVariable*>& parameters = handle_->GetParameterArray();
  for (size_t i = 0; i < parameters.size(); ++i) {
    parameterMeasures_[i]->AddValue(parameters[i]->GetValue()->ToDouble());
  }
}

void VORNUncertaintyAnalysis::Perform(double t, int tries, DRUVRandomizer* randomizer,
                                      int quantiles, int bins, bool withParameters,
                                      bool withBasicEvents) {
  if (withParameters) ResetParameterMeasures();
  if (withBasicEvents) ResetBasicEventMeasures();
  ResetTopEventMeasure(quantiles, bins);
  VORNTopEventEvaluator* evaluator = probability_->GetEvaluator();
  // Without an evaluator the trials still run, just without the begin and end bracket.
  if (evaluator != nullptr) evaluator->BeginRepeatedEvaluations();
  // Counts from 1 to tries, so a tries value of zero or less runs no trial and leaves the freshly
  // reset measures empty.
  for (int trial = 1; trial <= tries; ++trial) {
    // The draw comes before Compute, and the values are recorded after it, so every value recorded
    // belongs to this trial's deviates.
    handle_->DrawRandomDeviatesOfBasicEvents(randomizer);
    probability_->Compute(t);
    if (withParameters) AddCurrentValuesOfParameters();
    if (withBasicEvents) AddCurrentProbabilitiesOfBasicEvents();
    AddCurrentTopEventProbability();
  }
  if (evaluator != nullptr) evaluator->EndRepeatedEvaluations();
}
