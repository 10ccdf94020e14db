/*
 * Holds one top event's quantification under a name, built either on a minimal-cutset set or on a
 * system, which the handle owns and deletes. It collects the basic events under the top event and
 * the parameters of their distributions into lists and vectors, and gives one evaluator to its
 * probability, importance and curve analyses; UseProbabilityMethod swaps that evaluator among
 * rare-event, MCUB and exact, making the last two at their first use. Basic-event work runs
 * parameters first, then each event, mirroring probabilities into the set's manager. The
 * importance readers prefer the analysis' own row for an event and otherwise derive from the
 * figures stored on the event.
 */
#include "engine/quantification/VORNHandle.h"

#include <cassert>
#include <cmath>
#include <iterator>

#include "engine/mcs/VORNMCSBasicEvent.h"
#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSSet.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNStochasticExpression.h"
#include "engine/model/VORNStochasticVariable.h"
#include "engine/quantification/VORNExactEvaluator.h"
#include "engine/quantification/VORNImportanceAnalysis.h"
#include "engine/quantification/VORNMCUBEvaluator.h"
#include "engine/quantification/VORNProbabilityAnalysis.h"
#include "engine/quantification/VORNRareEventEvaluator.h"
#include "engine/quantification/VORNUncertaintyAnalysis.h"
#include "support/core/DRUVArray.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVListCursor.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {
const char* const kClassName = "VORNHandle";
}  // namespace

// The set becomes the handle's and is deleted with it; the name is copied, so the caller's string
// may go.
VORNHandle::VORNHandle(VORNEvent* topEvent, const char* name, VORNMCSSet* mcsSet)
    : topEvent_(topEvent),
      name_(DRUVRawString::Copy(name)),
      type_(MINIMAL_CUTSETS),
      mcsSet_(mcsSet),
      parameters_(new DRUVList()),
      basicEvents_(new DRUVList()) {
  DRUVMemoryManager::TraceNew(this, kClassName);
  // The lists are filled before the analyses are made.
  UpdateBasicEventsAndParameters();
  _CreateAnalyses();
}

// The system becomes the handle's; the exact evaluator made later keeps pointers to it and to
// name_.
VORNHandle::VORNHandle(VORNEvent* topEvent, const char* name, VORNSystem* system)
    : topEvent_(topEvent),
      name_(DRUVRawString::Copy(name)),
      type_(SYSTEM),
      system_(system),
      parameters_(new DRUVList()),
      basicEvents_(new DRUVList()) {
  DRUVMemoryManager::TraceNew(this, kClassName);
  UpdateBasicEventsAndParameters();
  _CreateAnalyses();
}

