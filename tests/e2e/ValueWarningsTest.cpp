// End-to-end runs of ordinary mistakes in a model or a script that give a
// number all the same: a misspelt reference, which the completion of the
// model takes as false, 0 or probability 0; a probability outside [0, 1],
// which the computations clamp; a cutoff that leaves the top event no
// cutset; an integer division or a Boolean inside a probability. Each is
// computed as before and exits with status 0, and each is named on the
// standard error by a warning. Each case runs the engine program in a fresh
// working directory and compares standard output, standard error, exit
// status and files exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "e2e/E2ECase.h"

namespace value_warnings_test {

using vorntest::E2ECase;
using vorntest::Error;
using vorntest::G;
using vorntest::ModelAndScript;
using vorntest::Warning;
using vorntest::WarningAt;

const std::string& kHead = vorntest::kXmlHead;

// The water supply of the script manual with two slips: the second pump is
// referred to as pmup-b, and the rate of pump-b (defined, but referred to
// nowhere) as lamda.
const std::string kMisspelt =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"no-water\"><or><basic-event name=\"valve\"/><gate name=\"pumps\"/>"
    "</or></define-gate>\n"
    "  <define-gate name=\"pumps\"><and><basic-event name=\"pump-a\"/>"
    "<basic-event name=\"pmup-b\"/></and></define-gate>\n"
    "  <define-basic-event name=\"valve\"><float value=\"0.001\"/></define-basic-event>\n"
    "  <define-basic-event name=\"pump-a\"><float value=\"0.01\"/></define-basic-event>\n"
    "  <define-basic-event name=\"pump-b\"><exponential><parameter name=\"lamda\"/>"
    "<mission-time/></exponential></define-basic-event>\n"
    "  <define-parameter name=\"lambda\"><float value=\"0.001\"/></define-parameter>\n"
    "</open-psa>\n";

// The progress report of a build of no-water: the module pumps, whose one
// cutset has the probability given, then the top event.
std::string SupplyReport(const std::string& pumps) {
  return "Module pumps\n  #Gates      1\n  #BE         2\n  #MCS        1\n"
         "  probability " + pumps + "\n  pmax(MCS)   " + pumps + "\n"
         "Top-Event no-water\n  #Gates      1\n  #BE         2\n  #Modules    1\n";
}

const std::string kBuildSupply = "  <build><minimal-cutsets top-event=\"no-water\"/></build>\n";
const std::string kSupplyProbability =
    "  <compute><probability top-event=\"no-water\" output=\"p.txt\"/></compute>\n";

std::string Probability(const std::string& top, double t, double p) {
  return "top-event\tmission-time\tprobability\n" + top + "\t" + G(t) + "\t" + G(p) + "\n";
}

// top := or(a, b, c): a is the parameter p = 1 / 1000 in integers (0), b is
// 0.01 times a comparison (no number: 0), c is (6 / 3) * 0.01, an exact
// integer division (0.02).
const std::string kArithmetic =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><basic-event name=\"a\"/><basic-event name=\"b\"/>"
    "<basic-event name=\"c\"/></or></define-gate>\n"
    "  <define-basic-event name=\"a\"><parameter name=\"p\"/></define-basic-event>\n"
    "  <define-basic-event name=\"b\"><mul><float value=\"0.01\"/><gt><int value=\"2\"/>"
    "<int value=\"1\"/></gt></mul></define-basic-event>\n"
    "  <define-basic-event name=\"c\"><mul><div><int value=\"6\"/><int value=\"3\"/></div>"
    "<float value=\"0.01\"/></mul></define-basic-event>\n"
    "  <define-parameter name=\"p\"><div><int value=\"1\"/><int value=\"1000\"/></div>"
    "</define-parameter>\n"
    "</open-psa>\n";

// top := and(a, b), two components failing at the rate 0.001 per hour:
// p(t) = (1 - exp(-0.001 t))^2, 0 at date 0.
const std::string kAgeing =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><and><basic-event name=\"a\"/><basic-event name=\"b\"/></and>"
    "</define-gate>\n"
    "  <define-basic-event name=\"a\"><exponential><float value=\"0.001\"/><mission-time/>"
    "</exponential></define-basic-event>\n"
    "  <define-basic-event name=\"b\"><exponential><float value=\"0.001\"/><mission-time/>"
    "</exponential></define-basic-event>\n"
    "</open-psa>\n";

double Ageing(double t) { return std::pow(1 - std::exp(-0.001 * t), 2); }

// The curve of kAgeing over dates 0, 500 and 1000, after a build at the
// mission time given, under a minimum probability of 1e-9.
std::map<std::string, std::string> AgeingCurve(const std::string& missionTime) {
  return ModelAndScript(
      kAgeing,
      "  <set><option name=\"top-event\" value=\"top\"/>"
      "<option name=\"minimum-probability\" value=\"1e-9\"/></set>\n"
      "  <build><minimal-cutsets mission-time=\"" + missionTime + "\"/></build>\n"
      "  <compute><probability last-date=\"1000\" step=\"500\" smooth-curve=\"off\" "
      "output=\"c.txt\"/></compute>\n");
}

const std::string kAgeingReport =
    "Top-Event top\n  #Gates      1\n  #BE         2\n  #Modules    0\n";

std::vector<E2ECase> Cases() {
  const std::string misspelt = Warning(
      "Undefined basic event pmup-b: its probability is taken as 0\n"
      "Undefined parameter lamda: its value is taken as 0\n");
  return {
      // ---- Undefined names ----
      // pmup-b reads 0, so the pumps' cutset is worth 0.01 * 0 and the top
      // event only the valve's 0.001. Named at the first build, not again.
      {.name = "MisspeltReferencesAreNamedOnceAndTakenAsZero",
       .files = ModelAndScript(kMisspelt, kBuildSupply + kSupplyProbability + kBuildSupply),
       .out = SupplyReport("0") + SupplyReport("0") + "bye\n",
       .err = misspelt,
       .produced = {{"p.txt", Probability("no-water", 0, 0.001 + 0.01 * 0)}}},
      // Every kind the completion fills in, named in the model's order:
      // e (kind never said) becomes a basic event of probability 0, the gate
      // g and the house event h false. The top event is a alone: 0.1 + 0.
      {.name = "EveryKindOfUndefinedNameIsNamed",
       .files = ModelAndScript(
           kHead +
               "<open-psa>\n"
               "  <define-gate name=\"top\"><or><basic-event name=\"a\"/><event name=\"e\"/>"
               "<gate name=\"g\"/><house-event name=\"h\"/></or></define-gate>\n"
               "  <define-basic-event name=\"a\"><float value=\"0.1\"/></define-basic-event>\n"
               "</open-psa>\n",
           "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
           "  <compute><probability top-event=\"top\" output=\"p.txt\"/></compute>\n"),
       .out = "Top-Event top\n  #Gates      1\n  #BE         2\n  #Modules    0\nbye\n",
       .err = Warning("Undefined basic event e: its probability is taken as 0\n"
                      "Undefined gate g: taken as false\n"
                      "Undefined house event h: taken as false\n"),
       .produced = {{"p.txt", Probability("top", 0, 0.1 + 0)}}},
      // The same names in the model check are errors.
      {.name = "CheckModelStaysTheStrictForm",
       .files = ModelAndScript(kMisspelt, "  <check><model/></check>\n"),
       .out = "bye\n",
       .err = Error("Undefined basic event pmup-b\n") +
              Error("Event with no specified type lamda\n"),
       .status = 1},
      // A default distribution asked for by the script defines pmup-b
      // (0.02): only lamda is left to complete. 0.001 + 0.01 * 0.02.
      {.name = "ADefaultDistributionDefinesTheBasicEvents",
       .files = ModelAndScript(kMisspelt,
                               "  <set><default-probability-distribution><float value=\"0.02\"/>"
                               "</default-probability-distribution></set>\n" +
                                   kBuildSupply + kSupplyProbability),
       .out = SupplyReport(G(0.01 * 0.02)) + "bye\n",
       .err = Warning("Undefined parameter lamda: its value is taken as 0\n"),
       .produced = {{"p.txt", Probability("no-water", 0, 0.001 + 0.01 * 0.02)}}},
      // The members A and B have no distribution of their own: their
      // beta-factor group gives them one. Q = 0.01, beta = 0.1: A and B
      // (1 - beta) Q = 0.009 each, both together beta Q = 0.001.
      {.name = "MembersOfACommonCauseGroupAreDefinedByIt",
       .files = ModelAndScript(
           kHead +
               "<open-psa>\n"
               "  <define-gate name=\"top\"><or><basic-event name=\"A\"/><basic-event name=\"B\"/>"
               "</or></define-gate>\n"
               "  <define-CCF-group name=\"G\" model=\"beta-factor\">\n"
               "    <members><basic-event name=\"A\"/><basic-event name=\"B\"/></members>\n"
               "    <distribution><float value=\"0.01\"/></distribution>\n"
               "    <factor><float value=\"0.1\"/></factor>\n"
               "  </define-CCF-group>\n"
               "</open-psa>\n",
           "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
           "  <compute><probability top-event=\"top\" output=\"p.txt\"/></compute>\n"),
       .out = "Top-Event top\n  #Gates      1\n  #BE         3\n  #Modules    0\nbye\n",
       .produced = {{"p.txt", Probability("top", 0, 0.009 + 0.009 + 0.001)}}},

      // ---- Integer division and Booleans in arithmetic ----
      // a and b read 0, c 0.02: the top event 0.02. Each is named at the
      // build, with the line of its definition; the exact division of c is
      // not named.
      {.name = "ATruncatingDivisionAndABooleanAreTracedToTheirDefinitions",
       .files = ModelAndScript(kArithmetic,
                               "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                               "  <compute><probability top-event=\"top\" output=\"p.txt\"/>"
                               "</compute>\n"),
       .out = "Top-Event top\n  #Gates      1\n  #BE         3\n  #Modules    0\nbye\n",
       .err = Warning("The value of parameter p (line 7) comes from a division of two integers "
                      "that drops the remainder (div(1, 1000) is 0): write one of them as a "
                      "real\n") +
              Warning("The probability of basic event b (line 5) uses a Boolean as a number: the "
                      "operation gives no number and reads as 0\n"),
       .produced = {{"p.txt", Probability("top", 0, 0 + 0 + 2 * 0.01)}}},

      // ---- Probabilities outside [0, 1] ----
      // top := and(x, z), x = 0.1, z = 0.2 t: in range at the build (t = 0),
      // 2 at t = 10, where the computation takes it as 1: 0.1 * 1.
      {.name = "AProbabilityOutsideTheUnitIntervalIsNamedWhereItIsComputed",
       .files = ModelAndScript(
           kHead +
               "<open-psa>\n"
               "  <define-gate name=\"top\"><and><basic-event name=\"x\"/>"
               "<basic-event name=\"z\"/></and></define-gate>\n"
               "  <define-basic-event name=\"x\"><float value=\"0.1\"/></define-basic-event>\n"
               "  <define-basic-event name=\"z\"><mul><mission-time/><float value=\"0.2\"/></mul>"
               "</define-basic-event>\n"
               "</open-psa>\n",
           "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
           "  <compute><probability top-event=\"top\" mission-time=\"10\" output=\"p.txt\"/>"
           "<probability top-event=\"top\" mission-time=\"20\" output=\"q.txt\"/></compute>\n"),
       .out = "Top-Event top\n  #Gates      1\n  #BE         2\n  #Modules    0\nbye\n",
       .err = Warning("The probability of basic event z at mission time 10 is 2, outside [0, 1]\n"),
       .produced = {{"p.txt", Probability("top", 10, 0.1 * 1)},
                    {"q.txt", Probability("top", 20, 0.1 * 1)}}},

      // ---- Cutoffs that leave no cutset ----
      // Built at date 0, every probability is 0 and the minimum probability
      // removes the one cutset: the build says so, and so does the curve,
      // which reads 0 everywhere.
      {.name = "ACurveOfCutsetsBuiltWhereEveryProbabilityIsZero",
       .files = AgeingCurve("0"),
       .out = kAgeingReport + "bye\n",
       .err = WarningAt(5, "<minimal-cutsets mission-time=\"0\" />",
                        "The cutoff (minimum probability 1e-09) removed every minimal cutset of "
                        "top at mission time 0: its probability reads 0\n") +
              WarningAt(6,
                        "<probability last-date=\"1000\" step=\"500\" smooth-curve=\"off\" "
                        "output=\"c.txt\" />",
                        "The minimal cutsets of top were built at mission time 0, where every "
                        "basic event has probability 0, under the minimum probability 1e-09: the "
                        "cutoff removed them all and the curve reads 0; build them at the "
                        "mission time of interest, or without a minimum probability\n"),
       .produced = {{"c.txt", "date\tPr/PFD\n0\t0\n500\t0\n1000\t0\n"}}},
      // Built at the last date of the curve, the cutset is kept.
      {.name = "ACurveOfCutsetsBuiltAtTheMissionTimeOfInterest",
       .files = AgeingCurve("1000"),
       .out = kAgeingReport + "bye\n",
       .produced = {{"c.txt", "date\tPr/PFD\n0\t" + G(Ageing(0)) + "\n500\t" + G(Ageing(500)) +
                                  "\n1000\t" + G(Ageing(1000)) + "\n"}}},
      // top := and(a, g), g := not a: false whatever the probabilities, so
      // its lack of cutsets owes nothing to the cutoff.
      {.name = "AFalseTopEventIsNotTakenForACutoff",
       .files = ModelAndScript(
           kHead +
               "<open-psa>\n"
               "  <define-gate name=\"top\"><and><basic-event name=\"a\"/><gate name=\"g\"/>"
               "</and></define-gate>\n"
               "  <define-gate name=\"g\"><not><basic-event name=\"a\"/></not></define-gate>\n"
               "  <define-basic-event name=\"a\"><float value=\"0.1\"/></define-basic-event>\n"
               "</open-psa>\n",
           "  <build><minimal-cutsets top-event=\"top\" minimum-probability=\"0.01\"/></build>\n"),
       .out = "Top-Event top\n  #Gates      1\n  #BE         1\n  #Modules    0\nbye\n"},
  };
}

class ValueWarningsTest : public ::testing::TestWithParam<E2ECase> {};

TEST_P(ValueWarningsTest, GivesItsExactOutputs) { vorntest::RunE2ECase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Commands, ValueWarningsTest, ::testing::ValuesIn(Cases()),
                         vorntest::E2ECaseName);

}  // namespace value_warnings_test
