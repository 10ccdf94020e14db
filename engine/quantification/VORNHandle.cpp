#include "engine/quantification/VORNHandle.h"

#include <cassert>
#include <cmath>

#include "engine/mcs/VORNMCSBasicEvent.h"
#include "engine/mcs/VORNMCSFlatSum.h"
#include "engine/mcs/VORNMCSManager.h"
#include "engine/mcs/VORNMCSSet.h"
#include "engine/mcs/VORNSystem.h"
#include "engine/model/VORNEvent.h"
#include "engine/model/VORNStochasticExpression.h"
#include "engine/model/VORNStochasticVariable.h"
#include "support/core/DRUVArray.h"
#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVListCursor.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"
#include "support/statistics/DRUVMeasure.h"

namespace {
const char* const kClassName = "VORNHandle";
}  // namespace

VORNHandle::VORNHandle(VORNEvent* topEvent, const char* name, VORNMCSSet* mcsSet)
    : topEvent_(topEvent),
      name_(DRUVRawString::Copy(name)),
      type_(MINIMAL_CUTSETS),
      mcsSet_(mcsSet),
      parameters_(new DRUVList()),
      basicEvents_(new DRUVList()) {
  DRUVMemoryManager::TraceNew(this, kClassName);
  UpdateBasicEventsAndParameters();
}

VORNHandle::VORNHandle(VORNEvent* topEvent, const char* name, VORNSystem* system)
    : topEvent_(topEvent),
      name_(DRUVRawString::Copy(name)),
      type_(SYSTEM),
      system_(system),
      parameters_(new DRUVList()),
      basicEvents_(new DRUVList()) {
  DRUVMemoryManager::TraceNew(this, kClassName);
  UpdateBasicEventsAndParameters();
}

