/*
 * Holds the constant table of interpreter options and answers questions about it. Each row is
 * built by a type factory, and Within or OneOf may then copy it with a range and a refusal
 * message; because all of this is constexpr, the static_asserts can walk the table while it
 * compiles and stop the build on a bad row. At run time, All and Find hand out rows from the
 * table. Admits tells whether a number or word lies in a row's range, and RefusalArgument builds
 * the text that fills the refusal message's "%s".
 */
#include "engine/interpreter/VORNOptionDefinition.h"

#include <cassert>
#include <climits>
#include <cstdio>
#include <limits>

#include "engine/interpreter/VORNOptionCenter.h"
#include "engine/quantification/VORNHandle.h"
#include "support/core/DRUVRawString.h"
#include "support/statistics/DRUVMeasure.h"

namespace {

using Row = VORNOptionDefinition;
using Argument = VORNOptionDefinition::Argument;

// The forms of an exported system.
constexpr const char* kFormats[] = {"open-psa", "excel", "varlo", nullptr};
// Every finite real, and no infinity: a date or a step beyond the largest
// real would give a curve without end.
constexpr double kLargestReal = std::numeric_limits<double>::max();

// Used only by the three date rows, with TEXT_OR_NAME, so the "%s" receives the script's text or,
// failing that, the option's name.
constexpr const char* kFinite = "A finite number was expected: %s\n";
// Shared by the node budget, quantile and bin rows with NAME_AND_BOUNDS, so the "%s" receives a
// whole sentence, as in "Out of range: NAME must lie between 0 and 20: 30".
constexpr const char* kTableSize = "Out of range: %s\n";

// A static array of constant rows, so the pointers All and Find return stay valid for the whole
// run; each Within or OneOf replaces its factory row with a ranged copy.
constexpr VORNOptionDefinition kOptions[] = {
    // Model, top event and handles.
    Row::String(VORNOptionCenter::INPUT_FILE, "vorn.xml",
                "the model or script file that load reads"),
    Row::Boolean(VORNOptionCenter::CHECK_EVENT_REDEFINITION, true,
                 "whether an event defined twice, or as another kind, is an error"),
    Row::Boolean(VORNOptionCenter::CHECK_PARAMETER_REDEFINITION, true,
                 "whether a parameter defined twice is an error"),
    Row::Boolean(VORNOptionCenter::CHECK_CCF_GROUP_REDEFINITION, true,
                 "whether a common cause failure group defined twice is an error"),
    Row::Real(VORNOptionCenter::MISSION_TIME, 0, "the time at which probabilities are computed"),
    Row::String(VORNOptionCenter::TOP_EVENT, "top-event",
                "the event analysed; without a value, the one event that no gate refers to"),
    Row::String(VORNOptionCenter::SYSTEM_HANDLE, "system",
                "the name of the system handle built or used"),
    Row::String(VORNOptionCenter::HANDLE, "MCS",
                "the name of the minimal-cutset handle built, and of the handle read"),
    // Cutoff.
    Row::Real(VORNOptionCenter::MINIMUM_PROBABILITY, 0,
              "partial cutsets less probable than this are not followed"),
    Row::Real(VORNOptionCenter::MINIMUM_CONTRIBUTION, 0, "kept with the cutoff; cuts nothing"),
    // No cutset is shorter than 0 events, not even the empty one.
    Row::Integer(VORNOptionCenter::MAXIMUM_ORDER, INT_MAX,
                 "cutsets of more events than this are not followed")
        .Within(0, INT_MAX, "The maximum order cannot be negative: %s\n",
                Argument::TEXT_OR_VALUE),
    // Quantification. The admitted words are the handle's methods.
    Row::String(VORNOptionCenter::PROBABILITY_METHOD, "rare-event",
                "how the compute commands get the top-event probability: from the cutsets, "
                "or exactly from the system")
        .OneOf(VORNHandle::PROBABILITY_METHOD_NAMES, "Unknown probability method %s\n"),
    // The builder takes at most 2^30 nodes a diagram.
    Row::Integer(VORNOptionCenter::BDD_NODE_BUDGET, 0,
                 "the most nodes a decision diagram of the exact method may use while it is "
                 "built; 0: a quarter of the memory")
        .Within(0, 1 << 30, kTableSize, Argument::NAME_AND_BOUNDS),
    // Output.
    Row::String(VORNOptionCenter::OUTPUT_FORMAT, "open-psa", "the form of an exported system")
        .OneOf(kFormats, "Unknown format %s\n"),
    Row::String(VORNOptionCenter::OUTPUT_FILE, "results.txt", "the file a command writes"),
    Row::String(VORNOptionCenter::OUTPUT_MODE, "write",
                "append writes after the file's content; any other value empties it first"),
    // Minimal cutsets and importance factors.
    Row::Boolean(VORNOptionCenter::PRINT_MINIMAL_CUTSET_RANK, true,
                 "the rank column of the minimal-cutset listing"),
    Row::Boolean(VORNOptionCenter::PRINT_MINIMAL_CUTSET_ORDER, false,
                 "the order column of the minimal-cutset listing"),
    Row::Boolean(VORNOptionCenter::PRINT_MINIMAL_CUTSET_PROBABILITY, true,
                 "the probability column of the minimal-cutset listing"),
    Row::Boolean(VORNOptionCenter::PRINT_MINIMAL_CUTSET_CONTRIBUTION, true,
                 "the contribution column of the minimal-cutset listing"),
    Row::Boolean(VORNOptionCenter::PRINT_NUMBER_OF_OCCURRENCES_IN_MINIMAL_CUTSETS, true,
                 "the occurrences column of the importance table"),
    Row::Boolean(VORNOptionCenter::PRINT_PROBABILITY, true,
                 "the probability column of the importance table"),
    Row::Boolean(VORNOptionCenter::PRINT_CONDITIONAL_PROBABILITY_1, false,
                 "the column of the probability when the event is certain"),
    Row::Boolean(VORNOptionCenter::PRINT_CONDITIONAL_PROBABILITY_0, false,
                 "the column of the probability when the event is impossible"),
    Row::Boolean(VORNOptionCenter::PRINT_MARGINAL_IMPORTANCE_FACTOR, true,
                 "the marginal importance factor column"),
    Row::Boolean(VORNOptionCenter::PRINT_CRITICAL_IMPORTANCE_FACTOR, true,
                 "the critical importance factor column"),
    Row::Boolean(VORNOptionCenter::PRINT_DIAGNOSIS_IMPORTANCE_FACTOR, true,
                 "the diagnosis importance factor column"),
    Row::Boolean(VORNOptionCenter::PRINT_RISK_ACHIEVEMENT_WORTH, true,
                 "the risk achievement worth column"),
    Row::Boolean(VORNOptionCenter::PRINT_RISK_REDUCTION_WORTH, true,
                 "the risk reduction worth column"),
    Row::Boolean(VORNOptionCenter::PRINT_FUSSEL_VESELY_IMPORTANCE_FACTOR, false,
                 "the Fussell-Vesely importance factor column"),
    // Uncertainty analysis.
    Row::Integer(VORNOptionCenter::NUMBER_OF_TRIES, 1000,
                 "the number of samples; 0 or below samples nothing"),
    Row::Boolean(VORNOptionCenter::PRINT_BASIC_EVENT_SENSITIVITY, false,
                 "the uncertainty table of the basic events"),
    Row::Boolean(VORNOptionCenter::PRINT_PARAMETER_SENSITIVITY, false,
                 "the uncertainty table of the parameters"),
    Row::Boolean(VORNOptionCenter::PRINT_MEAN, true, "the mean column of the uncertainty tables"),
    Row::Boolean(VORNOptionCenter::PRINT_STANDARD_DEVIATION, true,
                 "the standard deviation column of the uncertainty tables"),
    Row::Boolean(VORNOptionCenter::PRINT_CONFIDENCE_RANGE, true,
                 "the confidence range columns of the uncertainty tables"),
    Row::Boolean(VORNOptionCenter::PRINT_ERROR_FACTOR, true,
                 "the error factor column of the uncertainty tables"),
    // A measure holds at most so many quantiles or bins.
    Row::Integer(VORNOptionCenter::NUMBER_OF_QUANTILES, 0,
                 "the lines of the quantile table (0: no table)")
        .Within(0, DRUVMeasure::MAXIMUM_SIZE, kTableSize, Argument::NAME_AND_BOUNDS),
    Row::Integer(VORNOptionCenter::NUMBER_OF_BINS, 20, "the lines of the bin table (0: no table)")
        .Within(0, DRUVMeasure::MAXIMUM_SIZE, kTableSize, Argument::NAME_AND_BOUNDS),
    // Not a range: whether the generator would stall on a seed is the
    // generator's to say, and the set command asks it.
    Row::Integer(VORNOptionCenter::RANDOMIZER_SEED, 12345,
                 "setting it restarts the random generator from that seed"),
    // Curves over time.
    Row::Real(VORNOptionCenter::FIRST_DATE, 0, "the first date of a probability curve")
        .Within(-kLargestReal, kLargestReal, kFinite, Argument::TEXT_OR_NAME),
    Row::Real(VORNOptionCenter::LAST_DATE, 0,
              "the last date of a curve; on a compute probability element, asks for the curve")
        .Within(-kLargestReal, kLargestReal, kFinite, Argument::TEXT_OR_NAME),
    Row::Real(VORNOptionCenter::STEP, 0,
              "the time between the regular dates of a curve; 0 or below: none")
        .Within(-kLargestReal, kLargestReal, kFinite, Argument::TEXT_OR_NAME),
    Row::Boolean(VORNOptionCenter::ADD_SINGULAR_POINTS, true,
                 "adds the dates where a periodically tested component changes state"),
    Row::Boolean(VORNOptionCenter::SMOOTH_CURVE, true, "adds the dates where a curve bends"),
    Row::Real(VORNOptionCenter::SMOOTHING_RATIO, 0.1,
              "how far from its chord a curve may bend before an interval is split"),
    Row::Boolean(VORNOptionCenter::PRINT_UNAVAILABILITY, true,
                 "the unavailability column of the probability curve"),
    Row::Boolean(VORNOptionCenter::PRINT_AVERAGE_UNAVAILABILITY, false,
                 "the average unavailability column of the probability curve"),
    Row::Boolean(VORNOptionCenter::PRINT_CONDITIONAL_FAILURE_INTENSITY, true,
                 "the conditional failure intensity column of the failure-intensity curve"),
    Row::Boolean(VORNOptionCenter::PRINT_AVERAGE_CONDITIONAL_FAILURE_INTENSITY, false,
                 "the average conditional failure intensity column of the failure-intensity "
                 "curve"),
    Row::Boolean(VORNOptionCenter::PRINT_UNRELIABILITY, false,
                 "the unreliability column of the failure-intensity curve"),
    Row::Boolean(VORNOptionCenter::PRINT_PROBABILITY_OF_FAILURE_PER_HOUR, false,
                 "the probability of failure per hour column of the failure-intensity curve"),
    Row::Boolean(VORNOptionCenter::PRINT_SAFETY_INTEGRITY_LEVEL, false,
                 "the safety integrity level table of a curve"),
};

// ---- Checks of the table, made by the compiler ------------------------------

constexpr bool SameText(const char* a, const char* b) {
  // Advances while both texts agree and the first has not ended; texts are equal only if they also
  // end together: "ab" against "abc" stops at the first text's end facing 'c' and gives false.
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// Both a null pointer and "" count as having no text.
constexpr bool HasText(const char* text) { return text != nullptr && *text != '\0'; }

// Runs only inside the static_assert; any failing row makes it false.
constexpr bool NamesAreUniqueAndDescribed() {
  // This pass proves every name non-null before the next pass dereferences the names in SameText.
  for (const Row& row : kOptions) {
    if (!HasText(row.name) || !HasText(row.description)) return false;
  }
  for (const Row& a : kOptions) {
    int same = 0;
    // A row also matches itself, so a count of exactly 1 means no other row shares its name.
    for (const Row& b : kOptions) same += SameText(a.name, b.name) ? 1 : 0;
    if (same != 1) return false;
  }
  return true;
}

// The message is printed with one text argument: one "%s" and no other
// conversion.
constexpr bool HasOneTextArgument(const char* message) {
  // Counts conversions by hand because the message reaches a printf-style call with one string.
  int conversions = 0;
  for (const char* c = message; *c != '\0'; ++c) {
    if (*c != '%') continue;
    // Any '%' not followed by 's' fails, which includes "%d", "%%" and a '%' that ends the
    // message, since c[1] is then the terminator.
    if (c[1] != 's') return false;
    ++conversions;
  }
  return conversions == 1;
}

// A default outside its range would make every command that reads the
// option fail until a script sets it.
constexpr bool DefaultsLieInTheirRanges() {
  // Like the other checks, this is evaluated only by the static_assert.
  for (const Row& row : kOptions) {
    // A row without a message must also have no words, so OneOf data cannot sit unused.
    if (row.refusal == nullptr) {
      if (row.words != nullptr) return false;
      continue;
    }
    if (!HasOneTextArgument(row.refusal)) return false;
    // A check that fails returns false at once, failing the build; a row that passes breaks out to
    // the next row.
    switch (row.type) {
      case Row::BOOLEAN:
        // Reached only by a Boolean row given a range through Within.
        return false;  // on and off are the whole range
      case Row::INTEGER:
        // For example, MAXIMUM_ORDER defaults to INT_MAX within [0, INT_MAX], and NUMBER_OF_BINS
        // defaults to 20 within [0, DRUVMeasure::MAXIMUM_SIZE].
        if (row.minimum > row.integerDefault || row.integerDefault > row.maximum) return false;
        // The bounds must fit in an int because Written prints an integer row's numbers through a
        // cast to int with "%d".
        if (row.minimum < INT_MIN || row.maximum > INT_MAX) return false;
        break;
      case Row::REAL:
        // The negated conjunction also fails when a bound or the default is not a number, since
        // every comparison with one is false.
        if (!(row.minimum <= row.realDefault && row.realDefault <= row.maximum)) return false;
        break;
      case Row::STRING: {
        // A word row always has its words (OneOf). Its list is not compared
        // with null here: the address of a list declared in another header
        // is no constant for the compiler of the sanitizer builds, which
        // keep every null test; reading a missing list fails the build
        // all the same.
        bool admitted = false;
        // The build passes only if the row's default, such as "rare-event" for the probability
        // method, is one of its null-ended words.
        for (const char* const* word = row.words; *word != nullptr; ++word) {
          admitted = admitted || SameText(*word, row.stringDefault);
        }
        if (!admitted) return false;
        break;
      }
    }
  }
  return true;
}

// Checked once per build; a failure stops the compile with the message below.
static_assert(NamesAreUniqueAndDescribed(), "every option has its own name and a description");
// Evaluates the range checks over every row of the table.
static_assert(DefaultsLieInTheirRanges(),
              "every range has a message with one %s, Booleans have none, and every default lies "
              "in its option's range");

// A number as the option center's values print: integers with "%d", reals
// with "%g".
std::string Written(const Row& row, double value) {
  // 64 characters hold any "%d" of an int and any "%g" of a double.
  char text[64];
  if (row.type == Row::INTEGER) {
    // Integer rows come here with values from their int range, so 1 << 30 prints as "1073741824".
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    // "%g" keeps six significant digits, so kLargestReal prints as "1.79769e+308".
    std::snprintf(text, sizeof text, "%g", value);
  }
  // Copies the buffer into the returned string before the buffer goes out of scope.
  return text;
}

}  // namespace

// Only number rows may ask; a row without a message admits every value.
bool VORNOptionDefinition::Admits(double value) const {
  assert(type == INTEGER || type == REAL);
  // A value that is not a number fails both comparisons and is refused whenever there is a range.
  return refusal == nullptr || (minimum <= value && value <= maximum);
}

// Only string rows may ask; a string row without a message admits any word.
bool VORNOptionDefinition::Admits(const char* word) const {
  assert(type == STRING);
  if (refusal == nullptr) return true;
  // Walks the null-ended list and stops at the first equal word.
  for (const char* const* admitted = words; *admitted != nullptr; ++admitted) {
    if (DRUVRawString::IsEqual(word, *admitted)) return true;
  }
  return false;
}

// For example, a node budget of -1 with NAME_AND_BOUNDS gives "NAME must lie between 0 and
// 1073741824: -1"; with the other two kinds, the script's text wins whenever there is one.
std::string VORNOptionDefinition::RefusalArgument(const char* text, double value) const {
  assert(type == INTEGER || type == REAL);
  switch (argument) {
    case Argument::TEXT_OR_NAME:
      // TEXT_OR_NAME never writes the value, so a value from the option center shows only the
      // option's name.
      return text != nullptr ? text : name;
    case Argument::NAME_AND_BOUNDS:
      // NAME_AND_BOUNDS ignores the text and always writes the value in the row's own format.
      return std::string(name) + " must lie between " + Written(*this, minimum) + " and " +
             Written(*this, maximum) + ": " + Written(*this, value);
    case Argument::TEXT_OR_VALUE:
      // TEXT_OR_VALUE leaves the switch and uses the shared return below.
      break;
  }
  // Without text, the value is written as the row's type writes it, as "%d" for integers or "%g"
  // for reals.
  return text != nullptr ? text : Written(*this, value);
}

// The span covers the constant array in table order.
std::span<const VORNOptionDefinition> VORNOptionDefinition::All() { return kOptions; }

// A linear scan; names are unique by the static_assert, so at most one row can match, and an
// unknown name gives null.
const VORNOptionDefinition* VORNOptionDefinition::Find(const char* name) {
  for (const VORNOptionDefinition& row : kOptions) {
    if (DRUVRawString::IsEqual(row.name, name)) return &row;
  }
  return nullptr;
}
