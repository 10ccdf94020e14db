/*
 * Traces each analysis's life under its class name and computes the top-event probability at a
 * date: the handle loads the leaves' probabilities first, then the evaluator reads them.
 */
#include "engine/quantification/VORNProbabilityAnalysis.h"

#include "engine/model/VORNEvent.h"
#include "engine/quantification/VORNHandle.h"
#include "engine/quantification/VORNTopEventEvaluator.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "VORNProbabilityAnalysis";
}  // namespace

VORNProbabilityAnalysis::VORNProbabilityAnalysis(VORNHandle* handle,
                                                 VORNTopEventEvaluator* evaluator)
    : handle_(handle), evaluator_(evaluator) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNProbabilityAnalysis::~VORNProbabilityAnalysis() {
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

VORNEvent* VORNProbabilityAnalysis::GetTopEvent() const { return handle_->GetTopEvent(); }

double VORNProbabilityAnalysis::Compute(double t) {
  missionTime_ = t;
  // Must come before the evaluator's call, which reads the leaves where this call loads them;
  // otherwise it would quantify the previous date's probabilities.
  handle_->ComputeProbabilitiesOfBasicEvents(t);
  probability_ = evaluator_ != nullptr ? evaluator_->ComputeProbability() : 0.0;
  handle_->GetTopEvent()->SetProbability(probability_);
  return probability_;
}
