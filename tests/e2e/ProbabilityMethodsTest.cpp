// End-to-end runs of the option probability-method: the min-cut upper bound
// (mcub) beside the rare-event sum in every command that quantifies (one
// date, importance factors, sampling, failure intensity), the option taken
// from set, and the refusal of a word that names no method; the exact
// method from the system of build system alone (overlapping cutsets, a
// negation, a module, the same figures when cutsets exist too, sampling and
// curves, no system, a node budget too small). Every figure is worked out by
// hand in the test.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/E2ECase.h"

namespace probability_methods_test {

using vorntest::E2ECase;
using vorntest::ErrorAt;
using vorntest::G;
using vorntest::ModelAndScript;

const std::string& kHead = vorntest::kXmlHead;

// top := or(g1, g2), g1 := and(a, b), g2 := and(a, c): the cutsets {a, b}
// and {a, c}, of probabilities 0.1 and 0.2, share a.
const std::string kShared =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><gate name=\"g1\"/><gate name=\"g2\"/></or></define-gate>\n"
    "  <define-gate name=\"g1\"><and><basic-event name=\"a\"/><basic-event name=\"b\"/></and>"
    "</define-gate>\n"
    "  <define-gate name=\"g2\"><and><basic-event name=\"a\"/><basic-event name=\"c\"/></and>"
    "</define-gate>\n"
    "  <define-basic-event name=\"a\"><float value=\"0.5\"/></define-basic-event>\n"
    "  <define-basic-event name=\"b\"><float value=\"0.2\"/></define-basic-event>\n"
    "  <define-basic-event name=\"c\"><float value=\"0.4\"/></define-basic-event>\n"
    "</open-psa>\n";
const std::string kSharedReport = "Top-Event top\n  #Gates      3\n  #BE         3\n  #Modules    0\n";

// top := or(a, b), p(a) = lam / 2, p(b) = lam, lam drawn from [0, 1].
const std::string kUncertain =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><basic-event name=\"a\"/><basic-event name=\"b\"/></or>"
    "</define-gate>\n"
    "  <define-basic-event name=\"a\"><mul><parameter name=\"lam\"/><float value=\"0.5\"/></mul>"
    "</define-basic-event>\n"
    "  <define-basic-event name=\"b\"><parameter name=\"lam\"/></define-basic-event>\n"
    "  <define-parameter name=\"lam\"><uniform-deviate><float value=\"0\"/><float value=\"1\"/>"
    "</uniform-deviate></define-parameter>\n"
    "</open-psa>\n";

// top := or(a, b), exponential laws of rates 1e-3 and 2e-3.
const std::string kRates =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><basic-event name=\"a\"/><basic-event name=\"b\"/></or>"
    "</define-gate>\n"
    "  <define-basic-event name=\"a\"><exponential><float value=\"0.001\"/><mission-time/>"
    "</exponential></define-basic-event>\n"
    "  <define-basic-event name=\"b\"><exponential><float value=\"0.002\"/><mission-time/>"
    "</exponential></define-basic-event>\n"
    "</open-psa>\n";
const std::string kOrReport = "Top-Event top\n  #Gates      1\n  #BE         2\n  #Modules    0\n";

const std::string kBuild = "  <build><minimal-cutsets top-event=\"top\"/></build>\n";
const std::string kBuildSystem = "  <build><system top-event=\"top\"/></build>\n";

// top := or(g1, g2), g1 := and(a, b), g2 := and(a, c), with p = 0.5, 0.4,
// 0.6: the cutsets {a, b} and {a, c} overlap in a. Exactly,
// P = p(a) (1 - (1 - p(b)) (1 - p(c))) = 0.5 * 0.76 = 0.38; the rare-event
// sum is 0.2 + 0.3 = 0.5.
const std::string kOverlap =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><gate name=\"g1\"/><gate name=\"g2\"/></or></define-gate>\n"
    "  <define-gate name=\"g1\"><and><basic-event name=\"a\"/><basic-event name=\"b\"/></and>"
    "</define-gate>\n"
    "  <define-gate name=\"g2\"><and><basic-event name=\"a\"/><basic-event name=\"c\"/></and>"
    "</define-gate>\n"
    "  <define-basic-event name=\"a\"><float value=\"0.5\"/></define-basic-event>\n"
    "  <define-basic-event name=\"b\"><float value=\"0.4\"/></define-basic-event>\n"
    "  <define-basic-event name=\"c\"><float value=\"0.6\"/></define-basic-event>\n"
    "</open-psa>\n";

// top := or(and(a, not b), and(b, c)), p = 0.5, 0.4, 0.6: the two terms
// are disjoint, so P = 0.5 * 0.6 + 0.4 * 0.6 = 0.54.
const std::string kNegation =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><gate name=\"g1\"/><gate name=\"g2\"/></or></define-gate>\n"
    "  <define-gate name=\"g1\"><and><basic-event name=\"a\"/><not><basic-event name=\"b\"/>"
    "</not></and></define-gate>\n"
    "  <define-gate name=\"g2\"><and><basic-event name=\"b\"/><basic-event name=\"c\"/></and>"
    "</define-gate>\n"
    "  <define-basic-event name=\"a\"><float value=\"0.5\"/></define-basic-event>\n"
    "  <define-basic-event name=\"b\"><float value=\"0.4\"/></define-basic-event>\n"
    "  <define-basic-event name=\"c\"><float value=\"0.6\"/></define-basic-event>\n"
    "</open-psa>\n";

std::string Probability(double p) {
  return "top-event\tmission-time\tprobability\ntop\t0\t" + G(p) + "\n";
}

// One line of the importance table with every column: the event, its
// occurrences, p, Pr|1, Pr|0 and M, then CIF, DIF, RAW, RRW and FV from
// them and P.
std::string ImportanceRow(const std::string& event, int occurrences, double P, double p,
                          double ifTrue, double ifFalse, double m) {
  return event + "\t" + std::to_string(occurrences) + "\t" + G(p) + "\t" + G(ifTrue) + "\t" +
         G(ifFalse) + "\t" + G(m) + "\t" + G(p * m / P) + "\t" + G(p * ifTrue / P) + "\t" +
         G(ifTrue / P) + "\t" + G(ifFalse == 0 ? 0 : P / ifFalse) + "\t" + G((P - ifFalse) / P) +
         "\n";
}

// The exact method, its figures and its errors.
std::vector<E2ECase> ExactCases() {
  const std::string allColumns =
      " print-conditional-probability-1=\"on\" print-conditional-probability-0=\"on\""
      " print-Fussel-Vesely-importance-factor=\"on\"";
  const std::string header =
      "basic-event\toccurrences\tPr\tPr|1\tPr|0\tMIF\tCIF\tDIF\tRAW\tRRW\tFV\n";
  const std::string exact = " probability-method=\"exact\"";
  // lam is the generator's first uniform number from seed 12345.
  const double lam = 612281237.0 / 2147483647.0;
  // top := or(a, b) with exponential laws of rates 1e-3 and 2e-3:
  // Q(t) = 1 - exp(-0.003 t) exactly, and w(t) = 0.003 exp(-0.003 t), so
  // that the conditional failure intensity w / (1 - Q) is 0.003.
  std::string curve = "date\tPr/PFD\n";
  std::string intensity = "date\tCFI\tPFH\n";
  for (double t : {0.0, 50.0, 100.0}) {
    curve += G(t) + "\t" + G(1 - std::exp(-0.003 * t)) + "\n";
    intensity += G(t) + "\t" + G(0.003) + "\t" + G(0.003 * std::exp(-0.003 * t)) + "\n";
  }
  const std::string overlapElement =
      "<probability top-event=\"top\" probability-method=\"exact\" output=\"p.txt\" />";
  return {
      // After build system alone. a: P = 0.76 p(a), so M = Pr|1 = 0.76 and
      // Pr|0 = 0. b: certain, P = p(a) = 0.5; impossible, P = p(a) p(c) =
      // 0.3; M = 0.2. c: 0.5 and p(a) p(b) = 0.2, M = 0.3. No cutset is
      // counted: occurrences 0.
      {.name = "ExactOverlappingCutsets",
       .files = ModelAndScript(kOverlap, kBuildSystem +
                                             "  <compute>\n"
                                             "    <probability top-event=\"top\"" + exact +
                                             " output=\"p.txt\"/>\n"
                                             "    <importance-factors top-event=\"top\"" +
                                             exact + " output=\"i.txt\"" + allColumns +
                                             "/>\n"
                                             "  </compute>\n"),
       .out = "bye\n",
       .produced = {{"p.txt", Probability(0.38)},
                    {"i.txt", Probability(0.38) + header +
                                  ImportanceRow("a", 0, 0.38, 0.5, 0.76, 0, 0.76) +
                                  ImportanceRow("b", 0, 0.38, 0.4, 0.5, 0.3, 0.2) +
                                  ImportanceRow("c", 0, 0.38, 0.6, 0.5, 0.2, 0.3)}}},
      // With the cutsets built too, the sum reads 0.5 and exact still 0.38.
      {.name = "ExactBesideTheCutsets",
       .files = ModelAndScript(kOverlap, kBuild +
                                             "  <compute>\n"
                                             "    <probability top-event=\"top\" output=\"p.txt\"/>\n"
                                             "    <probability top-event=\"top\"" + exact +
                                             " output=\"p.txt\" mode=\"append\"/>\n"
                                             "  </compute>\n"),
       .out = kSharedReport + "bye\n",
       .produced = {{"p.txt", Probability(0.5) + Probability(0.38)}}},
      // A negation: P = p(a) (1 - p(b)) + p(b) p(c) = 0.3 + 0.24. b: certain,
      // P = p(c) = 0.6; impossible, P = p(a) = 0.5; M = 0.1. a: 0.24 + 0.6
      // and 0.24, M = 0.6. c: 0.3 + 0.4 and 0.3, M = 0.4.
      {.name = "ExactNegation",
       .files = ModelAndScript(kNegation, kBuildSystem +
                                              "  <compute><importance-factors top-event=\"top\"" +
                                              exact + " output=\"i.txt\"" + allColumns +
                                              "/></compute>\n"),
       .out = "bye\n",
       .produced = {{"i.txt", Probability(0.54) + header +
                                  ImportanceRow("a", 0, 0.54, 0.5, 0.84, 0.24, 0.6) +
                                  ImportanceRow("b", 0, 0.54, 0.4, 0.6, 0.5, 0.1) +
                                  ImportanceRow("c", 0, 0.54, 0.6, 0.7, 0.3, 0.4)}}},
      // The module G := and(a, or(b, c)) has its own diagram:
      // P = 1 - (1 - p(d)) (1 - p(a) (1 - (1 - p(b)) (1 - p(c)))).
      {.name = "ExactModule",
       .files = {{"m.xml", vorntest::ReadFixture("module.xml")},
                 {"s.xml", vorntest::Script("m.xml", kBuildSystem +
                                                         "  <compute><probability"
                                                         " top-event=\"top\"" + exact +
                                                         " output=\"p.txt\"/></compute>\n")}},
       .out = "bye\n",
       .produced = {{"p.txt", Probability(1 - 0.5 * (1 - 0.1 * (1 - 0.8 * 0.7)))}}},
      // One try: 1 - (1 - lam / 2)(1 - lam), the events being independent.
      {.name = "ExactSampling",
       .files = ModelAndScript(kUncertain,
                               kBuildSystem + "  <compute><sensitivity top-event=\"top\"" + exact +
                                   " number-of-tries=\"1\" number-of-bins=\"0\""
                                   " output=\"s.txt\"/></compute>\n"),
       .out = "bye\n",
       .produced = {{"s.txt",
                     "top-event\tmean\tstandard-deviation\tconfidence-range\t\terror-factor\n"
                     "top\t" + G(1 - (1 - lam / 2) * (1 - lam)) + "\t0\t" +
                         G(1 - (1 - lam / 2) * (1 - lam)) + "\t" +
                         G(1 - (1 - lam / 2) * (1 - lam)) + "\t0\n"}}},
      {.name = "ExactCurves",
       .files = ModelAndScript(
           kRates, kBuildSystem +
                       "  <compute>\n"
                       "    <probability top-event=\"top\"" + exact +
                       " last-date=\"100\" step=\"50\" add-singular-points=\"off\""
                       " smooth-curve=\"off\" output=\"u.txt\"/>\n"
                       "    <failure-intensity top-event=\"top\"" + exact +
                       " last-date=\"100\" step=\"50\" add-singular-points=\"off\""
                       " smooth-curve=\"off\" print-probability-of-failure-per-hour=\"on\""
                       " output=\"f.txt\"/>\n"
                       "  </compute>\n"),
       .out = "bye\n",
       .produced = {{"u.txt", curve}, {"f.txt", intensity}}},
      // No build: no system to read, and no file.
      {.name = "ExactWithoutSystem",
       .files = ModelAndScript(kOverlap, "  <compute>\n    <probability top-event=\"top\"" +
                                             exact + " output=\"p.txt\"/>\n  </compute>\n"),
       .out = "bye\n",
       .err = ErrorAt(5, overlapElement,
                      "No system handle system: the exact method needs a build system first\n"),
       .status = 1,
       .absent = {"p.txt"}},
      // The top diagram needs more than the terminal and two nodes: the
      // build stops when the arena of 3 nodes is full. The file written
      // before is left as it was.
      {.name = "ExactNodeBudgetPassed",
       .files = ModelAndScript(kOverlap, kBuildSystem +
                                             "  <compute>\n"
                                             "    <probabilities-of-basic-events output=\"p.txt\"/>\n"
                                             "    <probability top-event=\"top\"" + exact +
                                             " bdd-node-budget=\"3\" output=\"p.txt\""
                                             " mode=\"append\"/>\n"
                                             "  </compute>\n"),
       .out = "bye\n",
       .err = ErrorAt(7,
                      "<probability top-event=\"top\" probability-method=\"exact\" "
                      "bdd-node-budget=\"3\" output=\"p.txt\" mode=\"append\" />",
                      "The decision diagram of top passes the node budget of 3 nodes (3 reached): "
                      "raise bdd-node-budget or choose another probability-method\n"),
       .status = 1,
       .produced = {{"p.txt", "Pr\ta\t0\t0.5\nPr\tb\t0\t0.4\nPr\tc\t0\t0.6\n"}}},
      {.name = "ExactNodeBudgetOutOfRange",
       .files = ModelAndScript(kOverlap, kBuildSystem +
                                             "  <compute><probability top-event=\"top\"" + exact +
                                             " bdd-node-budget=\"-1\" output=\"p.txt\"/>"
                                             "</compute>\n"),
       .out = "bye\n",
       .err = ErrorAt(5,
                      "<probability top-event=\"top\" probability-method=\"exact\" "
                      "bdd-node-budget=\"-1\" output=\"p.txt\" />",
                      "Out of range: bdd-node-budget must lie between 0 and 1073741824: -1\n"),
       .status = 1,
       .absent = {"p.txt"}},
  };
}

std::vector<E2ECase> Cases() {
  const std::string allColumns =
      " print-conditional-probability-1=\"on\" print-conditional-probability-0=\"on\""
      " print-Fussel-Vesely-importance-factor=\"on\"";
  // The bound of the shared cutsets: 1 - (1 - 0.1)(1 - 0.2); the sum 0.3.
  const double P = 1 - 0.9 * 0.8;
  // lam is the generator's first uniform number from seed 12345.
  const double lam = 612281237.0 / 2147483647.0;
  // Both laws at once: 1 - Q(t) = exp(-0.003 t), each event's intensity
  // rate (1 - p), its factor the other's 1 - p, so that w = 0.003 (1 - Q)
  // and the conditional failure intensity w / (1 - Q) is 0.003.
  std::string intensity = "date\tCFI\tPFH\n";
  for (double t : {0.0, 50.0, 100.0}) {
    double survival = std::exp(-0.001 * t) * std::exp(-0.002 * t);
    double w = 0.001 * std::exp(-0.001 * t) * std::exp(-0.002 * t) +
               0.002 * std::exp(-0.002 * t) * std::exp(-0.001 * t);
    intensity += G(t) + "\t" + G(w / survival) + "\t" + G(w) + "\n";
  }
  return {
      // The sum, then the bound appended to the same file.
      {.name = "OneDate",
       .files = ModelAndScript(
           kShared, kBuild + "  <compute>\n"
                             "    <probability top-event=\"top\" output=\"p.txt\"/>\n"
                             "    <probability top-event=\"top\" probability-method=\"mcub\""
                             " output=\"p.txt\" mode=\"append\"/>\n"
                             "  </compute>\n"),
       .out = kSharedReport + "bye\n",
       .produced = {{"p.txt", Probability(0.3) + Probability(P)}}},
      // a lies in both cutsets: M(a) = p(b)(1 - 0.2) + p(c)(1 - 0.1), and
      // with a certain the bound is that of {b}, {c}: 1 - 0.8 * 0.6 (the
      // linear form would give P - p M + M = 0.54); without a, 0. b lies in
      // one: M(b) = p(a)(1 - 0.2), Pr|1(b) = 1 - 0.5 * 0.8, Pr|0(b) = 0.2;
      // likewise c.
      {.name = "ImportanceFactors",
       .files = ModelAndScript(kShared, kBuild +
                                            "  <compute><importance-factors top-event=\"top\""
                                            " probability-method=\"mcub\" output=\"i.txt\"" +
                                            allColumns + "/></compute>\n"),
       .out = kSharedReport + "bye\n",
       .produced = {{"i.txt",
                     Probability(P) +
                         "basic-event\toccurrences\tPr\tPr|1\tPr|0\tMIF\tCIF\tDIF\tRAW\tRRW\tFV\n" +
                         ImportanceRow("a", 2, P, 0.5, 1 - 0.8 * 0.6, 0, 0.2 * 0.8 + 0.4 * 0.9) +
                         ImportanceRow("b", 1, P, 0.2, 1 - 0.5 * 0.8, 0.2, 0.5 * 0.8) +
                         ImportanceRow("c", 1, P, 0.4, 1 - 0.5 * 0.9, 0.1, 0.5 * 0.9)}}},
      // The option from set; a later set back to the default gives the sum.
      {.name = "MethodFromSet",
       .files = ModelAndScript(
           kShared, kBuild +
                        "  <set><option name=\"probability-method\" value=\"mcub\"/></set>\n"
                        "  <compute><probability top-event=\"top\" output=\"p.txt\"/></compute>\n"
                        "  <set><option name=\"probability-method\" value=\"rare-event\"/></set>\n"
                        "  <compute><probability top-event=\"top\" output=\"p.txt\""
                        " mode=\"append\"/></compute>\n"),
       .out = kSharedReport + "bye\n",
       .produced = {{"p.txt", Probability(P) + Probability(0.3)}}},
      // One try: 1 - (1 - lam / 2)(1 - lam) where the sum gives 1.5 lam.
      {.name = "Sampling",
       .files = ModelAndScript(kUncertain,
                               kBuild + "  <compute><sensitivity top-event=\"top\""
                                        " probability-method=\"mcub\" number-of-tries=\"1\""
                                        " number-of-bins=\"0\" output=\"s.txt\"/></compute>\n"),
       .out = kOrReport + "bye\n",
       .produced = {{"s.txt",
                     "top-event\tmean\tstandard-deviation\tconfidence-range\t\terror-factor\n"
                     "top\t" + G(1 - (1 - lam / 2) * (1 - lam)) + "\t0\t" +
                         G(1 - (1 - lam / 2) * (1 - lam)) + "\t" +
                         G(1 - (1 - lam / 2) * (1 - lam)) + "\t0\n"}}},
      {.name = "FailureIntensity",
       .files = ModelAndScript(
           kRates, kBuild + "  <compute><failure-intensity top-event=\"top\""
                            " probability-method=\"mcub\" last-date=\"100\" step=\"50\""
                            " add-singular-points=\"off\" smooth-curve=\"off\""
                            " print-probability-of-failure-per-hour=\"on\""
                            " output=\"f.txt\"/></compute>\n"),
       .out = kOrReport + "bye\n",
       .produced = {{"f.txt", intensity}}},
      // Refused before the output is opened.
      {.name = "UnknownMethod",
       .files = ModelAndScript(kShared, kBuild +
                                            "  <compute><probability top-event=\"top\""
                                            " probability-method=\"bdd\" output=\"p.txt\"/>"
                                            "</compute>\n"),
       .out = kSharedReport + "bye\n",
       .err = ErrorAt(5,
                      "<probability top-event=\"top\" probability-method=\"bdd\" "
                      "output=\"p.txt\" />",
                      "Unknown probability method bdd\n"),
       .status = 1,
       .absent = {"p.txt"}},
  };
}

class ProbabilityMethodsTest : public ::testing::TestWithParam<E2ECase> {};

TEST_P(ProbabilityMethodsTest, GivesItsExactOutputs) { vorntest::RunE2ECase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Commands, ProbabilityMethodsTest, ::testing::ValuesIn(Cases()),
                         vorntest::E2ECaseName);
INSTANTIATE_TEST_SUITE_P(Exact, ProbabilityMethodsTest, ::testing::ValuesIn(ExactCases()),
                         vorntest::E2ECaseName);

// The example of probable failures: two fans or more of four lost, each
// with 0.6, is F = 1 - 0.4^4 - 4 * 0.6 * 0.4^3 = 0.8208, and the room
// overheats with 1 - (1 - 0.05)(1 - F); the sum 0.05 + 6 * 0.36 is
// clamped to 1. A fan lost leaves one of three to lose, 1 - 0.4^3; a fan
// kept, two of three, 3 * 0.6^2 * 0.4 + 0.6^3.
TEST(ProbabilityMethods, TheVentilationExampleIsExactWhereTheSumIsClamped) {
  vorntest::ScratchDirectory work;
  vorntest::ProgramResult result =
      vorntest::RunExample(work, {"ventilation-analysis.xml", "ventilation.xml"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  const double F = 1 - std::pow(0.4, 4) - 4 * 0.6 * std::pow(0.4, 3);
  const double P = 1 - 0.95 * (1 - F);
  auto line = [](double p) {
    return "top-event\tmission-time\tprobability\noverheating\t0\t" + G(p) + "\n";
  };
  EXPECT_EQ(work.Read("ventilation-probability.txt"), line(P) + line(1));
  const double ifLost = 1 - 0.95 * std::pow(0.4, 3);
  const double ifKept = 1 - 0.95 * (1 - (3 * 0.36 * 0.4 + 0.216));
  std::string fans;
  for (const char* fan : {"fan-1", "fan-2", "fan-3", "fan-4"}) {
    double m = ifLost - ifKept;
    fans += std::string(fan) + "\t0.6\t" + G(ifLost) + "\t" + G(ifKept) + "\t" + G(m) + "\t" +
            G(0.6 * m / P) + "\t" + G(0.6 * ifLost / P) + "\t" + G(ifLost / P) + "\t" +
            G(P / ifKept) + "\n";
  }
  EXPECT_EQ(work.Read("ventilation-importance.txt"),
            line(P) + "basic-event\tPr\tPr|1\tPr|0\tMIF\tCIF\tDIF\tRAW\tRRW\n" +
                "power-lost\t0.05\t1\t" + G(F) + "\t" + G(1 - F) + "\t" +
                G(0.05 * (1 - F) / P) + "\t" + G(0.05 / P) + "\t" + G(1 / P) + "\t" +
                G(P / F) + "\n" + fans);
}

}  // namespace probability_methods_test