VORNHandle::~VORNHandle() {
  // The analyses go first, the uncertainty one before the probability analysis it was given, then
  // the evaluators, then the set or system they were built on, and the name copy the exact
  // evaluator points to last.
  delete curves_;
  delete uncertainty_;
  delete importance_;
  delete probability_;
  delete exact_;
  delete mcub_;
  delete rareEvent_;
  delete parameters_;
  delete basicEvents_;
  delete mcsSet_;
  delete system_;
  DRUVRawString::Delete(name_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

// A minimal-cutset handle without set, like a system handle, has no
// evaluator: its analyses quantify to 0.
void VORNHandle::_CreateAnalyses() {
  // Without a set, rareEvent_ stays null and so does the evaluator every analysis gets.
  if (GetMCSSet() != nullptr) rareEvent_ = new VORNRareEventEvaluator(mcsSet_);
  evaluator_ = rareEvent_;
  probability_ = new VORNProbabilityAnalysis(this, evaluator_);
  importance_ = new VORNImportanceAnalysis(this, evaluator_);
  // The uncertainty analysis works through probability_, not an evaluator, which is why
  // UseEvaluator leaves it alone.
  uncertainty_ = new VORNUncertaintyAnalysis(this, probability_);
  curves_ = new VORNCurveAnalysis(this, evaluator_, probability_);
}

// The uncertainty analysis samples through the probability analysis.
void VORNHandle::UseEvaluator(VORNTopEventEvaluator* evaluator) {
  // Null falls back to the rare-event evaluator, which is itself null on a handle without set.
  evaluator_ = evaluator != nullptr ? evaluator : rareEvent_;
  probability_->SetEvaluator(evaluator_);
  importance_->SetEvaluator(evaluator_);
  curves_->SetEvaluator(evaluator_);
}

int VORNHandle::FindProbabilityMethod(const char* name) {
  // The list ends with a null name; the result is the index of the first equal name, or -1 when
  // none matches.
  for (int i = 0; PROBABILITY_METHOD_NAMES[i] != nullptr; ++i) {
    if (DRUVRawString::IsEqual(name, PROBABILITY_METHOD_NAMES[i])) return i;
  }
  return -1;
}

// Each method has its name, and only its name ends the list.
static_assert(std::size(VORNHandle::PROBABILITY_METHOD_NAMES) == VORNHandle::EXACT + 2,
              "one name per probability method");

void VORNHandle::UseProbabilityMethod(ProbabilityMethod method) {
  switch (method) {
    case RARE_EVENT:
      UseEvaluator(nullptr);
      return;
    case MCUB:
      // Made once, only with a set; without one mcub_ stays null and the handle falls back to the
      // rare-event evaluator.
      if (mcub_ == nullptr && GetMCSSet() != nullptr) mcub_ = new VORNMCUBEvaluator(mcsSet_);
      UseEvaluator(mcub_);
      return;
    case EXACT:
      // The exact evaluator is made at the first request, on the handle's system and its own name
      // copy; it builds no diagram here.
      if (exact_ == nullptr && GetSystem() != nullptr) {
        exact_ = new VORNExactEvaluator(system_, name_);
      }
      // Without a system the evaluator in use is left as it was.
      if (exact_ != nullptr) UseEvaluator(exact_);
      return;
  }
  // Reached only for a value outside the three methods.
  assert(false && "a method without evaluator");
}

void VORNHandle::Delete(void* item) { delete static_cast<VORNHandle*>(item); }

void VORNHandle::KeepSystem(VORNEvent* event, const char* name, VORNSystem* system) {
  event->NewHandle(name, system);
}

void VORNHandle::KeepMCSSet(VORNEvent* event, const char* name, VORNMCSSet* set) {
  event->NewHandle(name, set);
}

DRUVListCursor* VORNHandle::NewCursorOnParameters() const { return parameters_->NewCursor(); }

DRUVListCursor* VORNHandle::NewCursorOnBasicEvents() const { return basicEvents_->NewCursor(); }

// The walks from the distributions share their marks, so a parameter used
// by several events is listed once, at its first reference; the marks are
// cleared once at the end.
void VORNHandle::UpdateBasicEventsAndParameters() {
  // Both lists are emptied first so a second call does not list anything twice; with no top event
  // they stay empty.
  basicEvents_->RemoveItems();
  parameters_->RemoveItems();
  if (topEvent_ == nullptr) return;
  // The basic events are the leaf variables found below the top event.
  topEvent_->CollectDescendants(VORNBaseVariable::CompareAsLeafVariable, nullptr, basicEvents_);
  DRUVArray distributions(basicEvents_->GetNumberOfItems() + 1);
  for (DRUVListCell* cell = basicEvents_->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    auto* event = static_cast<VORNEvent*>(cell->GetItem());
    // Each event's distribution goes into one array so that the parameters come from a single walk
    // over all of them.
    distributions.InsertItem(event->GetProbabilityDistribution());
  }
  VORNBaseExpression::CollectDescendants(&distributions, VORNBaseVariable::CompareAsAnyVariable,
                                         nullptr, parameters_);
  // The vectors are rebuilt from the lists in the same order; the quantification loops below use
  // them.
  parameterArray_.clear();
  basicEventArray_.clear();
  for (DRUVListCell* cell = parameters_->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    parameterArray_.push_back(static_cast<VORNStochasticVariable*>(cell->GetItem()));
  }
  for (DRUVListCell* cell = basicEvents_->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    basicEventArray_.push_back(static_cast<VORNEvent*>(cell->GetItem()));
  }
}

int VORNHandle::CompareName(const char* name) const { return DRUVRawString::Compare(name_, name); }

int VORNHandle::CompareNames(const VORNHandle* other) const {
  return DRUVRawString::Compare(name_, other->name_);
}

int VORNHandle::CompareName(void* item, void* name) {
  return static_cast<VORNHandle*>(item)->CompareName(static_cast<const char*>(name));
}

int VORNHandle::CompareNames(void* a, void* b) {
  return static_cast<VORNHandle*>(a)->CompareNames(static_cast<VORNHandle*>(b));
}

int VORNHandle::CompareType(void* item, void* type) {
  return static_cast<VORNHandle*>(item)->CompareType(*static_cast<int*>(type));
}

int VORNHandle::CompareTypes(void* a, void* b) {
  return static_cast<VORNHandle*>(a)->CompareTypes(static_cast<VORNHandle*>(b));
}

// ---- Quantification ----------------------------------------------------------------------

void VORNHandle::ComputeValuesOfParameters(double t) {
  for (VORNStochasticVariable* parameter : parameterArray_) parameter->ComputeValue(t);
}

void VORNHandle::ComputeProbabilitiesOfBasicEvents(double t) {
  // Parameters are valued first because the distributions read them. An event without distribution
  // gets 1. With a set, an event at MCS index 3 and p = 0.01 also sets index 3 of the manager to
  // 0.01; index 0 means no entry there and only the event keeps p.
  ComputeValuesOfParameters(t);
  VORNMCSManager* manager = GetMCSSet() != nullptr ? mcsSet_->GetManager() : nullptr;
  for (VORNEvent* event : basicEventArray_) {
    VORNStochasticExpression* distribution = event->GetProbabilityDistribution();
    double p = distribution != nullptr ? distribution->ComputeValueAsProbability(t, false) : 1.0;
    event->SetProbability(p);
    if (manager != nullptr && event->GetMCSIndex() != 0) {
      manager->SetProbability(event->GetMCSIndex(), p);
    }
  }
}

void VORNHandle::ComputeTopEventProbability(double t) { probability_->Compute(t); }

void VORNHandle::ComputeImportanceFactorsOfBasicEvents(double t) { importance_->Compute(t); }

// ---- Random deviates ----------------------------------------------------------------------

void VORNHandle::DrawRandomDeviatesOfParameters(DRUVRandomizer* randomizer) {
  for (VORNStochasticVariable* parameter : parameterArray_) {
    // A parameter without definition has nothing to draw and is skipped.
    if (parameter->GetDefinition() != nullptr) parameter->GetDefinition()->DrawRandomDeviates(randomizer);
  }
}

void VORNHandle::DrawRandomDeviatesOfBasicEvents(DRUVRandomizer* randomizer) {
  // Parameters draw before the events' distributions, in the same order as the valuation.
  DrawRandomDeviatesOfParameters(randomizer);
  for (VORNEvent* event : basicEventArray_) {
    VORNStochasticExpression* distribution = event->GetProbabilityDistribution();
    if (distribution != nullptr) distribution->DrawRandomDeviates(randomizer);
  }
}

void VORNHandle::ResetRandomDeviatesOfParameters() {
  for (VORNStochasticVariable* parameter : parameterArray_) {
    if (parameter->GetDefinition() != nullptr) parameter->GetDefinition()->ResetRandomDeviates();
  }
}

void VORNHandle::ResetRandomDeviatesOfBasicEvents() {
  // Resets follow the same order as the draws.
  ResetRandomDeviatesOfParameters();
  for (VORNEvent* event : basicEventArray_) {
    VORNStochasticExpression* distribution = event->GetProbabilityDistribution();
    if (distribution != nullptr) distribution->ResetRandomDeviates();
  }
}

// ---- Sensitivity analysis --------------------------------------------------------------------

void VORNHandle::ResetSensitivityMeasureOfTopEvent(int quantiles, int bins) {
  // The sensitivity calls below all go to the uncertainty analysis.
  uncertainty_->ResetTopEventMeasure(quantiles, bins);
}

void VORNHandle::ResetSensitivityMeasuresOfBasicEvents() {
  uncertainty_->ResetBasicEventMeasures();
}

void VORNHandle::ResetSensitivityMeasuresOfParameters() { uncertainty_->ResetParameterMeasures(); }

void VORNHandle::AddCurrentTopEventProbabilityToItsSensitivityMeasure() {
  uncertainty_->AddCurrentTopEventProbability();
}

void VORNHandle::AddCurrentProbabilitiesOfBasicEventsToTheirSensitivityMeasures() {
  uncertainty_->AddCurrentProbabilitiesOfBasicEvents();
}

void VORNHandle::AddCurrentValuesOfParametersToTheirSensitivityMeasures() {
  uncertainty_->AddCurrentValuesOfParameters();
}

void VORNHandle::PerformSensitivityAnalysisOnTopEventProbability(double t, int tries,
                                                                 DRUVRandomizer* randomizer,
                                                                 int quantiles, int bins,
                                                                 bool withParameters,
                                                                 bool withBasicEvents) {
  uncertainty_->Perform(t, tries, randomizer, quantiles, bins, withParameters, withBasicEvents);
}

// ---- Failure intensity and curves ------------------------------------------------------------

void VORNHandle::ComputeProbabilitiesAndUnconditionalFailureIntensitiesOfBasicEvents(double t) {
  // Same order as ComputeProbabilitiesOfBasicEvents, but each event computes its probability and
  // failure intensity itself; only the probability is copied to the manager.
  ComputeValuesOfParameters(t);
  VORNMCSManager* manager = GetMCSSet() != nullptr ? mcsSet_->GetManager() : nullptr;
  for (VORNEvent* event : basicEventArray_) {
    event->ComputeProbabilityAndUnconditionalFailureIntensityOfBasicEvent(t);
    if (manager != nullptr && event->GetMCSIndex() != 0) {
      manager->SetProbability(event->GetMCSIndex(), event->GetProbability());
    }
  }
}

void VORNHandle::ComputeTopEventUnconditionalFailureIntensity(double t) {
  // The failure-intensity and curve calls below all go to the curve analysis.
  curves_->ComputeFailureIntensity(t);
}

double VORNHandle::GetTopEventUnconditionalFailureIntensity() const {
  return curves_->GetTopEventUnconditionalFailureIntensity();
}

void VORNHandle::ComputePointOfTopEventProbability(double t, DRUVCurve* curve) {
  curves_->ComputePointOfTopEventProbability(t, curve);
}

void VORNHandle::ComputeSingularPointsOfTopEventProbability(int& error, double first, double last,
                                                            DRUVCurve* curve) {
  curves_->ComputeSingularPointsOfTopEventProbability(error, first, last, curve);
}

void VORNHandle::SmoothCurveOfTopEventProbability(int& error, double ratio, DRUVCurve* curve) {
  curves_->SmoothCurveOfTopEventProbability(error, ratio, curve);
}

void VORNHandle::ComputeCurveOfTopEventProbability(int& error, double first, double last,
                                                   double step, bool addSingularPoints,
                                                   bool smooth, double ratio, DRUVCurve* curve) {
  curves_->ComputeCurveOfTopEventProbability(error, first, last, step, addSingularPoints, smooth,
                                             ratio, curve);
}

void VORNHandle::ComputePointOfTopEventFailureIntensity(double t,
                                                        VORNFailureIntensityCurve* curve) {
  curves_->ComputePointOfTopEventFailureIntensity(t, curve);
}

void VORNHandle::ComputeSingularPointsOfTopEventFailureIntensity(
    int& error, double last, VORNFailureIntensityCurve* curve) {
  curves_->ComputeSingularPointsOfTopEventFailureIntensity(error, last, curve);
}

void VORNHandle::SmoothCurveOfTopEventFailureIntensity(int& error, double ratio,
                                                       VORNFailureIntensityCurve* curve) {
  curves_->SmoothCurveOfTopEventFailureIntensity(error, ratio, curve);
}

void VORNHandle::ComputeCurveOfTopEventFailureIntensity(int& error, double last, double step,
                                                        bool addSingularPoints, bool smooth,
                                                        double ratio,
                                                        VORNFailureIntensityCurve* curve) {
  curves_->ComputeCurveOfTopEventFailureIntensity(error, last, step, addSingularPoints, smooth,
                                                  ratio, curve);
}

// ---- Readers -------------------------------------------------------------------------------

double VORNHandle::GetTopEventProbability() const { return topEvent_->GetProbability(); }

double VORNHandle::GetProbabilityOfBasicEvent(const VORNEvent* event) const {
  return event->GetProbability();
}

// An event the importance analysis does not list is read from what is
// stored on it, against the analysis' top-event probability.
namespace {

// P is the analysis' top-event probability, p the event's probability, M its marginal importance
// factor.
struct Figures {
  double P;
  double p;
  double M;
};

// A row from the analysis gives its stored p and M; otherwise the event's own stored figures are
// used, with the analysis' P in both cases.
Figures FiguresOf(const VORNImportanceAnalysis* importance, const VORNEvent* event, int row) {
  if (row >= 0) {
    return {importance->GetTopEventProbability(), importance->GetProbabilityOfBasicEvent(row),
            importance->GetMarginalImportanceFactorOfBasicEvent(row)};
  }
  return {importance->GetTopEventProbability(), event->GetProbability(),
          event->GetMarginalImportanceFactor()};
}

}  // namespace

double VORNHandle::GetMarginalImportanceFactorOfBasicEvent(const VORNEvent* event) const {
  // The factor is M as FiguresOf picks it, from the row or from the event.
  return FiguresOf(importance_, event, importance_->FindBasicEvent(event)).M;
}

int VORNHandle::GetNumberOfOccurrencesOfBasicEvent(const VORNEvent* event) const {
  // An event the analysis does not list is counted from the set's record at its MCS index; without
  // set or record the count is 0.
  int row = importance_->FindBasicEvent(event);
  if (row >= 0) return importance_->GetNumberOfOccurrencesOfBasicEvent(row);
  if (GetMCSSet() == nullptr) return 0;
  VORNMCSBasicEvent* record = mcsSet_->GetBasicEvent(event->GetMCSIndex());
  return record != nullptr ? record->GetNumberOfOccurrences() : 0;
}

// A listed event's factors are the analysis' own, from its conditional
// probabilities; an unlisted one's follow from its stored figures.
double VORNHandle::GetConditionalProbabilityOfBasicEvent(const VORNEvent* event,
                                                         bool value) const {
  // A listed event reads the analysis' value; an unlisted one gets it from P, p and M.
  int row = importance_->FindBasicEvent(event);
  if (row >= 0) return importance_->GetConditionalProbabilityOfBasicEvent(row, value);
  Figures f = FiguresOf(importance_, event, row);
  return VORNImportanceAnalysis::ComputeConditionalProbability(f.P, f.p, f.M, value);
}

double VORNHandle::GetCriticalImportanceFactorOfBasicEvent(const VORNEvent* event) const {
  // Unlike the other factors, this one is always computed from P, p and M, listed event or not.
  Figures f = FiguresOf(importance_, event, importance_->FindBasicEvent(event));
  return VORNImportanceAnalysis::ComputeCriticalImportanceFactor(f.P, f.p, f.M);
}

double VORNHandle::GetDiagnosisImportanceFactorOfBasicEvent(const VORNEvent* event) const {
  int row = importance_->FindBasicEvent(event);
  // A listed event reads the analysis' figure, otherwise the formula on the stored figures.
  if (row >= 0) return importance_->GetDiagnosisImportanceFactorOfBasicEvent(row);
  Figures f = FiguresOf(importance_, event, row);
  return VORNImportanceAnalysis::ComputeDiagnosisImportanceFactor(f.P, f.p, f.M);
}

double VORNHandle::GetRiskAchievementWorthOfBasicEvent(const VORNEvent* event) const {
  int row = importance_->FindBasicEvent(event);
  // Same rule: the analysis' row first, else the formula.
  if (row >= 0) return importance_->GetRiskAchievementWorthOfBasicEvent(row);
  Figures f = FiguresOf(importance_, event, row);
  return VORNImportanceAnalysis::ComputeRiskAchievementWorth(f.P, f.p, f.M);
}

double VORNHandle::GetRiskReductionWorthOfBasicEvent(const VORNEvent* event) const {
  int row = importance_->FindBasicEvent(event);
  // Same rule: the analysis' row first, else the formula.
  if (row >= 0) return importance_->GetRiskReductionWorthOfBasicEvent(row);
  Figures f = FiguresOf(importance_, event, row);
  return VORNImportanceAnalysis::ComputeRiskReductionWorth(f.P, f.p, f.M);
}

double VORNHandle::GetFusselVeselyImportanceFactorOfBasicEvent(const VORNEvent* event) const {
  int row = importance_->FindBasicEvent(event);
  // Same rule: the analysis' row first, else the formula.
  if (row >= 0) return importance_->GetFussellVeselyImportanceFactorOfBasicEvent(row);
  Figures f = FiguresOf(importance_, event, row);
  return VORNImportanceAnalysis::ComputeFussellVeselyImportanceFactor(f.P, f.p, f.M);
}