VORNHandle::~VORNHandle() {
  _EndRepeatedSums();
  delete parameters_;
  delete basicEvents_;
  delete mcsSet_;
  delete system_;
  DRUVRawString::Delete(name_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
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
  basicEvents_->RemoveItems();
  parameters_->RemoveItems();
  if (topEvent_ == nullptr) return;
  topEvent_->CollectDescendants(VORNBaseVariable::CompareAsLeafVariable, nullptr, basicEvents_);
  DRUVArray distributions(basicEvents_->GetNumberOfItems() + 1);
  for (DRUVListCell* cell = basicEvents_->GetFirstCell(); cell != nullptr;
       cell = cell->GetNextCell()) {
    auto* event = static_cast<VORNEvent*>(cell->GetItem());
    distributions.InsertItem(event->GetProbabilityDistribution());
  }
  VORNBaseExpression::CollectDescendants(&distributions, VORNBaseVariable::CompareAsAnyVariable,
                                         nullptr, parameters_);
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

void VORNHandle::ComputeTopEventProbability(double t) {
  ComputeProbabilitiesOfBasicEvents(t);
  if (GetMCSSet() == nullptr) {
    topEvent_->SetProbability(0);
    return;
  }
  if (flatSum_ != nullptr) {
    double sum = flatSum_->Evaluate(mcsSet_->GetManager());
#ifndef NDEBUG
    // The flat copy adds the same terms in the same order as the tree walk.
    double walked = 0;
    mcsSet_->ComputeSumOfMinimalCutsetProbabilities(walked);
    assert(sum == walked || (std::isnan(sum) && std::isnan(walked)));
#endif
    mcsSet_->StoreTopEventProbability(sum);
  } else {
    mcsSet_->UpdateTopEventProbability();
  }
  topEvent_->SetProbability(mcsSet_->GetTopEventProbability());
}

void VORNHandle::_BeginRepeatedSums() {
  if (flatSum_ == nullptr && GetMCSSet() != nullptr) {
    flatSum_ = new VORNMCSFlatSum(mcsSet_->GetRootNode());
  }
}

void VORNHandle::_EndRepeatedSums() {
  delete flatSum_;
  flatSum_ = nullptr;
}

void VORNHandle::ComputeImportanceFactorsOfBasicEvents(double t) {
  ComputeProbabilitiesOfBasicEvents(t);
  if (GetMCSSet() == nullptr) {
    topEvent_->SetProbability(0);
    return;
  }
  mcsSet_->UpdateTopEventProbability();
  mcsSet_->UpdateMarginalImportanceFactors();
  topEvent_->SetProbability(mcsSet_->GetTopEventProbability());
  DRUVListCursor* cursor = basicEvents_->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    auto* event = static_cast<VORNEvent*>(cursor->GetItem());
    VORNMCSBasicEvent* record = mcsSet_->GetBasicEvent(event->GetMCSIndex());
    event->SetMarginalImportanceFactor(record != nullptr ? record->GetMarginalImportanceFactor()
                                                         : 0);
  }
  delete cursor;
}

// ---- Random deviates ----------------------------------------------------------------------

void VORNHandle::DrawRandomDeviatesOfParameters(DRUVRandomizer* randomizer) {
  for (VORNStochasticVariable* parameter : parameterArray_) {
    if (parameter->GetDefinition() != nullptr) parameter->GetDefinition()->DrawRandomDeviates(randomizer);
  }
}

void VORNHandle::DrawRandomDeviatesOfBasicEvents(DRUVRandomizer* randomizer) {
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
  ResetRandomDeviatesOfParameters();
  for (VORNEvent* event : basicEventArray_) {
    VORNStochasticExpression* distribution = event->GetProbabilityDistribution();
    if (distribution != nullptr) distribution->ResetRandomDeviates();
  }
}

// ---- Sensitivity analysis --------------------------------------------------------------------

void VORNHandle::ResetSensitivityMeasureOfTopEvent(int quantiles, int bins) {
  topEvent_->ResetMeasure(quantiles, bins);
}

void VORNHandle::ResetSensitivityMeasuresOfBasicEvents() {
  for (VORNEvent* event : basicEventArray_) event->ResetMeasure(0, 0);
}

void VORNHandle::ResetSensitivityMeasuresOfParameters() {
  for (VORNStochasticVariable* parameter : parameterArray_) parameter->ResetMeasure(0, 0);
}

void VORNHandle::AddCurrentTopEventProbabilityToItsSensitivityMeasure() {
  topEvent_->GetMeasure()->AddValue(topEvent_->GetProbability());
}

void VORNHandle::AddCurrentProbabilitiesOfBasicEventsToTheirSensitivityMeasures() {
  for (VORNEvent* event : basicEventArray_) event->GetMeasure()->AddValue(event->GetProbability());
}

void VORNHandle::AddCurrentValuesOfParametersToTheirSensitivityMeasures() {
  for (VORNStochasticVariable* parameter : parameterArray_) {
    parameter->GetMeasure()->AddValue(parameter->GetValue()->ToDouble());
  }
}

void VORNHandle::PerformSensitivityAnalysisOnTopEventProbability(double t, int tries,
                                                                 DRUVRandomizer* randomizer,
                                                                 int quantiles, int bins,
                                                                 bool withParameters,
                                                                 bool withBasicEvents) {
  if (withParameters) ResetSensitivityMeasuresOfParameters();
  if (withBasicEvents) ResetSensitivityMeasuresOfBasicEvents();
  ResetSensitivityMeasureOfTopEvent(quantiles, bins);
  _BeginRepeatedSums();
  for (int trial = 1; trial <= tries; ++trial) {
    DrawRandomDeviatesOfBasicEvents(randomizer);
    ComputeTopEventProbability(t);
    if (withParameters) AddCurrentValuesOfParametersToTheirSensitivityMeasures();
    if (withBasicEvents) AddCurrentProbabilitiesOfBasicEventsToTheirSensitivityMeasures();
    AddCurrentTopEventProbabilityToItsSensitivityMeasure();
  }
  _EndRepeatedSums();
}

// ---- Readers -------------------------------------------------------------------------------

double VORNHandle::GetTopEventProbability() const { return topEvent_->GetProbability(); }

double VORNHandle::GetProbabilityOfBasicEvent(const VORNEvent* event) const {
  return event->GetProbability();
}

double VORNHandle::GetMarginalImportanceFactorOfBasicEvent(const VORNEvent* event) const {
  return event->GetMarginalImportanceFactor();
}

int VORNHandle::GetNumberOfOccurrencesOfBasicEvent(const VORNEvent* event) const {
  if (GetMCSSet() == nullptr) return 0;
  VORNMCSBasicEvent* record = mcsSet_->GetBasicEvent(event->GetMCSIndex());
  return record != nullptr ? record->GetNumberOfOccurrences() : 0;
}

double VORNHandle::GetConditionalProbabilityOfBasicEvent(const VORNEvent* event,
                                                         bool value) const {
  double P = GetTopEventProbability();
  double p = event->GetProbability();
  double M = event->GetMarginalImportanceFactor();
  return value ? P - p * M + M : P - p * M;
}

double VORNHandle::GetCriticalImportanceFactorOfBasicEvent(const VORNEvent* event) const {
  double P = GetTopEventProbability();
  if (P == 0) return 0;
  return event->GetProbability() * event->GetMarginalImportanceFactor() / P;
}

double VORNHandle::GetDiagnosisImportanceFactorOfBasicEvent(const VORNEvent* event) const {
  double P = GetTopEventProbability();
  if (P == 0) return 0;
  return event->GetProbability() * GetConditionalProbabilityOfBasicEvent(event, true) / P;
}

double VORNHandle::GetRiskAchievementWorthOfBasicEvent(const VORNEvent* event) const {
  double P = GetTopEventProbability();
  if (P == 0) return 0;
  return GetConditionalProbabilityOfBasicEvent(event, true) / P;
}

double VORNHandle::GetRiskReductionWorthOfBasicEvent(const VORNEvent* event) const {
  double conditional = GetConditionalProbabilityOfBasicEvent(event, false);
  if (conditional == 0) return 0;
  return GetTopEventProbability() / conditional;
}

// The share of the top-event probability lost when the event cannot occur.
double VORNHandle::GetFusselVeselyImportanceFactorOfBasicEvent(const VORNEvent* event) const {
  double P = GetTopEventProbability();
  if (P == 0) return 0;
  return (P - GetConditionalProbabilityOfBasicEvent(event, false)) / P;
}
