/*
 * Computes importance figures for a handle's basic events at a mission time. Compute loads the
 * events' probabilities through the handle and asks the evaluator for the top-event probability,
 * the marginal factors and the conditional probabilities. It then keeps one row per basic event
 * (p, M, occurrences, Pr|1, Pr|0) and a map from each event to its row. The indexed readers
 * combine a row with the stored top-event probability. The static forms derive the same factors
 * from P, p and M alone, and Compute must run before any reader.
 */
#include "engine/quantification/VORNImportanceAnalysis.h"

#include "engine/mcs/VORNMCSBasicEvent.h"
#include "engine/mcs/VORNMCSSet.h"
#include "engine/model/VORNEvent.h"
#include "engine/quantification/VORNHandle.h"
#include "engine/quantification/VORNTopEventEvaluator.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "VORNImportanceAnalysis";
}  // namespace

VORNImportanceAnalysis::VORNImportanceAnalysis(VORNHandle* handle,
                                               VORNTopEventEvaluator* evaluator)
    : handle_(handle), evaluator_(evaluator) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNImportanceAnalysis::~VORNImportanceAnalysis() {
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

VORNEvent* VORNImportanceAnalysis::GetTopEvent() const { return handle_->GetTopEvent(); }

// The numbers of occurrences belong to the cutsets, whatever the method:
// they are read from the set's basic-event table, which the evaluator has
// just rebuilt over the current tree; a handle without cutsets (the exact
// method's system handle) counts none. The factors are found at the
// evaluator's leaf index of each event. The conditional probabilities are
// the evaluator's where it gives them, else those of a probability linear
// in the event's (an event of no cutset, M = 0, reads P in both).
void VORNImportanceAnalysis::Compute(double t) {
  missionTime_ = t;
  // The probabilities come first because the evaluator reads the values this call loads.
  handle_->ComputeProbabilitiesOfBasicEvents(t);
  const std::vector<VORNEvent*>& events = handle_->GetBasicEventArray();
  // Rows and map are rebuilt on every call, so a row index from FindBasicEvent holds only until
  // the next Compute.
  rows_.clear();
  rows_.reserve(events.size());
  rowOfEvent_.clear();
  VORNMCSSet* set = handle_->GetMCSSet();
  bool evaluated = evaluator_ != nullptr;
  if (evaluated) {
    probability_ =
        evaluator_->ComputeProbabilityAndConditionalProbabilities(factors_, ifTrue_, ifFalse_);
    if (set != nullptr) set->CreateBasicEventTable();
  } else {
    probability_ = 0;
  }
  // The top event is written even without an evaluator, so its readers then see 0.
  handle_->GetTopEvent()->SetProbability(probability_);
  for (VORNEvent* event : events) {
    Row row = {event, event->GetProbability(), 0, 0, 0, 0};
    // Without an evaluator the index is -1, so M stays 0 and both conditional probabilities come
    // from the linear derivation below.
    int index = evaluated ? evaluator_->GetLeafIndex(event) : -1;
    if (evaluated) {
      // An index outside the evaluator's factors leaves M at 0, like an event of no cutset.
      if (index >= 0 && static_cast<size_t>(index) < factors_.size()) {
        row.m = factors_[static_cast<size_t>(index)];
      }
      if (set != nullptr) {
        // A missing record for the event's MCS index leaves its occurrences at 0.
        VORNMCSBasicEvent* record = set->GetBasicEvent(event->GetMCSIndex());
        if (record != nullptr) row.occurrences = record->GetNumberOfOccurrences();
      }
      // Only an evaluated computation overwrites the event's stored factor; otherwise it keeps its
      // earlier one.
      event->SetMarginalImportanceFactor(row.m);
    }
    if (index >= 0 && static_cast<size_t>(index) < ifTrue_.size() &&
        static_cast<size_t>(index) < ifFalse_.size()) {
      row.ifTrue = ifTrue_[static_cast<size_t>(index)];
      row.ifFalse = ifFalse_[static_cast<size_t>(index)];
    } else {
      row.ifTrue = ComputeConditionalProbability(probability_, row.p, row.m, true);
      row.ifFalse = ComputeConditionalProbability(probability_, row.p, row.m, false);
    }
    // emplace keeps the first row if an event appears twice in the array.
    rowOfEvent_.emplace(event, static_cast<int>(rows_.size()));
    rows_.push_back(row);
  }
}

int VORNImportanceAnalysis::FindBasicEvent(const VORNEvent* event) const {
  auto found = rowOfEvent_.find(event);
  // -1 tells the handle's readers to fall back on the event's stored figures.
  return found != rowOfEvent_.end() ? found->second : -1;
}

double VORNImportanceAnalysis::GetConditionalProbabilityOfBasicEvent(int i, bool value) const {
  // i must be a row index from FindBasicEvent since the last Compute.
  const Row& row = rows_[static_cast<size_t>(i)];
  return value ? row.ifTrue : row.ifFalse;
}

double VORNImportanceAnalysis::GetCriticalImportanceFactorOfBasicEvent(int i) const {
  const Row& row = rows_[static_cast<size_t>(i)];
  return ComputeCriticalImportanceFactor(probability_, row.p, row.m);
}

double VORNImportanceAnalysis::GetDiagnosisImportanceFactorOfBasicEvent(int i) const {
  const Row& row = rows_[static_cast<size_t>(i)];
  return DiagnosisImportanceFactor(probability_, row.p, row.ifTrue);
}

double VORNImportanceAnalysis::GetRiskAchievementWorthOfBasicEvent(int i) const {
  return RiskAchievementWorth(probability_, rows_[static_cast<size_t>(i)].ifTrue);
}

double VORNImportanceAnalysis::GetRiskReductionWorthOfBasicEvent(int i) const {
  return RiskReductionWorth(probability_, rows_[static_cast<size_t>(i)].ifFalse);
}

double VORNImportanceAnalysis::GetFussellVeselyImportanceFactorOfBasicEvent(int i) const {
  return FussellVeselyImportanceFactor(probability_, rows_[static_cast<size_t>(i)].ifFalse);
}

// ---- The factors ---------------------------------------------------------------------------

double VORNImportanceAnalysis::ComputeConditionalProbability(double P, double p, double M,
                                                             bool value) {
  // Delegates to the evaluator's derivation, so these static forms match Compute's fallback.
  return VORNTopEventEvaluator::DeriveConditionalProbability(P, p, M, value);
}

double VORNImportanceAnalysis::ComputeCriticalImportanceFactor(double P, double p, double M) {
  // A zero top-event probability gives 0 instead of dividing by zero. Example: P = 0.01, p =
  // 0.001, M = 0.5 gives 0.05.
  if (P == 0) return 0;
  return p * M / P;
}

double VORNImportanceAnalysis::ComputeDiagnosisImportanceFactor(double P, double p, double M) {
  return DiagnosisImportanceFactor(P, p, ComputeConditionalProbability(P, p, M, true));
}

double VORNImportanceAnalysis::ComputeRiskAchievementWorth(double P, double p, double M) {
  return RiskAchievementWorth(P, ComputeConditionalProbability(P, p, M, true));
}

double VORNImportanceAnalysis::ComputeRiskReductionWorth(double P, double p, double M) {
  return RiskReductionWorth(P, ComputeConditionalProbability(P, p, M, false));
}

double VORNImportanceAnalysis::ComputeFussellVeselyImportanceFactor(double P, double p,
                                                                   double M) {
  return FussellVeselyImportanceFactor(P, ComputeConditionalProbability(P, p, M, false));
}

double VORNImportanceAnalysis::DiagnosisImportanceFactor(double P, double p, double ifTrue) {
  if (P == 0) return 0;
  return p * ifTrue / P;
}

double VORNImportanceAnalysis::RiskAchievementWorth(double P, double ifTrue) {
  if (P == 0) return 0;
  // Example: Pr|1 = 0.2 and P = 0.01 give a worth of 20.
  return ifTrue / P;
}

double VORNImportanceAnalysis::RiskReductionWorth(double P, double ifFalse) {
  // Returns 0 when Pr|0 is 0, which happens when the event's absence makes the top event
  // impossible. Example: P = 0.01, Pr|0 = 0.004 gives 2.5.
  if (ifFalse == 0) return 0;
  return P / ifFalse;
}

// The share of the top-event probability lost when the event cannot occur.
double VORNImportanceAnalysis::FussellVeselyImportanceFactor(double P, double ifFalse) {
  if (P == 0) return 0;
  // Example: P = 0.01 and Pr|0 = 0.004 give (0.01 - 0.004) / 0.01 = 0.6.
  return (P - ifFalse) / P;
}
