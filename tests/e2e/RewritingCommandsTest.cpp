// End-to-end runs of the commands that rewrite a top event's cone and of the
// reports on the rewritten tree: normalize followed by the model export, the
// rewriting and checks of the build commands, the modules report and the
// justification of a cutset. Each case runs the engine program in a fresh
// working directory and compares standard output, standard error, exit
// status and files exactly.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e/ProgramRun.h"

namespace {

using vorntest::ProgramResult;
using vorntest::ScratchDirectory;

const std::string kHead = "<?xml version=\"1.0\"?>\n";

std::string Fixture(const std::string& name) {
  return vorntest::ReadText(vorntest::FixturesDirectory() / "rewriter" / name);
}

// A script loading m.xml, then running the commands.
std::string Script(const std::string& commands) {
  return kHead + "<vorn>\n  <load><model input=\"m.xml\"/></load>\n" + commands + "</vorn>\n";
}

// The text of an error reported with the element on the given line.
std::string ErrorAt(int line, const std::string& element, const std::string& message) {
  return "ERROR [line " + std::to_string(line) + "]:\n" + element + "\n\n" + message + "\n";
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

struct RewritingCase {
  const char* name;
  std::string model;   // written as m.xml
  std::string script;  // run as s.xml
  std::string err;
  int status;
  std::map<std::string, std::string> produced;
};

std::vector<RewritingCase> Cases() {
  const std::string notFlat = "ERROR :\nThe current version handles flat formulas only (G)\n\n";
  return {
      // The fixture's comments say what each part of the tree becomes.
      {"NormalizeThenPrintModel",
       Fixture("valves.xml"),
       Script("  <normalize top-event=\"top\"/>\n"
              "  <print><model output=\"out.xml\"/></print>\n"),
       "",
       0,
       {{"out.xml", Fixture("valves-normalized.xml")}}},
      // Dates: top 1-24; M 2-7 over a 3-4, b 5-6; G 8-22 over K1 9-14 (x
      // 10-11, z 12-13), K2 15-19 (y 16-17, z again 18) and s 20-21, which
      // the top reaches again at 23. G holds K1 and K2 whole, not s.
      {"BuildSystemThenPrintModules",
       kPlant,
       Script("  <build><system top-event=\"top\"/></build>\n"
              "  <print><modules top-event=\"top\" output=\"modules.txt\"/></print>\n"),
       "",
       0,
       {{"modules.txt",
         "module\tM\t2\t7\t7\t2\t6\t6\n"
         "parent\tG\t2\t3\n"
         "--\tK1\tK2\n"
         "basic-events\t6\n"
         "gates\t5\n"
         "modules\t1\n"}}},
      {"BuildSystemRefusesAConeThatIsNotFlat",
       kNotFlat,
       Script("  <build><system top-event=\"top\"/></build>\n"
              "  <print><options output=\"never.xml\"/></print>\n"),
       notFlat,
       1,
       {}},
      {"BuildMinimalCutsetsRefusesAConeThatIsNotFlat",
       kNotFlat,
       Script("  <build><minimal-cutsets top-event=\"top\"/></build>\n"),
       notFlat,
       1,
       {}},
      {"BuildWithAnUnknownChild",
       kPlant,
       Script("  <build><frobnicate/><system top-event=\"top\"/></build>\n"),
       ErrorAt(4, "<frobnicate />", "Not a build command option\n"),
       1,
       {}},
      // a and b make M and the top true; then x and y make K1 and K2 true,
      // but G needs s too: the top is false, by each of its children.
      {"CutsetJustifications",
       kPlant,
       Script("  <print>\n"
              "    <cutset-justification top-event=\"top\" output=\"j1.txt\">\n"
              "      <basic-event name=\"a\"/><basic-event name=\"b\"/>\n"
              "    </cutset-justification>\n"
              "    <cutset-justification top-event=\"top\" output=\"j2.txt\">\n"
              "      <basic-event name=\"x\"/><basic-event name=\"y\"/>\n"
              "    </cutset-justification>\n"
              "  </print>\n"),
       "",
       0,
       {{"j1.txt", "top\tM\nM\ta\tb\n"}, {"j2.txt", "-top\t-M\t-G\t-s\n-M\t-a\t-b\n-G\t-s\n"}}},
      {"CutsetJustificationOfAGate",
       kPlant,
       Script("  <print><cutset-justification top-event=\"top\" output=\"j.txt\">\n"
              "    <basic-event name=\"M\"/>\n"
              "  </cutset-justification></print>\n"),
       ErrorAt(5, "<basic-event name=\"M\" />", "Not a basic-event"),
       1,
       {{"j.txt", ""}}},
      {"CutsetJustificationOfAnUnknownEvent",
       kPlant,
       Script("  <print><cutset-justification top-event=\"top\" output=\"j.txt\">\n"
              "    <basic-event name=\"a\"/><basic-event name=\"nope\"/>\n"
              "  </cutset-justification></print>\n"),
       ErrorAt(5, "<basic-event name=\"nope\" />", "No such basic-event"),
       1,
       {{"j.txt", ""}}},
      {"CutsetJustificationWithoutAName",
       kPlant,
       Script("  <print><cutset-justification top-event=\"top\" output=\"j.txt\">\n"
              "    <basic-event/>\n"
              "  </cutset-justification></print>\n"),
       ErrorAt(5, "<basic-event />", "Missing name of Basic-Event"),
       1,
       {{"j.txt", ""}}},
      // Options of this command are attributes only.
      {"CutsetJustificationWithAnOptionChild",
       kPlant,
       Script("  <print><cutset-justification top-event=\"top\" output=\"j.txt\">\n"
              "    <option name=\"mode\" value=\"append\"/>\n"
              "  </cutset-justification></print>\n"),
       ErrorAt(5, "<option name=\"mode\" value=\"append\" />", "Syntax error"),
       1,
       {{"j.txt", ""}}},
  };
}

class RewritingCommandsTest : public ::testing::TestWithParam<RewritingCase> {};

TEST_P(RewritingCommandsTest, RunsAsSpecified) {
  const RewritingCase& c = GetParam();
  ScratchDirectory work;
  work.Write("m.xml", c.model);
  work.Write("s.xml", c.script);
  ProgramResult result = vorntest::RunProgram(vorntest::BinDirectory() / "vorn", {"s.xml"}, work.Path());
  EXPECT_EQ(result.out, "bye\n");
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.status, c.status);
  for (const auto& [file, text] : c.produced) {
    ASSERT_TRUE(work.Has(file)) << file;
    EXPECT_EQ(work.Read(file), text) << file;
  }
  EXPECT_FALSE(work.Has("never.xml"));
}

INSTANTIATE_TEST_SUITE_P(Commands, RewritingCommandsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
