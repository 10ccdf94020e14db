// End-to-end runs of the checks that guard the rewriting and the evaluation
// of a model: cycles of gates and of parameters, connectives whose value
// cannot depend on their arguments, and probabilities outside [0, 1]. A
// cycle is refused by the model check and before the rewriting commands and
// the compute commands over the whole model start, which otherwise would
// never end (gates) or read a value never computed (parameters). Each case
// runs the engine program in a fresh working directory and compares
// standard output, standard error, exit status and files exactly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/E2ECase.h"

namespace model_checks_test {

using vorntest::E2ECase;
using vorntest::Error;
using vorntest::ModelAndScript;
using vorntest::Warning;

const std::string& kHead = vorntest::kXmlHead;

// The model m.xml with the gates and the basic events x, y and z; x's
// probability is the parameter a, computed from b, named after it.
std::string Model(const std::string& gates, const std::string& x = "0.1",
                  const std::string& y = "0.2", const std::string& z = "0.3",
                  const std::string& parameters = "") {
  return kHead + "<open-psa>\n" + gates +
         "  <define-basic-event name=\"x\">" + x + "</define-basic-event>\n"
         "  <define-basic-event name=\"y\">" + y + "</define-basic-event>\n"
         "  <define-basic-event name=\"z\">" + z + "</define-basic-event>\n" +
         parameters + "</open-psa>\n";
}

std::string Real(const std::string& value) { return "<float value=\"" + value + "\"/>"; }

// top := or(g, y); g := or(g, x).
const std::string kGateAmongItsArguments = Model(
    "  <define-gate name=\"top\"><or><gate name=\"g\"/><basic-event name=\"y\"/></or>"
    "</define-gate>\n"
    "  <define-gate name=\"g\"><or><gate name=\"g\"/><basic-event name=\"x\"/></or>"
    "</define-gate>\n",
    Real("0.1"), Real("0.2"), Real("0.3"));

// top := or(g, x); g := g.
const std::string kGateDefinedAsItself = Model(
    "  <define-gate name=\"top\"><or><gate name=\"g\"/><basic-event name=\"x\"/></or>"
    "</define-gate>\n"
    "  <define-gate name=\"g\"><gate name=\"g\"/></define-gate>\n",
    Real("0.1"), Real("0.2"), Real("0.3"));

// top := and(g1, x); g1 := g2; g2 := not(g1).
const std::string kGatesDefinedAsEachOther = Model(
    "  <define-gate name=\"top\"><and><gate name=\"g1\"/><basic-event name=\"x\"/></and>"
    "</define-gate>\n"
    "  <define-gate name=\"g1\"><gate name=\"g2\"/></define-gate>\n"
    "  <define-gate name=\"g2\"><not><gate name=\"g1\"/></not></define-gate>\n",
    Real("0.1"), Real("0.2"), Real("0.3"));

const std::string kOrOfTheEvents =
    "  <define-gate name=\"top\"><or><basic-event name=\"x\"/><basic-event name=\"y\"/>"
    "<basic-event name=\"z\"/></or></define-gate>\n";

// x's probability is a, a := b * 2 and b := a.
const std::string kCycleOfParameters =
    Model(kOrOfTheEvents, "<parameter name=\"a\"/>", Real("0.2"), Real("0.3"),
          "  <define-parameter name=\"a\"><mul><parameter name=\"b\"/>" + Real("2") +
              "</mul></define-parameter>\n"
              "  <define-parameter name=\"b\"><parameter name=\"a\"/></define-parameter>\n");

// At mission time 10: x is 2, y is -0.5, z is 10 * 0.2 = 2.
const std::string kOutOfRange =
    Model(kOrOfTheEvents, Real("2"), Real("-0.5"),
          "<mul><mission-time/>" + Real("0.2") + "</mul>");
// Their probabilities at mission time 10 (z: 10 * 0.2).
const std::string kXOutOfRange =
    "The probability of basic event x at mission time 10 is 2, outside [0, 1]\n";
const std::string kYOutOfRange =
    "The probability of basic event y at mission time 10 is -0.5, outside [0, 1]\n";
const std::string kZOutOfRange =
    "The probability of basic event z at mission time 10 is 2, outside [0, 1]\n";

// top := or(g, k, m, n, y); g := atleast 5 of (x, y, z); k := atmost -1 of
// (x, y); m := and(); n := or(not(x), nor()).
const std::string kConstantConnectives = Model(
    "  <define-gate name=\"top\"><or><gate name=\"g\"/><gate name=\"k\"/><gate name=\"m\"/>"
    "<gate name=\"n\"/><basic-event name=\"y\"/></or></define-gate>\n"
    "  <define-gate name=\"g\"><atleast min=\"5\"><basic-event name=\"x\"/>"
    "<basic-event name=\"y\"/><basic-event name=\"z\"/></atleast></define-gate>\n"
    "  <define-gate name=\"k\"><atmost max=\"-1\"><basic-event name=\"x\"/>"
    "<basic-event name=\"y\"/></atmost></define-gate>\n"
    "  <define-gate name=\"m\"><and/></define-gate>\n"
    "  <define-gate name=\"n\"><or><not><basic-event name=\"x\"/></not><nor/></or></define-gate>\n",
    Real("0.1"), Real("0.2"), Real("0.3"));

// top := atleast 5 of (x, y, z): the rewriting makes it the constant false.
const std::string kTopNeverTrue = Model(
    "  <define-gate name=\"top\"><atleast min=\"5\"><basic-event name=\"x\"/>"
    "<basic-event name=\"y\"/><basic-event name=\"z\"/></atleast></define-gate>\n",
    Real("0.1"), Real("0.2"), Real("0.3"));

// top := and(g1, g2); g1 := or(x, g3); g2 := or(g3, z); g3 := and(x, y):
// g3 is reached twice, which is no cycle. x = a = b * 2 = 0.1.
const std::string kAcyclic = Model(
    "  <define-gate name=\"top\"><and><gate name=\"g1\"/><gate name=\"g2\"/></and>"
    "</define-gate>\n"
    "  <define-gate name=\"g1\"><or><basic-event name=\"x\"/><gate name=\"g3\"/></or>"
    "</define-gate>\n"
    "  <define-gate name=\"g2\"><or><gate name=\"g3\"/><basic-event name=\"z\"/></or>"
    "</define-gate>\n"
    "  <define-gate name=\"g3\"><and><basic-event name=\"x\"/><basic-event name=\"y\"/></and>"
    "</define-gate>\n",
    "<parameter name=\"a\"/>", Real("0.2"), Real("0.3"),
    "  <define-parameter name=\"a\"><mul><parameter name=\"b\"/>" + Real("2") +
        "</mul></define-parameter>\n"
        "  <define-parameter name=\"b\">" + Real("0.05") + "</define-parameter>\n");

// kAcyclic as normalize leaves it: nothing in it is rewritten, and the
// model export lists the events by name.
const std::string kNormalized =
    kHead +
    "<!DOCTYPE open-psa>\n"
    "<open-psa >\n"
    "  <define-gate name=\"g1\" >\n"
    "    <or >\n"
    "      <basic-event name=\"x\" />\n"
    "      <gate name=\"g3\" />\n"
    "    </or>\n"
    "  </define-gate>\n"
    "  <define-gate name=\"g2\" >\n"
    "    <or >\n"
    "      <gate name=\"g3\" />\n"
    "      <basic-event name=\"z\" />\n"
    "    </or>\n"
    "  </define-gate>\n"
    "  <define-gate name=\"g3\" >\n"
    "    <and >\n"
    "      <basic-event name=\"x\" />\n"
    "      <basic-event name=\"y\" />\n"
    "    </and>\n"
    "  </define-gate>\n"
    "  <define-gate name=\"top\" >\n"
    "    <and >\n"
    "      <gate name=\"g1\" />\n"
    "      <gate name=\"g2\" />\n"
    "    </and>\n"
    "  </define-gate>\n"
    "  <define-basic-event name=\"x\" >\n"
    "    <parameter name=\"a\" />\n"
    "  </define-basic-event>\n"
    "  <define-basic-event name=\"y\" >\n"
    "    <float value=\"0.2\" />\n"
    "  </define-basic-event>\n"
    "  <define-basic-event name=\"z\" >\n"
    "    <float value=\"0.3\" />\n"
    "  </define-basic-event>\n"
    "  <define-parameter name=\"a\" >\n"
    "    <mul >\n"
    "      <parameter name=\"b\" />\n"
    "      <float value=\"2\" />\n"
    "    </mul>\n"
    "  </define-parameter>\n"
    "  <define-parameter name=\"b\" >\n"
    "    <float value=\"0.05\" />\n"
    "  </define-parameter>\n"
    "</open-psa>\n";

const std::string kCheckModel = "  <check><model/></check>\n";
const std::string kBuildMinimalCutsets =
    "  <build><minimal-cutsets top-event=\"top\"/></build>\n";
const std::string kPrintModel = "  <print><model output=\"out.xml\"/></print>\n";

std::vector<E2ECase> Cases() {
  const std::string selfCycle = Error("Cycle of gates: g -> g\n");
  const std::string mutualCycle = Error("Cycle of gates: g1 -> g2 -> g1\n");
  const std::string parameterCycle = Error("Cycle of parameters: a -> b -> a\n");
  const std::string constants =
      Error("atleast 5 of 3 arguments in gate g can never be true\n") +
      Error("atmost -1 of 2 arguments in gate k can never be true\n") +
      Error("and without arguments in gate m is always true\n") +
      Error("nor without arguments in gate n is always true\n");
  const std::string progress = "Top-Event top\n  #Gates      4\n  #BE         3\n  #Modules    0\n";
  return {
      // ---- Cycles of gates ----
      {.name = "CheckModelNamesAGateAmongItsOwnArguments",
       .files = ModelAndScript(kGateAmongItsArguments, kCheckModel),
       .out = "bye\n",
       .err = selfCycle,
       .status = 1},
      // Module detection went round the cycle, its memory growing.
      {.name = "BuildMinimalCutsetsRefusesAGateAmongItsOwnArguments",
       .files = ModelAndScript(kGateAmongItsArguments, kBuildMinimalCutsets + kPrintModel),
       .out = "bye\n",
       .err = selfCycle,
       .status = 1,
       .absent = {"out.xml"}},
      {.name = "BuildSystemRefusesTwoGatesDefinedAsEachOther",
       .files = ModelAndScript(kGatesDefinedAsEachOther,
                               "  <build><system top-event=\"top\"/></build>\n"),
       .out = "bye\n",
       .err = mutualCycle,
       .status = 1},
      // Dereferencing followed the chain of aliases forever.
      {.name = "NormalizeRefusesAGateDefinedAsItself",
       .files = ModelAndScript(kGateDefinedAsItself,
                               "  <normalize top-event=\"top\"/>\n" + kPrintModel),
       .out = "bye\n",
       .err = selfCycle,
       .status = 1,
       .absent = {"out.xml"}},
      {.name = "NormalizeRefusesTwoGatesDefinedAsEachOtherThroughANegation",
       .files = ModelAndScript(kGatesDefinedAsEachOther, "  <normalize top-event=\"top\"/>\n"),
       .out = "bye\n",
       .err = mutualCycle,
       .status = 1},

      // ---- Cycles of parameters: x's probability read as 0 ----
      {.name = "CheckModelNamesACycleOfParameters",
       .files = ModelAndScript(kCycleOfParameters, kCheckModel),
       .out = "bye\n",
       .err = parameterCycle,
       .status = 1},
      {.name = "ComputeProbabilitiesOfBasicEventsRefusesACycleOfParameters",
       .files = ModelAndScript(kCycleOfParameters,
                               "  <compute><probabilities-of-basic-events output=\"be.txt\"/>"
                               "</compute>\n"),
       .out = "bye\n",
       .err = parameterCycle,
       .status = 1,
       .absent = {"be.txt"}},
      {.name = "ComputeValuesOfParametersRefusesACycleOfParameters",
       .files = ModelAndScript(kCycleOfParameters,
                               "  <compute><values-of-parameters output=\"v.txt\"/></compute>\n"),
       .out = "bye\n",
       .err = parameterCycle,
       .status = 1,
       .absent = {"v.txt"}},
      {.name = "BuildMinimalCutsetsRefusesACycleOfParameters",
       .files = ModelAndScript(kCycleOfParameters, kBuildMinimalCutsets),
       .out = "bye\n",
       .err = parameterCycle,
       .status = 1},

      // ---- Probabilities outside [0, 1] ----
      {.name = "CheckModelNamesProbabilitiesOutsideTheUnitInterval",
       .files = ModelAndScript(kOutOfRange,
                               "  <set><option name=\"mission-time\" value=\"10\"/></set>\n" +
                                   kCheckModel),
       .out = "bye\n",
       .err = Error(kXOutOfRange) + Error(kYOutOfRange) + Error(kZOutOfRange),
       .status = 1},
      {.name = "CheckBasicEventsNamesProbabilitiesOutsideTheUnitInterval",
       .files = ModelAndScript(kOutOfRange,
                               "  <set><option name=\"mission-time\" value=\"10\"/></set>\n"
                               "  <check><basic-events/></check>\n"),
       .out = "bye\n",
       .err = Error(kXOutOfRange) + Error(kYOutOfRange) + Error(kZOutOfRange),
       .status = 1},
      // The listing shows the probabilities as computed, and the
      // computations clamp them (x and z are certain, y impossible); the
      // build, the first to use them, names each once.
      {.name = "ComputeAndBuildStillTakeProbabilitiesOutsideTheUnitInterval",
       .files = ModelAndScript(kOutOfRange,
                               "  <compute><probabilities-of-basic-events mission-time=\"10\" "
                               "output=\"be.txt\"/></compute>\n"
                               "  <build><minimal-cutsets top-event=\"top\" mission-time=\"10\"/>"
                               "</build>\n"
                               "  <print><minimal-cutsets top-event=\"top\" mission-time=\"10\" "
                               "output=\"mcs.txt\"/></print>\n"),
       .out = "Top-Event top\n  #Gates      1\n  #BE         3\n  #Modules    0\nbye\n",
       .err = Warning(kXOutOfRange) + Warning(kYOutOfRange) + Warning(kZOutOfRange),
       .produced = {{"mcs.txt", "1\t1\t0.5\tx\n2\t1\t0.5\tz\n"},
                    {"be.txt", "Pr\tx\t10\t2\nPr\ty\t10\t-0.5\nPr\tz\t10\t2\n"}}},

      // ---- Connectives whose value cannot depend on their arguments ----
      {.name = "CheckModelNamesConstantConnectives",
       .files = ModelAndScript(kConstantConnectives, kCheckModel),
       .out = "bye\n",
       .err = constants,
       .status = 1},
      {.name = "BuildMinimalCutsetsNamesConstantConnectives",
       .files = ModelAndScript(kConstantConnectives, kBuildMinimalCutsets),
       .out = "bye\n",
       .err = constants,
       .status = 1},
      // Rewritten, the top event became the constant false, which the
      // flat-form check reported as "The current version handles flat
      // formulas only (top)".
      {.name = "BuildSystemNamesATopEventThatCanNeverBeTrue",
       .files = ModelAndScript(kTopNeverTrue, "  <build><system top-event=\"top\"/></build>\n"),
       .out = "bye\n",
       .err = Error("atleast 5 of 3 arguments in gate top can never be true\n"),
       .status = 1},
      {.name = "NormalizeRefusesAConstantConnective",
       .files = ModelAndScript(kTopNeverTrue, "  <normalize top-event=\"top\"/>\n" + kPrintModel),
       .out = "bye\n",
       .err = Error("atleast 5 of 3 arguments in gate top can never be true\n"),
       .status = 1,
       .absent = {"out.xml"}},

      // ---- A model without any of these: as before ----
      {.name = "AcyclicModelPassesTheChecksAndBuilds",
       .files = ModelAndScript(kAcyclic, kCheckModel + kBuildMinimalCutsets +
                                             "  <print><minimal-cutsets top-event=\"top\" "
                                             "output=\"mcs.txt\"/></print>\n"
                                             "  <compute><values-of-parameters output=\"v.txt\"/>"
                                             "<probabilities-of-basic-events output=\"be.txt\"/>"
                                             "<probability top-event=\"top\" output=\"p.txt\"/>"
                                             "</compute>\n"),
       .out = progress + "bye\n",
       .produced = {{"mcs.txt", "1\t0.03\t0.6\tx\tz\n2\t0.02\t0.4\tx\ty\n"},
                    {"v.txt", "value\ta\t0\t0.1\nvalue\tb\t0\t0.05\n"},
                    {"be.txt", "Pr\tx\t0\t0.1\nPr\ty\t0\t0.2\nPr\tz\t0\t0.3\n"},
                    {"p.txt", "top-event\tmission-time\tprobability\ntop\t0\t0.05\n"}}},
      {.name = "AcyclicModelNormalizes",
       .files = ModelAndScript(kAcyclic, "  <normalize top-event=\"top\"/>\n" + kPrintModel),
       .out = "bye\n",
       .produced = {{"out.xml", kNormalized}}},
  };
}

class ModelChecksTest : public ::testing::TestWithParam<E2ECase> {};

TEST_P(ModelChecksTest, GivesItsExactOutputs) { vorntest::RunE2ECase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Commands, ModelChecksTest, ::testing::ValuesIn(Cases()),
                         vorntest::E2ECaseName);

}  // namespace model_checks_test
