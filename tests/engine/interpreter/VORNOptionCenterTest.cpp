/*
 * Checks the option center of a new interpreter in three ways. Its options, walked with a cursor,
 * must match kOptions in order, name, type and printed default. The typed getters convert between
 * types and fall back to null, 0 or false for unknown names. Writing the seed option reseeds the
 * interpreter's randomizer. Each test builds its own interpreter in SetUp; TearDown deletes it and
 * requires the memory manager's allocation balance to be back where it started, so anything the
 * interpreter or its center creates must be released.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/interpreter/VORNInterpreter.h"
#include "engine/interpreter/VORNOptionCenter.h"
#include "support/core/DRUVAttribute.h"
#include "support/core/DRUVConstant.h"
#include "support/core/DRUVCursor.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/statistics/DRUVCongruentialRandomizer.h"

namespace {

using Center = VORNOptionCenter;

// The option table: member, name, type code, value as written by print.
struct OptionRow {
  // Points at the center's static name constant, so each row checks both that constant and the
  // stored option name against one literal.
  const char* const* member;
  const char* name;
  int type;
  const char* value;
};

// Short aliases for the constant type codes, to keep each row on one line.
constexpr int B = DRUVConstant::TYPE_BOOL;
constexpr int I = DRUVConstant::TYPE_INT;
constexpr int R = DRUVConstant::TYPE_DOUBLE;
constexpr int S = DRUVConstant::TYPE_STRING;

// Rows follow the order the cursor yields the options, 53 in all; a new or moved option must
// appear here at the same place.
const OptionRow kOptions[] = {
    {&Center::INPUT_FILE, "input", S, "vorn.xml"},
    {&Center::CHECK_EVENT_REDEFINITION, "check-event-redefinition", B, "on"},
    {&Center::CHECK_PARAMETER_REDEFINITION, "check-parameter-redefinition", B, "on"},
    {&Center::CHECK_CCF_GROUP_REDEFINITION, "check-CCF-group-redefinition", B, "on"},
    {&Center::MISSION_TIME, "mission-time", R, "0"},
    {&Center::TOP_EVENT, "top-event", S, "top-event"},
    {&Center::SYSTEM_HANDLE, "system-handle", S, "system"},
    {&Center::HANDLE, "handle", S, "MCS"},
    {&Center::MINIMUM_PROBABILITY, "minimum-probability", R, "0"},
    {&Center::MINIMUM_CONTRIBUTION, "minimum-contribution", R, "0"},
    {&Center::MAXIMUM_ORDER, "maximum-order", I, "2147483647"},
    {&Center::PROBABILITY_METHOD, "probability-method", S, "rare-event"},
    {&Center::BDD_NODE_BUDGET, "bdd-node-budget", I, "0"},
    {&Center::OUTPUT_FORMAT, "format", S, "open-psa"},
    {&Center::OUTPUT_FILE, "output", S, "results.txt"},
    {&Center::OUTPUT_MODE, "mode", S, "write"},
    {&Center::PRINT_MINIMAL_CUTSET_RANK, "print-minimal-cutset-rank", B, "on"},
    {&Center::PRINT_MINIMAL_CUTSET_ORDER, "print-minimal-cutset-order", B, "off"},
    {&Center::PRINT_MINIMAL_CUTSET_PROBABILITY, "print-minimal-cutset-probability", B, "on"},
    {&Center::PRINT_MINIMAL_CUTSET_CONTRIBUTION, "print-minimal-cutset-contribution", B, "on"},
    {&Center::PRINT_NUMBER_OF_OCCURRENCES_IN_MINIMAL_CUTSETS, "print-number-of-occurrences", B, "on"},
    {&Center::PRINT_PROBABILITY, "print-probability", B, "on"},
    {&Center::PRINT_CONDITIONAL_PROBABILITY_1, "print-conditional-probability-1", B, "off"},
    {&Center::PRINT_CONDITIONAL_PROBABILITY_0, "print-conditional-probability-0", B, "off"},
    {&Center::PRINT_MARGINAL_IMPORTANCE_FACTOR, "print-marginal-importance-factor", B, "on"},
    {&Center::PRINT_CRITICAL_IMPORTANCE_FACTOR, "print-critical-importance-factor", B, "on"},
    {&Center::PRINT_DIAGNOSIS_IMPORTANCE_FACTOR, "print-diagnosis-importance-factor", B, "on"},
    {&Center::PRINT_RISK_ACHIEVEMENT_WORTH, "print-risk-achievement-worth", B, "on"},
    {&Center::PRINT_RISK_REDUCTION_WORTH, "print-risk-reduction-worth", B, "on"},
    {&Center::PRINT_FUSSEL_VESELY_IMPORTANCE_FACTOR, "print-Fussel-Vesely-importance-factor", B,
     "off"},
    {&Center::NUMBER_OF_TRIES, "number-of-tries", I, "1000"},
    {&Center::PRINT_BASIC_EVENT_SENSITIVITY, "print-basic-event-sensitivity", B, "off"},
    {&Center::PRINT_PARAMETER_SENSITIVITY, "print-parameter-sensitivity", B, "off"},
    {&Center::PRINT_MEAN, "print-mean", B, "on"},
    {&Center::PRINT_STANDARD_DEVIATION, "print-standard-deviation", B, "on"},
    {&Center::PRINT_CONFIDENCE_RANGE, "print-confidence-range", B, "on"},
    {&Center::PRINT_ERROR_FACTOR, "print-error-factor", B, "on"},
    {&Center::NUMBER_OF_QUANTILES, "number-of-quantiles", I, "0"},
    {&Center::NUMBER_OF_BINS, "number-of-bins", I, "20"},
    {&Center::RANDOMIZER_SEED, "randomizer-seed", I, "12345"},
    {&Center::FIRST_DATE, "first-date", R, "0"},
    {&Center::LAST_DATE, "last-date", R, "0"},
    {&Center::STEP, "step", R, "0"},
    {&Center::ADD_SINGULAR_POINTS, "add-singular-points", B, "on"},
    {&Center::SMOOTH_CURVE, "smooth-curve", B, "on"},
    {&Center::SMOOTHING_RATIO, "smoothing-ratio", R, "0.1"},
    {&Center::PRINT_UNAVAILABILITY, "print-unavailability", B, "on"},
    {&Center::PRINT_AVERAGE_UNAVAILABILITY, "print-average-unavailability", B, "off"},
    {&Center::PRINT_CONDITIONAL_FAILURE_INTENSITY, "print-conditional-failure-intensity", B, "on"},
    {&Center::PRINT_AVERAGE_CONDITIONAL_FAILURE_INTENSITY,
     "print-average-conditional-failure-intensity", B, "off"},
    {&Center::PRINT_UNRELIABILITY, "print-unreliability", B, "off"},
    {&Center::PRINT_PROBABILITY_OF_FAILURE_PER_HOUR, "print-probability-of-failure-per-hour", B,
     "off"},
    {&Center::PRINT_SAFETY_INTEGRITY_LEVEL, "print-safety-integrity-level", B, "off"},
};

// Renders a value the way the table writes it: booleans as on or off, integers with %d, reals with
// %g so that 0.1 stays 0.1 and 0 is 0, and strings as stored; any other type gives ?, which no row
// holds.
std::string Written(DRUVConstant* value) {
  char text[64];
  switch (value->GetType()) {
    case DRUVConstant::TYPE_BOOL: return value->ToBool() ? "on" : "off";
    case DRUVConstant::TYPE_INT: std::snprintf(text, sizeof text, "%d", value->ToInt()); return text;
    case DRUVConstant::TYPE_DOUBLE: std::snprintf(text, sizeof text, "%g", value->ToDouble()); return text;
    case DRUVConstant::TYPE_STRING: return value->ToString();
    default: return "?";
  }
}

class VORNOptionCenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before the interpreter exists, so the balance covers everything the interpreter and
    // its center allocate.
    balance_ = DRUVMemoryManager::GetAllocationBalance();
    interpreter_ = new VORNInterpreter();
    center_ = interpreter_->GetOptionCenter();
  }
  void TearDown() override {
    delete interpreter_;
    // Every component was counted on creation and on deletion.
    EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance_);
  }

  long balance_ = 0;
  VORNInterpreter* interpreter_ = nullptr;
  VORNOptionCenter* center_ = nullptr;
};

TEST_F(VORNOptionCenterTest, HoldsTheDefaultsInTableOrder) {
  DRUVCursor* cursor = center_->NewCursorOnOptions();
  int n = 0;
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment(), ++n) {
    auto* option = static_cast<DRUVAttribute*>(cursor->GetItem());
    // Asserted before indexing, so an extra option stops the test instead of reading past
    // kOptions.
    ASSERT_LT(n, 53);
    const OptionRow& row = kOptions[n];
    EXPECT_STREQ(*row.member, row.name);
    EXPECT_STREQ(option->GetName(), row.name);
    EXPECT_EQ(option->GetValue()->GetType(), row.type) << row.name;
    EXPECT_EQ(Written(option->GetValue()), row.value) << row.name;
  }
  delete cursor;
  // Catches the opposite case: fewer options than rows.
  EXPECT_EQ(n, 53);
}

TEST_F(VORNOptionCenterTest, GettersConvertAndDefaultWhenAbsent) {
  EXPECT_STREQ(center_->GetStringOption(Center::HANDLE), "MCS");
  // A real option is not turned into text; the string getter returns null.
  EXPECT_EQ(center_->GetStringOption(Center::MISSION_TIME), nullptr);  // not a string
  EXPECT_EQ(center_->GetStringOption("colour"), nullptr);
  // An unknown name reads as 0, 0, false and null, and IsOption tells it apart from an option
  // whose value really is 0.
  EXPECT_EQ(center_->GetRealOption("colour"), 0.0);
  EXPECT_EQ(center_->GetIntegerOption("colour"), 0);
  EXPECT_FALSE(center_->GetBooleanOption("colour"));
  EXPECT_FALSE(center_->IsOption("colour"));
  EXPECT_EQ(center_->GetOption("colour"), nullptr);

  EXPECT_DOUBLE_EQ(center_->GetRealOption(Center::SMOOTHING_RATIO), 0.1);
  EXPECT_EQ(center_->GetIntegerOption(Center::MAXIMUM_ORDER), 2147483647);
  EXPECT_TRUE(center_->GetBooleanOption(Center::PRINT_MEAN));
  // Conversions between types follow the constant rules.
  center_->SetRealOption(Center::MISSION_TIME, -1.5);
  // -1.5 reads back as -2, not the -1 a plain C++ cast would give.
  EXPECT_EQ(center_->GetIntegerOption(Center::MISSION_TIME), -2);
  EXPECT_DOUBLE_EQ(center_->GetRealOption(Center::NUMBER_OF_BINS), 20.0);

  // A new name adds an option at the end; a null text makes a string nil.
  center_->SetStringOption("colour", "red");
  EXPECT_TRUE(center_->IsOption("colour"));
  center_->SetStringOption(Center::TOP_EVENT, nullptr);
  EXPECT_TRUE(center_->GetOption(Center::TOP_EVENT)->IsNil());
  EXPECT_EQ(center_->GetStringOption(Center::TOP_EVENT), nullptr);
}

TEST_F(VORNOptionCenterTest, TheSeedOptionSeedsTheInterpretersGenerator) {
  // The default generator must be the congruential one, with multiplier 16807.
  auto* generator = dynamic_cast<DRUVCongruentialRandomizer*>(interpreter_->GetRandomizer());
  ASSERT_NE(generator, nullptr);
  EXPECT_EQ(generator->GetMultiplier(), 16807);
  EXPECT_EQ(interpreter_->GetRandomizerSeed(), 12345);
  // A draw comes first, so the reseed below acts on a generator that has already moved.
  generator->Draw();
  // Setting the seed option reseeds at once; setting another integer option leaves the seed alone.
  center_->SetIntegerOption(Center::RANDOMIZER_SEED, 7);
  EXPECT_EQ(interpreter_->GetRandomizerSeed(), 7);
  center_->SetIntegerOption(Center::NUMBER_OF_TRIES, 9);
  EXPECT_EQ(interpreter_->GetRandomizerSeed(), 7);

  // A replaced generator is owned; without one, seeding does nothing.
  interpreter_->SetRandomizer(new DRUVCongruentialRandomizer(2));
  // After the replacement the seed reads 12345, not the option's 7.
  EXPECT_EQ(interpreter_->GetRandomizerSeed(), 12345);
  interpreter_->SetRandomizer(nullptr);
  // With no generator, setting the seed option still succeeds, and the seed reads 0.
  center_->SetIntegerOption(Center::RANDOMIZER_SEED, 8);
  EXPECT_EQ(interpreter_->GetRandomizerSeed(), 0);
}

}  // namespace
