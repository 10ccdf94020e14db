// End-to-end runs of trees with negations under cutoffs: every input made
// true, by propagation, by a choice or by a choice's alternative, passes the
// same order and probability test. The figures are worked out by hand from
// the functions: not(and(not x, not y)) is or(x, y), and
// not(atleast 2 of (not x, not y, not w)) is atleast 2 of (x, y, w).

#include <gtest/gtest.h>

#include "e2e/E2ECase.h"

namespace negation_commands_test {

using vorntest::E2ECase;
using vorntest::ErrorAt;
using vorntest::kXmlHead;
using vorntest::ModelAndScript;

// top := not G, G := and(not x, not y); p(x) = 0.1, p(y) = 0.2.
const std::string kNotAnd =
    kXmlHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><not><gate name=\"G\"/></not></define-gate>\n"
    "  <define-gate name=\"G\"><and><not><basic-event name=\"x\"/></not>"
    "<not><basic-event name=\"y\"/></not></and></define-gate>\n"
    "  <define-basic-event name=\"x\"><float value=\"0.1\"/></define-basic-event>\n"
    "  <define-basic-event name=\"y\"><float value=\"0.2\"/></define-basic-event>\n"
    "</open-psa>\n";

// top := not A, A := atleast 2 of (not x, not y, not w); p(x) = 0.5,
// p(y) = 0.3, p(w) = 0.2: cutsets {x, y} 0.15, {w, x} 0.1, {w, y} 0.06.
const std::string kNotAtLeast =
    kXmlHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><not><gate name=\"A\"/></not></define-gate>\n"
    "  <define-gate name=\"A\"><atleast min=\"2\"><not><basic-event name=\"x\"/></not>"
    "<not><basic-event name=\"y\"/></not><not><basic-event name=\"w\"/></not></atleast>"
    "</define-gate>\n"
    "  <define-basic-event name=\"x\"><float value=\"0.5\"/></define-basic-event>\n"
    "  <define-basic-event name=\"y\"><float value=\"0.3\"/></define-basic-event>\n"
    "  <define-basic-event name=\"w\"><float value=\"0.2\"/></define-basic-event>\n"
    "</open-psa>\n";

// The system keeps both equations: top over "not G" (or "not A"), and G's.
std::string Report(int events) {
  return "Top-Event top\n  #Gates      2\n  #BE         " + std::to_string(events) +
         "\n  #Modules    0\nbye\n";
}

// The build with the cutoff given as attributes, then the listing and the
// orders.
std::map<std::string, std::string> Files(const std::string& model, const std::string& cutoff) {
  return ModelAndScript(model, "  <build><minimal-cutsets top-event=\"top\"" + cutoff +
                                   "/></build>\n"
                                   "  <print><minimal-cutsets top-event=\"top\" output=\"c.txt\"/>"
                                   "<orders top-event=\"top\" output=\"o.txt\"/></print>\n");
}

const std::string kNoOrder = "order\t#MCS\ntotal\t0\n";

// The build's warning when a maximum order leaves the top event no cutset.
std::string AllCutOff(const std::string& order) {
  return vorntest::WarningAt(
      4, "<minimal-cutsets top-event=\"top\" maximum-order=\"" + order + "\" />",
      "The cutoff (maximum order " + order +
          ") removed every minimal cutset of top at mission time 0: its probability reads 0\n");
}

std::vector<E2ECase> Cases() {
  return {
      {.name = "NotOfAndOfNegations",
       .files = Files(kNotAnd, ""),
       .out = Report(2),
       .produced = {{"c.txt", "1\t0.2\t0.666667\ty\n2\t0.1\t0.333333\tx\n"},
                    {"o.txt", "order\t#MCS\n1\t2\ntotal\t2\n"}}},
      // Order 0 keeps no cutset: x and y each become true through the
      // negations, and neither may.
      {.name = "NotOfAndOfNegationsAtOrderZero",
       .files = Files(kNotAnd, " maximum-order=\"0\""),
       .out = Report(2),
       .err = AllCutOff("0"),
       .produced = {{"c.txt", ""}, {"o.txt", kNoOrder}}},
      {.name = "NotOfAndOfNegationsAboveAProbability",
       .files = Files(kNotAnd, " minimum-probability=\"0.15\""),
       .out = Report(2),
       .produced = {{"c.txt", "1\t0.2\t1\ty\n"}}},
      {.name = "NotOfAtLeastOfNegations",
       .files = Files(kNotAtLeast, ""),
       .out = Report(3),
       .produced = {{"c.txt", "1\t0.15\t0.483871\tx\ty\n2\t0.1\t0.322581\tw\tx\n"
                              "3\t0.06\t0.193548\tw\ty\n"}}},
      {.name = "NotOfAtLeastOfNegationsAtOrderOne",
       .files = Files(kNotAtLeast, " maximum-order=\"1\""),
       .out = Report(3),
       .err = AllCutOff("1"),
       .produced = {{"c.txt", ""}, {"o.txt", kNoOrder}}},
      // The cutoff is inclusive: {x, y} has probability 0.15 exactly.
      {.name = "NotOfAtLeastOfNegationsAboveAProbability",
       .files = Files(kNotAtLeast, " minimum-probability=\"0.15\""),
       .out = Report(3),
       .produced = {{"c.txt", "1\t0.15\t1\tx\ty\n"}, {"o.txt", "order\t#MCS\n2\t1\ntotal\t1\n"}}},
      // No cutset is shorter than 0 events: a negative order is refused,
      // given on the element or set in the option center.
      {.name = "ANegativeMaximumOrder",
       .files = Files(kNotAnd, " maximum-order=\"-1\""),
       .out = "bye\n",
       .err = ErrorAt(4, "<minimal-cutsets top-event=\"top\" maximum-order=\"-1\" />",
                      "The maximum order cannot be negative: -1\n"),
       .status = 1,
       .absent = {"c.txt"}},
      {.name = "ANegativeMaximumOrderSetBefore",
       .files = ModelAndScript(kNotAnd,
                               "  <set><option name=\"maximum-order\" value=\"-3\"/></set>\n"
                               "  <build><minimal-cutsets top-event=\"top\"/></build>\n"),
       .out = "bye\n",
       .err = ErrorAt(5, "<minimal-cutsets top-event=\"top\" />",
                      "The maximum order cannot be negative: -3\n"),
       .status = 1},
  };
}

class NegationCommandsTest : public ::testing::TestWithParam<E2ECase> {};

TEST_P(NegationCommandsTest, GivesItsExactOutputs) { vorntest::RunE2ECase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Commands, NegationCommandsTest, ::testing::ValuesIn(Cases()),
                         vorntest::E2ECaseName);

}  // namespace negation_commands_test
