// End-to-end runs on models with common cause failure groups, from the
// analyst's side: a group read again under its name (the redefinition check
// off) replaces the former one, before any build as after one, so that the
// figures come from the later values only; and the definition checks take a
// member of a group with a distribution as defined, before the build that
// expands the group as after it. Expected figures are worked out by hand in
// the comments; each case compares standard output, standard error, exit
// status and files exactly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/E2ECase.h"

namespace ccf_groups_test {

using vorntest::E2ECase;
using vorntest::Error;
using vorntest::G;
using vorntest::Script;

const std::string& kHead = vorntest::kXmlHead;

// A beta-factor group "pumps" over pa and pb, with total probability q and
// factor beta.
std::string Pumps(const std::string& q, const std::string& beta) {
  return "  <define-CCF-group name=\"pumps\" model=\"beta-factor\">\n"
         "    <members><basic-event name=\"pa\"/><basic-event name=\"pb\"/></members>\n"
         "    <distribution><float value=\"" + q + "\"/></distribution>\n"
         "    <factor><float value=\"" + beta + "\"/></factor>\n"
         "  </define-CCF-group>\n";
}

// top := and(pa, pb), the pumps with Q = 3e-3 and beta = 0.05.
const std::string kModel = kHead +
                           "<open-psa>\n"
                           "  <define-gate name=\"top\"><and><basic-event name=\"pa\"/>"
                           "<basic-event name=\"pb\"/></and></define-gate>\n" +
                           Pumps("3e-3", "0.05") + "</open-psa>\n";
// The group again, with Q = 1e-2 and beta = 0.2.
const std::string kLaterGroup = kHead + "<open-psa>\n" + Pumps("1e-2", "0.2") + "</open-psa>\n";

const std::string kOptions =
    "  <set><option name=\"check-CCF-group-redefinition\" value=\"off\"/>"
    "<option name=\"top-event\" value=\"top\"/></set>\n";
const std::string kBuild = "  <build><minimal-cutsets/></build>\n";
const std::string kReport =
    "Top-Event top\n  #Gates      3\n  #BE         3\n  #Modules    0\n";

std::string Probability(const std::string& file) {
  return "  <compute><probability output=\"" + file + "\"/></compute>\n";
}
std::string ProbabilityTable(double p) {
  return "top-event\tmission-time\tprobability\ntop\t0\t" + G(p) + "\n";
}

// The cutsets {pa, pb} and {pumps-11}: the top event's rare-event sum is
// P(pa) P(pb) + P(pumps-11), with P(pa) = P(pb) = (1 - beta) Q and
// P(pumps-11) = beta Q.
double Top(double q, double beta) {
  double independent = (1 - beta) * q;
  return independent * independent + beta * q;
}

// The later values, Q = 1e-2 and beta = 0.2: (0.8 x 0.01)^2 + 0.2 x 0.01 =
// 6.4e-5 + 2e-3 = 2.064e-3; the independent failures 0.008 each, the common
// one 0.002. No event of the former group is left, with its values or
// without.
const double kLaterTop = Top(1e-2, 0.2);
const std::string kLaterEvents = "Pr\tpa\t0\t" + G(0.8 * 1e-2) + "\nPr\tpb\t0\t" +
                                 G(0.8 * 1e-2) + "\nPr\tpumps-11\t0\t" + G(0.2 * 1e-2) + "\n";
const std::string kLaterCutsets = "1\t" + G(0.2 * 1e-2) + "\t" + G(0.2 * 1e-2 / kLaterTop) +
                                  "\tpumps-11\n2\t" + G(0.8 * 1e-2 * 0.8 * 1e-2) + "\t" +
                                  G(0.8 * 1e-2 * 0.8 * 1e-2 / kLaterTop) + "\tpa\tpb\n";
const std::string kResults =
    "  <compute><probabilities-of-basic-events output=\"e.txt\"/></compute>\n"
    "  <print><minimal-cutsets output=\"c.txt\"/></print>\n";

// A model where the pumps' group has a distribution, the fans' group none,
// and the valve, outside any group, no definition.
const std::string kMembersAndOthers =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><gate name=\"pumps-fail\"/><gate name=\"fans-fail\"/>"
    "<basic-event name=\"valve\"/></or></define-gate>\n"
    "  <define-gate name=\"pumps-fail\"><and><basic-event name=\"pa\"/>"
    "<basic-event name=\"pb\"/></and></define-gate>\n"
    "  <define-gate name=\"fans-fail\"><and><basic-event name=\"fa\"/>"
    "<basic-event name=\"fb\"/></and></define-gate>\n" +
    Pumps("1e-2", "0.2") +
    "  <define-CCF-group name=\"fans\" model=\"beta-factor\">\n"
    "    <members><basic-event name=\"fa\"/><basic-event name=\"fb\"/></members>\n"
    "    <factor><float value=\"0.1\"/></factor>\n"
    "  </define-CCF-group>\n"
    "</open-psa>\n";

const std::string kChecks = "  <check><model/><events/><basic-events/></check>\n";

std::vector<E2ECase> Cases() {
  return {
      // Both definitions read before the build: the later one alone is
      // expanded, and the model check finds nothing to say.
      {.name = "GroupReplacedBeforeAnyBuild",
       .files = {{"m.xml", kModel},
                 {"m2.xml", kLaterGroup},
                 {"s.xml", Script("", kOptions +
                                          "  <load><model input=\"m.xml\"/>"
                                          "<model input=\"m2.xml\"/></load>\n"
                                          "  <check><model/></check>\n" +
                                          kBuild + Probability("p.txt") + kResults)}},
       .out = kReport + "bye\n",
       .produced = {{"p.txt", ProbabilityTable(kLaterTop)},
                    {"e.txt", kLaterEvents},
                    {"c.txt", kLaterCutsets}}},
      // The first build expands the former group: (0.95 x 3e-3)^2 + 0.05 x
      // 3e-3 = 1.581225e-4. The later group, read then, takes over the
      // events that expansion made, which the model check finds defined; the
      // second build gives the later figure.
      {.name = "GroupReplacedAfterABuild",
       .files = {{"m.xml", kModel},
                 {"m2.xml", kLaterGroup},
                 {"s.xml", Script("m.xml", kOptions + kBuild + Probability("p1.txt") +
                                               "  <load><model input=\"m2.xml\"/></load>\n"
                                               "  <check><model/></check>\n" +
                                               kBuild + Probability("p2.txt") + kResults)}},
       .out = kReport + kReport + "bye\n",
       .produced = {{"p1.txt", ProbabilityTable(Top(3e-3, 0.05))},
                    {"p2.txt", ProbabilityTable(kLaterTop)},
                    {"e.txt", kLaterEvents},
                    {"c.txt", kLaterCutsets}}},
      // A member is defined by its group's distribution, before the build as
      // after it.
      {.name = "CheckModelTakesMembersAsDefinedBeforeAndAfterTheBuild",
       .files = {{"m.xml", kModel},
                 {"s.xml", Script("m.xml", kOptions + kChecks + kBuild + kChecks +
                                               Probability("p.txt"))}},
       .out = kReport + "bye\n",
       .produced = {{"p.txt", ProbabilityTable(Top(3e-3, 0.05))}}},
      // The members of a group without distribution are not defined by it,
      // nor is an event outside any group.
      {.name = "ChecksStillReportMembersOfAGroupWithoutDistributionAndOtherEvents",
       .files = {{"m.xml", kMembersAndOthers},
                 {"s.xml", Script("m.xml", "  <check><events/><basic-events/></check>\n")}},
       .out = "bye\n",
       .err = Error("Undefined basic event fa\n") + Error("Undefined basic event fb\n") +
              Error("Undefined basic event valve\n") + Error("Undefined basic event fa\n") +
              Error("Undefined basic event fb\n") + Error("Undefined basic event valve\n"),
       .status = 1},
  };
}

class CCFGroupsTest : public ::testing::TestWithParam<E2ECase> {};

TEST_P(CCFGroupsTest, GivesItsExactOutputs) { vorntest::RunE2ECase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Groups, CCFGroupsTest, ::testing::ValuesIn(Cases()),
                         vorntest::E2ECaseName);

}  // namespace ccf_groups_test
