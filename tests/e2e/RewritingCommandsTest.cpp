// End-to-end runs of the commands that rewrite a top event's cone and of the
// reports on the rewritten tree: normalize followed by the model export, the
// rewriting and checks of the build commands, the modules report and the
// justification of a cutset. Each case runs the engine program in a fresh
// working directory and compares standard output, standard error, exit
// status and files exactly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/E2ECase.h"

namespace rewriting_commands_test {

using vorntest::E2ECase;
using vorntest::ErrorAt;
using vorntest::ModelAndScript;
using vorntest::Warning;

const std::string& kHead = vorntest::kXmlHead;

// A file of tests/fixtures/rewriter.
std::string RewriterFixture(const std::string& name) {
  return vorntest::ReadText(vorntest::FixturesDirectory() / "rewriter" / name);
}

// top := or(M, G, s); M := and(a, b); G := and(K1, K2, s);
// K1 := or(x, z); K2 := or(y, z). Nothing in it is rewritten.
const std::string kPlant =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><or><gate name=\"M\"/><gate name=\"G\"/>"
    "<basic-event name=\"s\"/></or></define-gate>\n"
    "  <define-gate name=\"M\"><and><basic-event name=\"a\"/><basic-event name=\"b\"/></and>"
    "</define-gate>\n"
    "  <define-gate name=\"G\"><and><gate name=\"K1\"/><gate name=\"K2\"/>"
    "<basic-event name=\"s\"/></and></define-gate>\n"
    "  <define-gate name=\"K1\"><or><basic-event name=\"x\"/><basic-event name=\"z\"/></or>"
    "</define-gate>\n"
    "  <define-gate name=\"K2\"><or><basic-event name=\"y\"/><basic-event name=\"z\"/></or>"
    "</define-gate>\n"
    "</open-psa>\n";

// G is a negation of a formula, which no step flattens.
const std::string kNotFlat =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><and><basic-event name=\"a\"/><gate name=\"G\"/></and>"
    "</define-gate>\n"
    "  <define-gate name=\"G\"><not><or><basic-event name=\"b\"/><basic-event name=\"c\"/>"
    "</or></not></define-gate>\n"
    "</open-psa>\n";

// The models above give no basic event a probability: the build completes
// each with probability 0, and says so once, in name order.
std::string CompletedBasicEvents(const std::vector<std::string>& names) {
  std::string lines;
  for (const std::string& name : names) {
    lines += "Undefined basic event " + name + ": its probability is taken as 0\n";
  }
  return Warning(lines);
}

std::vector<E2ECase> Cases() {
  // G is defined on line 4 of m.xml.
  const std::string notFlat =
      CompletedBasicEvents({"a", "b", "c"}) +
      "ERROR [m.xml, line 4]:\nThe current version handles flat formulas only (G)\n\n";
  std::vector<E2ECase> cases = {
      // The fixture's comments say what each part of the tree becomes.
      {.name = "NormalizeThenPrintModel",
       .files = ModelAndScript(RewriterFixture("valves.xml"),
                               "  <normalize top-event=\"top\"/>\n"
                               "  <print><model output=\"out.xml\"/></print>\n"),
       .out = "bye\n",
       .produced = {{"out.xml", RewriterFixture("valves-normalized.xml")}}},
      // Dates: top 1-24; M 2-7 over a 3-4, b 5-6; G 8-22 over K1 9-14 (x
      // 10-11, z 12-13), K2 15-19 (y 16-17, z again 18) and s 20-21, which
      // the top reaches again at 23. G holds K1 and K2 whole, not s.
      {.name = "BuildSystemThenPrintModules",
       .files =
           ModelAndScript(kPlant,
                          "  <build><system top-event=\"top\"/></build>\n"
                          "  <print><modules top-event=\"top\" output=\"modules.txt\"/></print>\n"),
       .out = "bye\n",
       .err = CompletedBasicEvents({"a", "b", "s", "x", "y", "z"}),
       .produced = {{"modules.txt",
                     "module\tM\t2\t7\t7\t2\t6\t6\n"
                     "parent\tG\t2\t3\n"
                     "--\tK1\tK2\n"
                     "basic-events\t6\n"
                     "gates\t5\n"
                     "modules\t1\n"}}},
      {.name = "BuildSystemRefusesAConeThatIsNotFlat",
       .files = ModelAndScript(kNotFlat,
                               "  <build><system top-event=\"top\"/></build>\n"
                               "  <print><options output=\"never.xml\"/></print>\n"),
       .out = "bye\n",
       .err = notFlat,
       .status = 1},
      {.name = "BuildMinimalCutsetsRefusesAConeThatIsNotFlat",
       .files = ModelAndScript(kNotFlat, "  <build><minimal-cutsets top-event=\"top\"/></build>\n"),
       .out = "bye\n",
       .err = notFlat,
       .status = 1},
      {.name = "BuildWithAnUnknownChild",
       .files =
           ModelAndScript(kPlant, "  <build><frobnicate/><system top-event=\"top\"/></build>\n"),
       .out = "bye\n",
       .err = ErrorAt(4, "<frobnicate />", "Not a build command option\n"),
       .status = 1},
      // a and b make M and the top true; then x and y make K1 and K2 true,
      // but G needs s too: the top is false, by each of its children.
      {.name = "CutsetJustifications",
       .files = ModelAndScript(kPlant,
                               "  <print>\n"
                               "    <cutset-justification top-event=\"top\" output=\"j1.txt\">\n"
                               "      <basic-event name=\"a\"/><basic-event name=\"b\"/>\n"
                               "    </cutset-justification>\n"
                               "    <cutset-justification top-event=\"top\" output=\"j2.txt\">\n"
                               "      <basic-event name=\"x\"/><basic-event name=\"y\"/>\n"
                               "    </cutset-justification>\n"
                               "  </print>\n"),
       .out = "bye\n",
       .produced = {{"j1.txt", "top\tM\nM\ta\tb\n"},
                    {"j2.txt", "-top\t-M\t-G\t-s\n-M\t-a\t-b\n-G\t-s\n"}}},
      {.name = "CutsetJustificationOfAGate",
       .files =
           ModelAndScript(kPlant,
                          "  <print><cutset-justification top-event=\"top\" output=\"j.txt\">\n"
                          "    <basic-event name=\"M\"/>\n"
                          "  </cutset-justification></print>\n"),
       .out = "bye\n",
       .err = ErrorAt(5, "<basic-event name=\"M\" />", "Not a basic-event"),
       .status = 1,
       .produced = {{"j.txt", ""}}},
      {.name = "CutsetJustificationOfAnUnknownEvent",
       .files =
           ModelAndScript(kPlant,
                          "  <print><cutset-justification top-event=\"top\" output=\"j.txt\">\n"
                          "    <basic-event name=\"a\"/><basic-event name=\"nope\"/>\n"
                          "  </cutset-justification></print>\n"),
       .out = "bye\n",
       .err = ErrorAt(5, "<basic-event name=\"nope\" />", "No such basic-event"),
       .status = 1,
       .produced = {{"j.txt", ""}}},
      {.name = "CutsetJustificationWithoutAName",
       .files =
           ModelAndScript(kPlant,
                          "  <print><cutset-justification top-event=\"top\" output=\"j.txt\">\n"
                          "    <basic-event/>\n"
                          "  </cutset-justification></print>\n"),
       .out = "bye\n",
       .err = ErrorAt(5, "<basic-event />", "Missing name of Basic-Event"),
       .status = 1,
       .produced = {{"j.txt", ""}}},
      // Options of this command are attributes only.
      {.name = "CutsetJustificationWithAnOptionChild",
       .files =
           ModelAndScript(kPlant,
                          "  <print><cutset-justification top-event=\"top\" output=\"j.txt\">\n"
                          "    <option name=\"mode\" value=\"append\"/>\n"
                          "  </cutset-justification></print>\n"),
       .out = "bye\n",
       .err = ErrorAt(5, "<option name=\"mode\" value=\"append\" />", "Syntax error"),
       .status = 1,
       .produced = {{"j.txt", ""}}},
  };
  // No case may reach the output that a script names after its error.
  for (E2ECase& c : cases) c.absent.push_back("never.xml");
  return cases;
}

class RewritingCommandsTest : public ::testing::TestWithParam<E2ECase> {};

TEST_P(RewritingCommandsTest, RunsAsSpecified) {
  vorntest::RunE2ECase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Commands, RewritingCommandsTest, ::testing::ValuesIn(Cases()),
                         vorntest::E2ECaseName);

}  // namespace rewriting_commands_test
