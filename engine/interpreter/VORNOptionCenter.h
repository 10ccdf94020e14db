#pragma once
// The current value of every option of an interpreter.
//
// One attribute per option of the option table (VORNOptionDefinition),
// kept in the table's order, which is also the order in which they are
// printed. An option's type (Boolean, integer, real or string, the
// DRUVConstant type codes) is its row's, and so is its default. A string
// option may be nil: it then has no value, which the option readers treat
// like an option that is absent.
//
// Setting "randomizer-seed" as an integer also reseeds the interpreter's
// random generator. Counted as "VORNOptionCenter".
//
// The option center is the components' settings (VORNSettings): the
// reader and the printer read the options through that interface only.

#include "engine/model/VORNSettings.h"

class DRUVAttributeList;
class DRUVConstant;
class DRUVCursor;
class VORNInterpreter;

class VORNOptionCenter : public VORNSettings {
 public:
  // The names of the options, as scripts write them, in table order. Each
  // option is declared by its row of VORNOptionDefinition (type, default,
  // range); the three redefinition checks are named by VORNSettings:
  // CHECK_EVENT_REDEFINITION, CHECK_PARAMETER_REDEFINITION and
  // CHECK_CCF_GROUP_REDEFINITION come after INPUT_FILE.
  static constexpr const char* INPUT_FILE = "input";
  static constexpr const char* MISSION_TIME = "mission-time";
  static constexpr const char* TOP_EVENT = "top-event";
  static constexpr const char* SYSTEM_HANDLE = "system-handle";
  static constexpr const char* HANDLE = "handle";
  static constexpr const char* MINIMUM_PROBABILITY = "minimum-probability";
  static constexpr const char* MINIMUM_CONTRIBUTION = "minimum-contribution";
  static constexpr const char* MAXIMUM_ORDER = "maximum-order";
  static constexpr const char* PROBABILITY_METHOD = "probability-method";
  static constexpr const char* BDD_NODE_BUDGET = "bdd-node-budget";
  static constexpr const char* OUTPUT_FORMAT = "format";
  static constexpr const char* OUTPUT_FILE = "output";
  static constexpr const char* OUTPUT_MODE = "mode";
  static constexpr const char* PRINT_MINIMAL_CUTSET_RANK = "print-minimal-cutset-rank";
  static constexpr const char* PRINT_MINIMAL_CUTSET_ORDER = "print-minimal-cutset-order";
  static constexpr const char* PRINT_MINIMAL_CUTSET_PROBABILITY =
      "print-minimal-cutset-probability";
  static constexpr const char* PRINT_MINIMAL_CUTSET_CONTRIBUTION =
      "print-minimal-cutset-contribution";
  static constexpr const char* PRINT_NUMBER_OF_OCCURRENCES_IN_MINIMAL_CUTSETS =
      "print-number-of-occurrences";
  static constexpr const char* PRINT_PROBABILITY = "print-probability";
  static constexpr const char* PRINT_CONDITIONAL_PROBABILITY_1 = "print-conditional-probability-1";
  static constexpr const char* PRINT_CONDITIONAL_PROBABILITY_0 = "print-conditional-probability-0";
  static constexpr const char* PRINT_MARGINAL_IMPORTANCE_FACTOR =
      "print-marginal-importance-factor";
  static constexpr const char* PRINT_CRITICAL_IMPORTANCE_FACTOR =
      "print-critical-importance-factor";
  static constexpr const char* PRINT_DIAGNOSIS_IMPORTANCE_FACTOR =
      "print-diagnosis-importance-factor";
  static constexpr const char* PRINT_RISK_ACHIEVEMENT_WORTH = "print-risk-achievement-worth";
  static constexpr const char* PRINT_RISK_REDUCTION_WORTH = "print-risk-reduction-worth";
  static constexpr const char* PRINT_FUSSEL_VESELY_IMPORTANCE_FACTOR =
      "print-Fussel-Vesely-importance-factor";
  static constexpr const char* NUMBER_OF_TRIES = "number-of-tries";
  static constexpr const char* PRINT_BASIC_EVENT_SENSITIVITY = "print-basic-event-sensitivity";
  static constexpr const char* PRINT_PARAMETER_SENSITIVITY = "print-parameter-sensitivity";
  static constexpr const char* PRINT_MEAN = "print-mean";
  static constexpr const char* PRINT_STANDARD_DEVIATION = "print-standard-deviation";
  static constexpr const char* PRINT_CONFIDENCE_RANGE = "print-confidence-range";
  static constexpr const char* PRINT_ERROR_FACTOR = "print-error-factor";
  static constexpr const char* NUMBER_OF_QUANTILES = "number-of-quantiles";
  static constexpr const char* NUMBER_OF_BINS = "number-of-bins";
  static constexpr const char* RANDOMIZER_SEED = "randomizer-seed";
  static constexpr const char* FIRST_DATE = "first-date";
  static constexpr const char* LAST_DATE = "last-date";
  static constexpr const char* STEP = "step";
  static constexpr const char* ADD_SINGULAR_POINTS = "add-singular-points";
  static constexpr const char* SMOOTH_CURVE = "smooth-curve";
  static constexpr const char* SMOOTHING_RATIO = "smoothing-ratio";
  static constexpr const char* PRINT_UNAVAILABILITY = "print-unavailability";
  static constexpr const char* PRINT_AVERAGE_UNAVAILABILITY = "print-average-unavailability";
  static constexpr const char* PRINT_CONDITIONAL_FAILURE_INTENSITY =
      "print-conditional-failure-intensity";
  static constexpr const char* PRINT_AVERAGE_CONDITIONAL_FAILURE_INTENSITY =
      "print-average-conditional-failure-intensity";
  static constexpr const char* PRINT_UNRELIABILITY = "print-unreliability";
  static constexpr const char* PRINT_PROBABILITY_OF_FAILURE_PER_HOUR =
      "print-probability-of-failure-per-hour";
  static constexpr const char* PRINT_SAFETY_INTEGRITY_LEVEL = "print-safety-integrity-level";

  // Stores the default of every option of the table, in table order; the
  // interpreter is not owned and
  // its random generator, when it has one, is seeded with the default seed.
  explicit VORNOptionCenter(VORNInterpreter* interpreter);
  ~VORNOptionCenter() override;
  VORNOptionCenter(const VORNOptionCenter&) = delete;
  VORNOptionCenter& operator=(const VORNOptionCenter&) = delete;

  VORNInterpreter* GetInterpreter() const { return interpreter_; }
  // A cursor on the options (DRUVAttribute) in table order; the caller
  // deletes it.
  DRUVCursor* NewCursorOnOptions() override;

  // Each sets the value, adding the option when the name is new. A null
  // text makes a string option nil.
  void SetStringOption(const char* name, const char* value);
  void SetRealOption(const char* name, double value);
  void SetIntegerOption(const char* name, int value);
  void SetBooleanOption(const char* name, bool value);

  // The text of a string option; null when absent, nil or not a string.
  const char* GetStringOption(const char* name);
  // The value converted by the constant rules; 0, 0 and false when absent.
  double GetRealOption(const char* name);
  int GetIntegerOption(const char* name);
  bool GetBooleanOption(const char* name) override;

  bool IsOption(const char* name);
  // The option's own value (not a copy), or null.
  DRUVConstant* GetOption(const char* name);

 private:
  VORNInterpreter* interpreter_ = nullptr;  // not owned
  DRUVAttributeList* options_ = nullptr;    // owned, in table order
};
