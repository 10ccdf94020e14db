#include "engine/interpreter/VORNOptionCenter.h"

#include "engine/interpreter/VORNInterpreter.h"
#include "support/core/DRUVAttributeList.h"
#include "support/core/DRUVConstant.h"
#include "support/core/DRUVCursor.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

const char* VORNOptionCenter::INPUT_FILE = "input";
const char* VORNOptionCenter::CHECK_EVENT_REDEFINITION = VORNSettings::CHECK_EVENT_REDEFINITION;
const char* VORNOptionCenter::CHECK_PARAMETER_REDEFINITION =
    VORNSettings::CHECK_PARAMETER_REDEFINITION;
const char* VORNOptionCenter::CHECK_CCF_GROUP_REDEFINITION =
    VORNSettings::CHECK_CCF_GROUP_REDEFINITION;
const char* VORNOptionCenter::MISSION_TIME = "mission-time";
const char* VORNOptionCenter::TOP_EVENT = "top-event";
const char* VORNOptionCenter::SYSTEM_HANDLE = "system-handle";
const char* VORNOptionCenter::HANDLE = "handle";
const char* VORNOptionCenter::MINIMUM_PROBABILITY = "minimum-probability";
const char* VORNOptionCenter::MINIMUM_CONTRIBUTION = "minimum-contribution";
const char* VORNOptionCenter::MAXIMUM_ORDER = "maximum-order";
const char* VORNOptionCenter::OUTPUT_FORMAT = "format";
const char* VORNOptionCenter::OUTPUT_FILE = "output";
const char* VORNOptionCenter::OUTPUT_MODE = "mode";
const char* VORNOptionCenter::PRINT_MINIMAL_CUTSET_RANK = "print-minimal-cutset-rank";
const char* VORNOptionCenter::PRINT_MINIMAL_CUTSET_ORDER = "print-minimal-cutset-order";
const char* VORNOptionCenter::PRINT_MINIMAL_CUTSET_PROBABILITY = "print-minimal-cutset-probability";
const char* VORNOptionCenter::PRINT_MINIMAL_CUTSET_CONTRIBUTION =
    "print-minimal-cutset-contribution";
const char* VORNOptionCenter::PRINT_NUMBER_OF_OCCURRENCES_IN_MINIMAL_CUTSETS =
    "print-number-of-occurrences";
const char* VORNOptionCenter::PRINT_PROBABILITY = "print-probability";
const char* VORNOptionCenter::PRINT_CONDITIONAL_PROBABILITY_1 = "print-conditional-probability-1";
const char* VORNOptionCenter::PRINT_CONDITIONAL_PROBABILITY_0 = "print-conditional-probability-0";
const char* VORNOptionCenter::PRINT_MARGINAL_IMPORTANCE_FACTOR = "print-marginal-importance-factor";
const char* VORNOptionCenter::PRINT_CRITICAL_IMPORTANCE_FACTOR = "print-critical-importance-factor";
const char* VORNOptionCenter::PRINT_DIAGNOSIS_IMPORTANCE_FACTOR =
    "print-diagnosis-importance-factor";
const char* VORNOptionCenter::PRINT_RISK_ACHIEVEMENT_WORTH = "print-risk-achievement-worth";
const char* VORNOptionCenter::PRINT_RISK_REDUCTION_WORTH = "print-risk-reduction-worth";
const char* VORNOptionCenter::PRINT_FUSSEL_VESELY_IMPORTANCE_FACTOR =
    "print-Fussel-Vesely-importance-factor";
