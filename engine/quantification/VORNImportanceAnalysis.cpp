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
// they are read from the set's basic-event table, which the rare-event
// evaluator has just rebuilt over the current tree.
void VORNImportanceAnalysis::Compute(double t) {
  missionTime_ = t;
  handle_->ComputeProbabilitiesOfBasicEvents(t);
  const std::vector<VORNEvent*>& events = handle_->GetBasicEventArray();
  rows_.clear();
  rows_.reserve(events.size());
  rowOfEvent_.clear();
  VORNMCSSet* set = handle_->GetMCSSet();
  if (evaluator_ == nullptr || set == nullptr) {
    probability_ = 0;
  } else {
    probability_ = evaluator_->ComputeProbabilityAndMarginalImportanceFactors(factors_);
    set->CreateBasicEventTable();
  }
  handle_->GetTopEvent()->SetProbability(probability_);
  for (VORNEvent* event : events) {
    Row row = {event, event->GetProbability(), 0, 0};
    if (evaluator_ != nullptr && set != nullptr) {
      int index = event->GetMCSIndex();
      if (index >= 0 && static_cast<size_t>(index) < factors_.size()) {
        row.m = factors_[static_cast<size_t>(index)];
      }
      VORNMCSBasicEvent* record = set->GetBasicEvent(index);
      if (record != nullptr) row.occurrences = record->GetNumberOfOccurrences();
      event->SetMarginalImportanceFactor(row.m);
    }
    rowOfEvent_.emplace(event, static_cast<int>(rows_.size()));
    rows_.push_back(row);
  }
}

int VORNImportanceAnalysis::FindBasicEvent(const VORNEvent* event) const {
  auto found = rowOfEvent_.find(event);
  return found != rowOfEvent_.end() ? found->second : -1;
}

double VORNImportanceAnalysis::GetConditionalProbabilityOfBasicEvent(int i, bool value) const {
  const Row& row = rows_[static_cast<size_t>(i)];
  return ComputeConditionalProbability(probability_, row.p, row.m, value);
}

double VORNImportanceAnalysis::GetCriticalImportanceFactorOfBasicEvent(int i) const {
  const Row& row = rows_[static_cast<size_t>(i)];
  return ComputeCriticalImportanceFactor(probability_, row.p, row.m);
}

double VORNImportanceAnalysis::GetDiagnosisImportanceFactorOfBasicEvent(int i) const {
  const Row& row = rows_[static_cast<size_t>(i)];
  return ComputeDiagnosisImportanceFactor(probability_, row.p, row.m);
}

double VORNImportanceAnalysis::GetRiskAchievementWorthOfBasicEvent(int i) const {
  const Row& row = rows_[static_cast<size_t>(i)];
  return ComputeRiskAchievementWorth(probability_, row.p, row.m);
}

double VORNImportanceAnalysis::GetRiskReductionWorthOfBasicEvent(int i) const {
  const Row& row = rows_[static_cast<size_t>(i)];
  return ComputeRiskReductionWorth(probability_, row.p, row.m);
}

double VORNImportanceAnalysis::GetFussellVeselyImportanceFactorOfBasicEvent(int i) const {
  const Row& row = rows_[static_cast<size_t>(i)];
  return ComputeFussellVeselyImportanceFactor(probability_, row.p, row.m);
}

// ---- The factors ---------------------------------------------------------------------------

// The top-event probability is linear in each event's probability, the
// others fixed: P = Pr|0 + p * (Pr|1 - Pr|0) and M = Pr|1 - Pr|0, so both
// conditionals follow from P, p and M.
double VORNImportanceAnalysis::ComputeConditionalProbability(double P, double p, double M,
                                                             bool value) {
  return value ? P - p * M + M : P - p * M;
}

double VORNImportanceAnalysis::ComputeCriticalImportanceFactor(double P, double p, double M) {
  if (P == 0) return 0;
  return p * M / P;
}

double VORNImportanceAnalysis::ComputeDiagnosisImportanceFactor(double P, double p, double M) {
  if (P == 0) return 0;
  return p * ComputeConditionalProbability(P, p, M, true) / P;
}

double VORNImportanceAnalysis::ComputeRiskAchievementWorth(double P, double p, double M) {
  if (P == 0) return 0;
  return ComputeConditionalProbability(P, p, M, true) / P;
}

double VORNImportanceAnalysis::ComputeRiskReductionWorth(double P, double p, double M) {
  double conditional = ComputeConditionalProbability(P, p, M, false);
  if (conditional == 0) return 0;
  return P / conditional;
}

// The share of the top-event probability lost when the event cannot occur.
double VORNImportanceAnalysis::ComputeFussellVeselyImportanceFactor(double P, double p,
                                                                   double M) {
  if (P == 0) return 0;
  return (P - ComputeConditionalProbability(P, p, M, false)) / P;
}
