// End-to-end runs of command scripts through both deliverables that evaluate
// them: the engine program and the runner that loads the engine's shared
// library. Each case runs in a fresh working directory and compares the
// standard output, standard error, exit status and files exactly.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e/ProgramRun.h"

namespace {

using vorntest::ProgramResult;
using vorntest::ScratchDirectory;

const std::string kHead = "<?xml version=\"1.0\"?>\n";
const std::string kVersion = "VORN: an Open-PSA Fault Tree engine\nversion 1.1\n";
const std::string kNoRoot = "ERROR :\nNo root element \"open-psa\".\n\n";

// The set command that print option writes for one option.
std::string OptionBlock(const std::string& name, const std::string& value) {
  return "<set >\n  <option name=\"" + name + "\" value=\"" + value + "\" />\n</set>\n";
}

struct ScriptCase {
  const char* name;
  // Files written into the working directory before the run.
  std::map<std::string, std::string> files;
  std::vector<std::string> arguments;
  std::string out;
  std::string err;
  int status;
  // Files expected afterwards with their exact content.
  std::map<std::string, std::string> produced;
  // Files that must not exist afterwards.
  std::vector<std::string> absent;
};

std::vector<ScriptCase> Cases() {
  return {
      {"NoArgument", {}, {}, "bye\n", "", 0, {}, {}},
      {"VersionForms", {}, {"--version", "-h", "--help"}, kVersion + kVersion + kVersion + "bye\n",
       "", 0, {}, {}},
      {"VersionThenScript",
       {{"a.xml", kHead + "<vorn>\n  <print><option name=\"handle\" output=\"h.xml\"/></print>\n</vorn>\n"}},
       {"--version", "a.xml"},
       kVersion + "bye\n",
       "",
       0,
       {{"h.xml", OptionBlock("handle", "MCS")}},
       {}},
      {"UpperCaseHIsAFileName", {}, {"-H"}, "bye\n", "ERROR :\nUnable to open file -H\n\n", 1, {}, {}},
      {"MissingScript", {}, {"absent.xml"}, "bye\n", "ERROR :\nUnable to open file absent.xml\n\n", 1,
       {}, {}},
      {"UnknownCommandIsWrittenBackAndStopsTheScript",
       {{"s.xml", kHead +
                      "<vorn>\n"
                      "  <frobnicate level=\"2\">\n"
                      "    <option name=\"a\" value=\"1\"/>\n"
                      "    <deeper><leaf/></deeper>\n"
                      "  </frobnicate>\n"
                      "  <print><options output=\"after.xml\"/></print>\n"
                      "</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR [line 3]:\n"
       "<frobnicate level=\"2\" >\n"
       "  <option name=\"a\" value=\"1\" />\n"
       "  <deeper >\n"
       "    <leaf />\n"
       "  </deeper>\n"
       "</frobnicate>\n"
       "\n"
       "Not a valid command\n",
       1,
       {},
       {"after.xml"}},
      {"SyntaxErrorLeavesAnEmptyDocument",
       {{"s.xml", kHead + "<vorn>\n  <set>< option/></set>\n</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "SYNTAX ERROR [line 3]:\nIll formed tag name\n\n" + kNoRoot,
       1,
       {},
       {}},
      {"CommentsAreSkippedButTextIsNotACommand",
       {{"s.xml", kHead +
                      "<vorn>\n"
                      "  <!-- a comment -->\n"
                      "  <print><!-- here too --><option name=\"mode\" output=\"first.xml\"/></print>\n"
                      "  stray   words\n"
                      "  <print><options output=\"second.xml\"/></print>\n"
                      "</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR [line 5]:\nstray words \n\nNot a valid command\n",
       1,
       {{"first.xml", OptionBlock("mode", "write")}},
       {"second.xml"}},
      {"LoadChildMustBeModelOrScript",
       {{"s.xml", kHead + "<vorn>\n  <load><!-- fine --><library input=\"x.xml\"/></load>\n</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR :\nNot a load command option\n\n",
       1,
       {},
       {}},
      {"LoadOfAMissingModel",
       {{"s.xml", kHead + "<vorn>\n  <load><model input=\"absent.xml\"/></load>\n</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR :\nUnable to open file absent.xml\n\n",
       1,
       {},
       {}},
      {"ModelFilesGivenDirectly",
       {{"a.xml", kHead + "<open-psa>\n</open-psa>\n"},
        {"b.xml", kHead + "<!-- first a comment -->\n<riskspectrum:opsa-mef/>\n"}},
       {"a.xml", "b.xml"},
       "bye\n",
       "",
       0,
       {},
       {}},
      {"UnknownRoot", {{"m.xml", kHead + "<model/>\n"}}, {"m.xml"}, "bye\n", kNoRoot, 1, {}, {}},
      {"IncludedScriptSharesTheOptions",
       {{"model.xml", kHead + "<srf-psa/>\n"},
        {"inc.xml", kHead + "<vorn>\n  <set><option name=\"mission-time\" value=\"1e3\"/></set>\n</vorn>\n"},
        {"s.xml", kHead +
                      "<vorn>\n"
                      "  <load><model input=\"model.xml\"/><script><option name=\"input\" value=\"inc.xml\"/></script></load>\n"
                      "  <print><option name=\"mission-time\" output=\"mt.xml\"/></print>\n"
                      "</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "",
       0,
       {{"mt.xml", OptionBlock("mission-time", "1000")}},
       {}},
      {"ErrorInAnIncludedScriptStopsTheIncluder",
       {{"inc.xml", kHead + "<vorn>\n  <!-- line 3 next -->\n  <bogus/>\n</vorn>\n"},
        {"s.xml", kHead +
                      "<vorn>\n"
                      "  <load><script input=\"inc.xml\"/></load>\n"
                      "  <print><options output=\"after.xml\"/></print>\n"
                      "</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR [line 4]:\n<bogus />\n\nNot a valid command\n",
       1,
       {},
       {"after.xml"}},
      {"OptionPrecedence",
       {{"s.xml", kHead +
                      "<vorn>\n"
                      "  <set><option name=\"output\" value=\"center.xml\"/></set>\n"
                      "  <print>\n"
                      "    <option name=\"mode\" output=\"attribute.xml\"><option name=\"output\" value=\"child.xml\"/></option>\n"
                      "    <option name=\"handle\"><option name=\"output\" value=\"child.xml\"/></option>\n"
                      "    <option name=\"top-event\"><option name=\"output\"/><option name=\"output\" value=\"later.xml\"/></option>\n"
                      "  </print>\n"
                      "</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "",
       0,
       {{"attribute.xml", OptionBlock("mode", "write")},
        {"child.xml", OptionBlock("handle", "MCS")},
        // An option child without value ends the search: the center decides.
        {"center.xml", OptionBlock("top-event", "top-event")}},
       {"later.xml"}},
      {"SetReadsEachTypeOfValue",
       {{"s.xml", kHead +
                      "<vorn>\n"
                      "  <set>\n"
                      "    <option name=\"mode\" value=\"append\"/>\n"
                      "    <!-- a comment among the options -->\n"
                      "    <option name=\"mission-time\" value=\"-2.5e-3\"/>\n"
                      "    <option name=\"number-of-tries\"><option name=\"value\" value=\"77\"/></option>\n"
                      "    <option name=\"print-mean\" value=\"off\"/>\n"
                      "    <option name=\"print-error-factor\"><option name=\"value\"/></option>\n"
                      "    <option name=\"print-unreliability\" value=\"on\"/>\n"
                      "    <option name=\"maximum-order\"/>\n"
                      "    <option name=\"randomizer-seed\" value=\"7\"/>\n"
                      "  </set>\n"
                      "  <print>\n"
                      "    <option name=\"mode\" output=\"o.xml\"/>\n"
                      "    <option name=\"mission-time\" output=\"o.xml\"/>\n"
                      "    <option name=\"number-of-tries\" output=\"o.xml\"/>\n"
                      "    <option name=\"print-mean\" output=\"o.xml\"/>\n"
                      "    <option name=\"print-error-factor\" output=\"o.xml\"/>\n"
                      "    <option name=\"print-unreliability\" output=\"o.xml\"/>\n"
                      "    <option name=\"maximum-order\" output=\"o.xml\"/>\n"
                      "    <option name=\"randomizer-seed\" output=\"o.xml\"/>\n"
                      "  </print>\n"
                      "</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "",
       0,
       {{"o.xml", OptionBlock("mode", "append") + OptionBlock("mission-time", "-0.0025") +
                      OptionBlock("number-of-tries", "77") + OptionBlock("print-mean", "off") +
                      OptionBlock("print-error-factor", "off") +
                      OptionBlock("print-unreliability", "on") + OptionBlock("maximum-order", "0") +
                      OptionBlock("randomizer-seed", "7")}},
       {}},
      {"StringOptionWithoutValueBecomesUnset",
       {{"s.xml", kHead +
                      "<vorn>\n"
                      "  <set><option name=\"top-event\"/></set>\n"
                      "  <print><option name=\"top-event\" output=\"top.xml\"/></print>\n"
                      "  <normalize/>\n"
                      "</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       // No name, and an empty model has no root event to fall back on.
       "ERROR [line 5]:\n<normalize />\n\nUndefined top event.\n\n",
       1,
       {{"top.xml", "<set >\n  <option name=\"top-event\" />\n</set>\n"}},
       {}},
      {"ModeAppendAccumulatesOtherModesTruncate",
       {{"log.xml", "previous\n"},
        {"w.xml", "previous\n"},
        {"s.xml", kHead +
                      "<vorn>\n"
                      "  <set><option name=\"mode\" value=\"append\"/></set>\n"
                      "  <print>\n"
                      "    <option name=\"step\" output=\"log.xml\"/>\n"
                      "    <option name=\"first-date\" output=\"log.xml\"/>\n"
                      "    <option name=\"step\" output=\"w.xml\" mode=\"rewrite\"/>\n"
                      "    <option name=\"first-date\" output=\"w.xml\" mode=\"write\"/>\n"
                      "  </print>\n"
                      "</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "",
       0,
       {{"log.xml", "previous\n" + OptionBlock("step", "0") + OptionBlock("first-date", "0")},
        {"w.xml", OptionBlock("first-date", "0")}},
       {}},
      {"OnOffValueRequired",
       {{"s.xml", kHead + "<vorn>\n  <set><option name=\"print-mean\" value=\"true\"/></set>\n</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR [line 3]:\n<option name=\"print-mean\" value=\"true\" />\n\nOn/off value was expected: true\n\n",
       1,
       {},
       {}},
      {"IntegerRequired",
       {{"s.xml", kHead + "<vorn>\n  <set><option name=\"maximum-order\" value=\"2.0\"/></set>\n</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR [line 3]:\n<option name=\"maximum-order\" value=\"2.0\" />\n\nAn integer was expected: 2.0\n\n",
       1,
       {},
       {}},
      {"RealRequiredAlsoInANestedValue",
       {{"s.xml", kHead +
                      "<vorn>\n"
                      "  <set>\n"
                      "    <option name=\"mission-time\">\n"
                      "      <option name=\"value\" value=\"10h\"/>\n"
                      "    </option>\n"
                      "  </set>\n"
                      "</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR [line 4]:\n<option name=\"mission-time\" >\n  <option name=\"value\" value=\"10h\" />\n</option>\n\n"
       "A real was expected: 10h\n\n",
       1,
       {},
       {}},
      {"SetOptionWithoutName",
       {{"s.xml", kHead + "<vorn>\n  <set><option value=\"1\"/></set>\n</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR [line 3]:\n<option value=\"1\" />\n\nNo option name\n",
       1,
       {},
       {}},
      {"SetUnknownOption",
       {{"s.xml", kHead + "<vorn>\n  <set><option name=\"colour\" value=\"red\"/></set>\n</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR [line 3]:\n<option name=\"colour\" value=\"red\" />\n\ncolour is not a valid option\n",
       1,
       {},
       {}},
      {"SetChildOfAnotherName",
       {{"s.xml", kHead + "<vorn>\n  <set><options/></set>\n</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR [line 3]:\n<options />\n\nNot a set command option\n",
       1,
       {},
       {}},
      {"DefaultDistributionMustComeFirst",
       {{"s.xml", kHead +
                      "<vorn>\n"
                      "  <set>\n"
                      "    <default-probability-distribution><!-- x --><float value=\"0.1\"/></default-probability-distribution>\n"
                      "  </set>\n"
                      "</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR [line 4]:\n<default-probability-distribution >\n  <!-- x -->\n  <float value=\"0.1\" />\n"
       "</default-probability-distribution>\n\nA probability distribution was expected\n\n",
       1,
       {},
       {}},
      {"PrintOptionWithoutNameStillMakesTheFile",
       {{"o.xml", "previous\n"},
        {"s.xml", kHead + "<vorn>\n  <print><option output=\"o.xml\"/></print>\n</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR [line 3]:\n<option output=\"o.xml\" />\n\nNo option name\n\n",
       1,
       {{"o.xml", ""}},
       {}},
      {"PrintUnknownOption",
       {{"s.xml", kHead + "<vorn>\n  <print><option name=\"colour\" output=\"o.xml\"/></print>\n</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR [line 3]:\n<option name=\"colour\" output=\"o.xml\" />\n\nUnknown option colour\n\n",
       1,
       {{"o.xml", ""}},
       {}},
      {"PrintChildOfAnotherNameAfterAGoodOne",
       {{"s.xml", kHead +
                      "<vorn>\n"
                      "  <print>\n"
                      "    <option name=\"format\" output=\"o.xml\"/>\n"
                      "    <optoins/>\n"
                      "  </print>\n"
                      "</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR [line 5]:\n<optoins />\n\nNot a print command option\n",
       1,
       {{"o.xml", OptionBlock("format", "open-psa")}},
       {}},
      {"OutputThatCannotBeOpened",
       {{"s.xml", kHead + "<vorn>\n  <print><options output=\"no/such/dir.xml\"/></print>\n</vorn>\n"}},
       {"s.xml"},
       "bye\n",
       "ERROR :\nUnable to open file 'no/such/dir.xml'\n\n",
       1,
       {},
       {}},
      {"UnknownSubCommands",
       {{"b.xml", kHead + "<vorn>\n  <build><!-- c --><systems/></build>\n</vorn>\n"},
        {"c.xml", kHead + "<vorn>\n  <check><gate/></check>\n</vorn>\n"},
        {"d.xml", kHead + "<vorn>\n  <compute><probabilities/></compute>\n</vorn>\n"}},
       // Each argument runs only when the one before succeeded.
       {"b.xml", "c.xml", "d.xml"},
       "bye\n",
       "ERROR [line 3]:\n<systems />\n\nNot a build command option\n\n",
       1,
       {},
       {}},
      {"CheckSubCommandOfAnotherName",
       {{"c.xml", kHead + "<vorn>\n  <check><model/><gate/></check>\n</vorn>\n"}},
       {"c.xml"},
       "bye\n",
       "ERROR [line 3]:\n<gate />\n\nNot a check command option\n\n",
       1,
       {},
       {}},
      {"ComputeSubCommandOfAnotherName",
       {{"d.xml", kHead + "<vorn>\n  <compute><probabilities/></compute>\n</vorn>\n"}},
       {"d.xml"},
       "bye\n",
       "ERROR [line 3]:\n<probabilities />\n\nNot a compute command option\n",
       1,
       {},
       {}},
      {"TestNeedsItsTopEvent",
       {{"t.xml", kHead + "<vorn>\n  <test/>\n</vorn>\n"}},
       {"t.xml"},
       "bye\n",
       "ERROR [line 3]:\n<test />\n\nNo event top-event\n\n",
       1,
       {},
       {}},
      {"NamedTopEventMissing",
       {{"n.xml", kHead + "<vorn>\n  <normalize top-event=\"G1\"/>\n</vorn>\n"}},
       {"n.xml"},
       "bye\n",
       "ERROR [line 3]:\n<normalize top-event=\"G1\" />\n\nNo event G1\n\n",
       1,
       {},
       {}},
      {"EachArgumentStartsAfresh",
       {{"a.xml", kHead + "<vorn>\n  <set><option name=\"mission-time\" value=\"5\"/></set>\n</vorn>\n"},
        {"b.xml", kHead + "<vorn>\n  <print><option name=\"mission-time\" output=\"mt.xml\"/></print>\n</vorn>\n"}},
       {"a.xml", "b.xml"},
       "bye\n",
       "",
       0,
       {{"mt.xml", OptionBlock("mission-time", "0")}},
       {}},
      {"FirstFailingArgumentStopsTheRest",
       {{"bad.xml", kHead + "<vorn>\n  <oops/>\n</vorn>\n"},
        {"good.xml", kHead + "<vorn>\n  <print><options output=\"o.xml\"/></print>\n</vorn>\n"}},
       {"bad.xml", "good.xml"},
       "bye\n",
       "ERROR [line 3]:\n<oops />\n\nNot a valid command\n",
       1,
       {},
       {"o.xml"}},
  };
}

class ScriptEvaluation : public ::testing::TestWithParam<const char*> {
 protected:
  vorntest::fs::path Program() const { return vorntest::BinDirectory() / GetParam(); }
};

TEST_P(ScriptEvaluation, CasesGiveTheirExactOutputs) {
  for (const ScriptCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ScratchDirectory work;
    for (const auto& [name, text] : c.files) work.Write(name, text);
    ProgramResult result = vorntest::RunProgram(Program(), c.arguments, work.Path());
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.status, c.status);
    for (const auto& [name, text] : c.produced) {
      EXPECT_TRUE(work.Has(name)) << name;
      EXPECT_EQ(work.Read(name), text) << name;
    }
    for (const std::string& name : c.absent) EXPECT_FALSE(work.Has(name)) << name;
    // The memory accounting balanced at the end of every evaluation.
    EXPECT_FALSE(work.Has("druv-dump.txt"));
  }
}

TEST_P(ScriptEvaluation, PrintOptionsListsEveryDefault) {
  ScratchDirectory work;
  work.Write("s.xml", kHead + "<vorn>\n  <print><options output=\"options.xml\"/></print>\n</vorn>\n");
  ProgramResult result = vorntest::RunProgram(Program(), {"s.xml"}, work.Path());
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(work.Read("options.xml"),
            vorntest::ReadText(vorntest::FixturesDirectory() / "e2e" / "default-options.xml"));
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

TEST_P(ScriptEvaluation, PrintedOptionsReadBackAsASetCommand) {
  ScratchDirectory work;
  work.Write("s.xml", kHead +
                          "<vorn>\n"
                          "  <set>\n"
                          "    <option name=\"top-event\"/>\n"
                          "    <option name=\"mission-time\" value=\"8760\"/>\n"
                          "    <option name=\"minimum-probability\" value=\"1.5e-12\"/>\n"
                          "    <option name=\"maximum-order\" value=\"-3\"/>\n"
                          "    <option name=\"print-mean\" value=\"off\"/>\n"
                          "    <option name=\"smooth-curve\" value=\"off\"/>\n"
                          "    <option name=\"format\" value=\"excel\"/>\n"
                          "    <option name=\"randomizer-seed\" value=\"99\"/>\n"
                          "  </set>\n"
                          "  <print><options output=\"first.xml\"/></print>\n"
                          "</vorn>\n");
  ProgramResult first = vorntest::RunProgram(Program(), {"s.xml"}, work.Path());
  ASSERT_EQ(first.status, 0) << first.err;
  std::string printed = work.Read("first.xml");
  ASSERT_NE(printed.find("<option name=\"maximum-order\" value=\"-3\" />"), std::string::npos);

  // A fresh run whose script holds the printed set command gives the same
  // options back.
  work.Write("again.xml", kHead + "<vorn>\n" + printed +
                              "<print><options output=\"second.xml\"/></print>\n</vorn>\n");
  ProgramResult second = vorntest::RunProgram(Program(), {"again.xml"}, work.Path());
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(work.Read("second.xml"), printed);
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

TEST_P(ScriptEvaluation, TheDemoRunsCleanly) {
  ScratchDirectory work;
  work.Write("demo.xml", vorntest::ReadText(vorntest::fs::path(VORN_SOURCE_DIR) / "examples" / "demo.xml"));
  ProgramResult result = vorntest::RunProgram(Program(), {"demo.xml"}, work.Path());
  EXPECT_EQ(result.out, "bye\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(work.Has("options.xml"));
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

INSTANTIATE_TEST_SUITE_P(Programs, ScriptEvaluation, ::testing::Values("vorn", "vornr"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