const char* VORNOptionCenter::NUMBER_OF_TRIES = "number-of-tries";
const char* VORNOptionCenter::PRINT_BASIC_EVENT_SENSITIVITY = "print-basic-event-sensitivity";
const char* VORNOptionCenter::PRINT_PARAMETER_SENSITIVITY = "print-parameter-sensitivity";
const char* VORNOptionCenter::PRINT_MEAN = "print-mean";
const char* VORNOptionCenter::PRINT_STANDARD_DEVIATION = "print-standard-deviation";
const char* VORNOptionCenter::PRINT_CONFIDENCE_RANGE = "print-confidence-range";
const char* VORNOptionCenter::PRINT_ERROR_FACTOR = "print-error-factor";
const char* VORNOptionCenter::NUMBER_OF_QUANTILES = "number-of-quantiles";
const char* VORNOptionCenter::NUMBER_OF_BINS = "number-of-bins";
const char* VORNOptionCenter::RANDOMIZER_SEED = "randomizer-seed";
const char* VORNOptionCenter::FIRST_DATE = "first-date";
const char* VORNOptionCenter::LAST_DATE = "last-date";
const char* VORNOptionCenter::STEP = "step";
const char* VORNOptionCenter::ADD_SINGULAR_POINTS = "add-singular-points";
const char* VORNOptionCenter::SMOOTH_CURVE = "smooth-curve";
const char* VORNOptionCenter::SMOOTHING_RATIO = "smoothing-ratio";
const char* VORNOptionCenter::PRINT_UNAVAILABILITY = "print-unavailability";
const char* VORNOptionCenter::PRINT_AVERAGE_UNAVAILABILITY = "print-average-unavailability";
const char* VORNOptionCenter::PRINT_CONDITIONAL_FAILURE_INTENSITY =
    "print-conditional-failure-intensity";
const char* VORNOptionCenter::PRINT_AVERAGE_CONDITIONAL_FAILURE_INTENSITY =
    "print-average-conditional-failure-intensity";
const char* VORNOptionCenter::PRINT_UNRELIABILITY = "print-unreliability";
const char* VORNOptionCenter::PRINT_PROBABILITY_OF_FAILURE_PER_HOUR =
    "print-probability-of-failure-per-hour";
const char* VORNOptionCenter::PRINT_SAFETY_INTEGRITY_LEVEL = "print-safety-integrity-level";

