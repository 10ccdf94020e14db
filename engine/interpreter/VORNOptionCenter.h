#pragma once
// The current value of every option of an interpreter.
//
// One attribute per option, kept in a fixed order (the order of the static
// names below, which is also the order in which they are printed). An
// option's type (Boolean, integer, real or string, the DRUVConstant type
// codes) is set by its default and is what the set command converts new
// values to. A string option may be nil: it then has no value, which the
// option readers treat like an option that is absent.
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
  // Option names, in table order, with their defaults.
  static const char* INPUT_FILE;                              // "vorn.xml"
  static const char* CHECK_EVENT_REDEFINITION;                // on
  static const char* CHECK_PARAMETER_REDEFINITION;            // on
  static const char* CHECK_CCF_GROUP_REDEFINITION;            // on
  static const char* MISSION_TIME;                            // 0
  static const char* TOP_EVENT;                               // "top-event"
  static const char* SYSTEM_HANDLE;                           // "system"
  static const char* HANDLE;                                  // "MCS"
  static const char* MINIMUM_PROBABILITY;                     // 0
  static const char* MINIMUM_CONTRIBUTION;                    // 0
  static const char* MAXIMUM_ORDER;                           // 2147483647
  static const char* OUTPUT_FORMAT;                           // "open-psa"
  static const char* OUTPUT_FILE;                             // "results.txt"
  static const char* OUTPUT_MODE;                             // "write"
  static const char* PRINT_MINIMAL_CUTSET_RANK;               // on
  static const char* PRINT_MINIMAL_CUTSET_ORDER;              // off
  static const char* PRINT_MINIMAL_CUTSET_PROBABILITY;        // on
  static const char* PRINT_MINIMAL_CUTSET_CONTRIBUTION;       // on
  static const char* PRINT_NUMBER_OF_OCCURRENCES_IN_MINIMAL_CUTSETS;  // on
  static const char* PRINT_PROBABILITY;                       // on
  static const char* PRINT_CONDITIONAL_PROBABILITY_1;         // off
  static const char* PRINT_CONDITIONAL_PROBABILITY_0;         // off
  static const char* PRINT_MARGINAL_IMPORTANCE_FACTOR;        // on
  static const char* PRINT_CRITICAL_IMPORTANCE_FACTOR;        // on
  static const char* PRINT_DIAGNOSIS_IMPORTANCE_FACTOR;       // on
  static const char* PRINT_RISK_ACHIEVEMENT_WORTH;            // on
  static const char* PRINT_RISK_REDUCTION_WORTH;              // on
  static const char* PRINT_FUSSEL_VESELY_IMPORTANCE_FACTOR;   // off
  static const char* NUMBER_OF_TRIES;                         // 1000
  static const char* PRINT_BASIC_EVENT_SENSITIVITY;           // off
  static const char* PRINT_PARAMETER_SENSITIVITY;             // off
  static const char* PRINT_MEAN;                              // on
  static const char* PRINT_STANDARD_DEVIATION;                // on
  static const char* PRINT_CONFIDENCE_RANGE;                  // on
  static const char* PRINT_ERROR_FACTOR;                      // on
  static const char* NUMBER_OF_QUANTILES;                     // 0
  static const char* NUMBER_OF_BINS;                          // 20
  static const char* RANDOMIZER_SEED;                         // 12345
  static const char* FIRST_DATE;                              // 0
  static const char* LAST_DATE;                               // 0
  static const char* STEP;                                    // 0
  static const char* ADD_SINGULAR_POINTS;                     // on
  static const char* SMOOTH_CURVE;                            // on
  static const char* SMOOTHING_RATIO;                         // 0.1
  static const char* PRINT_UNAVAILABILITY;                    // on
  static const char* PRINT_AVERAGE_UNAVAILABILITY;            // off
  static const char* PRINT_CONDITIONAL_FAILURE_INTENSITY;     // on
  static const char* PRINT_AVERAGE_CONDITIONAL_FAILURE_INTENSITY;  // off
  static const char* PRINT_UNRELIABILITY;                     // off
  static const char* PRINT_PROBABILITY_OF_FAILURE_PER_HOUR;   // off
  static const char* PRINT_SAFETY_INTEGRITY_LEVEL;            // off

  // Stores every default, in table order; the interpreter is not owned and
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