VORNOptionCenter::VORNOptionCenter(VORNInterpreter* interpreter) : interpreter_(interpreter) {
  DRUVMemoryManager::TraceNew(this, "VORNOptionCenter");
  options_ = new DRUVAttributeList();
  // The order below is the order of the list, hence of print options.
  SetStringOption(INPUT_FILE, "vorn.xml");
  SetBooleanOption(CHECK_EVENT_REDEFINITION, true);
  SetBooleanOption(CHECK_PARAMETER_REDEFINITION, true);
  SetBooleanOption(CHECK_CCF_GROUP_REDEFINITION, true);
  SetRealOption(MISSION_TIME, 0.0);
  SetStringOption(TOP_EVENT, "top-event");
  SetStringOption(SYSTEM_HANDLE, "system");
  SetStringOption(HANDLE, "MCS");
  SetRealOption(MINIMUM_PROBABILITY, 0.0);
  SetRealOption(MINIMUM_CONTRIBUTION, 0.0);
  SetIntegerOption(MAXIMUM_ORDER, 2147483647);
  SetStringOption(OUTPUT_FORMAT, "open-psa");
  SetStringOption(OUTPUT_FILE, "results.txt");
  SetStringOption(OUTPUT_MODE, "write");
  SetBooleanOption(PRINT_MINIMAL_CUTSET_RANK, true);
  SetBooleanOption(PRINT_MINIMAL_CUTSET_ORDER, false);
  SetBooleanOption(PRINT_MINIMAL_CUTSET_PROBABILITY, true);
  SetBooleanOption(PRINT_MINIMAL_CUTSET_CONTRIBUTION, true);
  SetBooleanOption(PRINT_NUMBER_OF_OCCURRENCES_IN_MINIMAL_CUTSETS, true);
  SetBooleanOption(PRINT_PROBABILITY, true);
  SetBooleanOption(PRINT_CONDITIONAL_PROBABILITY_1, false);
  SetBooleanOption(PRINT_CONDITIONAL_PROBABILITY_0, false);
  SetBooleanOption(PRINT_MARGINAL_IMPORTANCE_FACTOR, true);
  SetBooleanOption(PRINT_CRITICAL_IMPORTANCE_FACTOR, true);
  SetBooleanOption(PRINT_DIAGNOSIS_IMPORTANCE_FACTOR, true);
  SetBooleanOption(PRINT_RISK_ACHIEVEMENT_WORTH, true);
  SetBooleanOption(PRINT_RISK_REDUCTION_WORTH, true);
  SetBooleanOption(PRINT_FUSSEL_VESELY_IMPORTANCE_FACTOR, false);
  SetIntegerOption(NUMBER_OF_TRIES, 1000);
  SetBooleanOption(PRINT_BASIC_EVENT_SENSITIVITY, false);
  SetBooleanOption(PRINT_PARAMETER_SENSITIVITY, false);
  SetBooleanOption(PRINT_MEAN, true);
  SetBooleanOption(PRINT_STANDARD_DEVIATION, true);
  SetBooleanOption(PRINT_CONFIDENCE_RANGE, true);
  SetBooleanOption(PRINT_ERROR_FACTOR, true);
  SetIntegerOption(NUMBER_OF_QUANTILES, 0);
  SetIntegerOption(NUMBER_OF_BINS, 20);
  SetIntegerOption(RANDOMIZER_SEED, 12345);
  SetRealOption(FIRST_DATE, 0.0);
  SetRealOption(LAST_DATE, 0.0);
  SetRealOption(STEP, 0.0);
  SetBooleanOption(ADD_SINGULAR_POINTS, true);
  SetBooleanOption(SMOOTH_CURVE, true);
  SetRealOption(SMOOTHING_RATIO, 0.1);
  SetBooleanOption(PRINT_UNAVAILABILITY, true);
  SetBooleanOption(PRINT_AVERAGE_UNAVAILABILITY, false);
  SetBooleanOption(PRINT_CONDITIONAL_FAILURE_INTENSITY, true);
  SetBooleanOption(PRINT_AVERAGE_CONDITIONAL_FAILURE_INTENSITY, false);
  SetBooleanOption(PRINT_UNRELIABILITY, false);
  SetBooleanOption(PRINT_PROBABILITY_OF_FAILURE_PER_HOUR, false);
  SetBooleanOption(PRINT_SAFETY_INTEGRITY_LEVEL, false);
}

VORNOptionCenter::~VORNOptionCenter() {
  delete options_;
  DRUVMemoryManager::TraceDelete(this, "VORNOptionCenter");
}

DRUVCursor* VORNOptionCenter::NewCursorOnOptions() { return options_->NewCursor(); }

void VORNOptionCenter::SetStringOption(const char* name, const char* value) {
  options_->SetValueOfAttribute(name, value);
}

void VORNOptionCenter::SetRealOption(const char* name, double value) {
  options_->SetValueOfAttribute(name, value);
}

void VORNOptionCenter::SetIntegerOption(const char* name, int value) {
  options_->SetValueOfAttribute(name, value);
  if (interpreter_ != nullptr && DRUVRawString::IsEqual(name, RANDOMIZER_SEED)) {
    interpreter_->SetRandomizerSeed(value);
  }
}

void VORNOptionCenter::SetBooleanOption(const char* name, bool value) {
  options_->SetValueOfAttribute(name, value);
}

const char* VORNOptionCenter::GetStringOption(const char* name) {
  DRUVConstant* value = options_->GetValueOfAttribute(name);
  return value != nullptr ? value->ToString() : nullptr;
}

double VORNOptionCenter::GetRealOption(const char* name) {
  return options_->GetValueOfAttributeAsDouble(name, 0.0);
}

int VORNOptionCenter::GetIntegerOption(const char* name) {
  return options_->GetValueOfAttributeAsInt(name, 0);
}

bool VORNOptionCenter::GetBooleanOption(const char* name) {
  return options_->GetValueOfAttributeAsBool(name, false);
}

bool VORNOptionCenter::IsOption(const char* name) { return options_->HasAttribute(name); }

DRUVConstant* VORNOptionCenter::GetOption(const char* name) {
  return options_->GetValueOfAttribute(name);
}
