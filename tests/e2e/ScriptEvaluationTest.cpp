// End-to-end runs of command scripts through both deliverables that evaluate
// them: the engine program and the runner that loads the engine's shared
// library. Each case runs in a fresh working directory and compares the
// standard output, standard error, exit status and files exactly.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e/E2ECase.h"

namespace script_evaluation_test {

using vorntest::E2ECase;
using vorntest::ProgramResult;
using vorntest::ScratchDirectory;

// A reference to the shared head text rather than a copy, so every script and model written below
// starts with exactly the same prefix as those the shared helpers build.
const std::string& kHead = vorntest::kXmlHead;
// The exact text that each of --version, -h and --help writes to standard output. VersionForms
// passes all three and so expects it three times in a row, before the single closing "bye".
const std::string kVersion = "VORN: an Open-PSA Fault Tree engine\nversion 1.1\n";
// The body of the error for a file whose root element is neither a script nor a model. UnknownRoot
// prefixes it with the file name, "ERROR [m.xml]:\n", so the whole message ends with a blank line.
const std::string kNoRoot = "No root element \"open-psa\".\n\n";

// The set command that print option writes for one option.
std::string OptionBlock(const std::string& name, const std::string& value) {
  // Builds the text that printing one option writes: an opening set tag with a space before ">",
  // the option as a self-closing element, then the closing tag, each on its own line. For example,
  // ("mode", "write") gives "<set >\n  <option name=\"mode\" value=\"write\" />\n</set>\n". Append
  // mode adds one block after another, so the cases compare files against sums of these blocks.
  return "<set >\n  <option name=\"" + name + "\" value=\"" + value + "\" />\n</set>\n";
}

// The table of cases run through both programs. Each entry gives the files written into the fresh
// working directory, the arguments, and then the exact standard output, standard error, exit
// status, files that must be produced with their contents, and files that must not exist. Failing
// cases still expect "bye\n" on standard output, together with status 1.
std::vector<E2ECase> Cases() {
  // Members a case leaves out take E2ECase's default values, as designated initializers require.
  // The members that are given must appear in declaration order, which is why name, files,
  // arguments, out, err, status, produced and absent always come in that sequence.
  return {
      {.name = "VersionForms",
       .arguments = {"--version", "-h", "--help"},
       .out = kVersion + kVersion + kVersion + "bye\n"},
      {.name = "VersionThenScript",
       .files =
           {{"a.xml",
             kHead +
                 "<vorn>\n  <print><option name=\"handle\" output=\"h.xml\"/></print>\n</vorn>\n"}},
       .arguments = {"--version", "a.xml"},
       .out = kVersion + "bye\n",
       .produced = {{"h.xml", OptionBlock("handle", "MCS")}}},
      {.name = "UpperCaseHIsAFileName",
       .arguments = {"-H"},
       .out = "bye\n",
       .err = "ERROR :\nUnable to open file -H\n\n",
       .status = 1},
      {.name = "MissingScript",
       .arguments = {"absent.xml"},
       .out = "bye\n",
       .err = "ERROR :\nUnable to open file absent.xml\n\n",
       .status = 1},
      {.name = "UnknownCommandIsWrittenBackAndStopsTheScript",
       .files = {{"s.xml", kHead + "<vorn>\n"
                                   "  <frobnicate level=\"2\">\n"
                                   "    <option name=\"a\" value=\"1\"/>\n"
                                   "    <deeper><leaf/></deeper>\n"
                                   "  </frobnicate>\n"
                                   "  <print><options output=\"after.xml\"/></print>\n"
                                   "</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n"
              "<frobnicate level=\"2\" >\n"
              "  <option name=\"a\" value=\"1\" />\n"
              "  <deeper >\n"
              "    <leaf />\n"
              "  </deeper>\n"
              "</frobnicate>\n"
              "\n"
              "Not a valid command\n",
       .status = 1,
       .absent = {"after.xml"}},
      // The file opened with "vorn": a script, which fails with its syntax
      // error alone, not taken for a model.
      {.name = "SyntaxErrorLeavesAnEmptyDocument",
       .files = {{"s.xml", kHead + "<vorn>\n  <set>< option/></set>\n</vorn>\n"}},
       .out = "bye\n",
       .err = "SYNTAX ERROR [s.xml, line 3]:\nIll formed tag name\n\n",
       .status = 1},
      {.name = "CommentsAreSkippedButTextIsNotACommand",
       .files =
           {{"s.xml",
             kHead +
                 "<vorn>\n"
                 "  <!-- a comment -->\n"
                 "  <print><!-- here too --><option name=\"mode\" output=\"first.xml\"/></print>\n"
                 "  stray   words\n"
                 "  <print><options output=\"second.xml\"/></print>\n"
                 "</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR [line 5]:\nstray words \n\nNot a valid command\n",
       .status = 1,
       .produced = {{"first.xml", OptionBlock("mode", "write")}},
       .absent = {"second.xml"}},
      {.name = "LoadChildMustBeModelOrScript",
       .files = {{"s.xml",
                  kHead +
                      "<vorn>\n  <load><!-- fine --><library input=\"x.xml\"/></load>\n</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR :\nNot a load command option\n\n",
       .status = 1},
      {.name = "LoadOfAMissingModel",
       .files = {{"s.xml",
                  kHead + "<vorn>\n  <load><model input=\"absent.xml\"/></load>\n</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR :\nUnable to open file absent.xml\n\n",
       .status = 1},
      // A folder opens like a file on some systems, its reading failing at
      // once: it is refused as a file that cannot be opened, as a script
      // and as a model.
      {.name = "AFolderIsNeitherAScriptNorAModel",
       .arguments = {"."},
       .out = "bye\n",
       .err = "ERROR :\nUnable to open file .\n\n",
       .status = 1},
      {.name = "AFolderCannotBeLoadedAsAModel",
       .files = {{"s.xml", kHead + "<vorn>\n  <load><model input=\".\"/></load>\n</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR :\nUnable to open file .\n\n",
       .status = 1},
      {.name = "ModelFilesGivenDirectly",
       .files = {{"a.xml", kHead + "<open-psa>\n</open-psa>\n"},
                 {"b.xml", kHead + "<!-- first a comment -->\n<riskspectrum:opsa-mef/>\n"}},
       .arguments = {"a.xml", "b.xml"},
       .out = "bye\n"},
      {.name = "UnknownRoot",
       .files = {{"m.xml", kHead + "<model/>\n"}},
       .arguments = {"m.xml"},
       .out = "bye\n",
       .err = "ERROR [m.xml]:\n" + kNoRoot,
       .status = 1},
      {.name = "IncludedScriptSharesTheOptions",
       .files =
           {{"model.xml", kHead + "<srf-psa/>\n"},
            {"inc.xml",
             kHead +
                 "<vorn>\n  <set><option name=\"mission-time\" value=\"1e3\"/></set>\n</vorn>\n"},
            {"s.xml", kHead + "<vorn>\n"
                              "  <load><model input=\"model.xml\"/><script><option name=\"input\" "
                              "value=\"inc.xml\"/></script></load>\n"
                              "  <print><option name=\"mission-time\" output=\"mt.xml\"/></print>\n"
                              "</vorn>\n"}},
       .out = "bye\n",
       .produced = {{"mt.xml", OptionBlock("mission-time", "1000")}}},
      {.name = "ErrorInAnIncludedScriptStopsTheIncluder",
       .files = {{"inc.xml", kHead + "<vorn>\n  <!-- line 3 next -->\n  <bogus/>\n</vorn>\n"},
                 {"s.xml", kHead + "<vorn>\n"
                                   "  <load><script input=\"inc.xml\"/></load>\n"
                                   "  <print><options output=\"after.xml\"/></print>\n"
                                   "</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR [line 4]:\n<bogus />\n\nNot a valid command\n",
       .status = 1,
       .absent = {"after.xml"}},
      // A script that loads itself, whatever path names it, or through
      // another script, would be read again at every level; it fails at
      // the first repetition. The same script loaded twice in turn is fine.
      {.name = "AScriptThatLoadsItselfFails",
       .files = {{"s.xml", kHead + "<vorn>\n"
                                   "  <print><option name=\"mode\" output=\"once.xml\" "
                                   "mode=\"append\"/></print>\n"
                                   "  <load><script input=\"./s.xml\"/></load>\n"
                                   "  <print><options output=\"after.xml\"/></print>\n"
                                   "</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR :\nScript ./s.xml includes itself\n\n",
       .status = 1,
       .produced = {{"once.xml", OptionBlock("mode", "write")}},
       .absent = {"after.xml"}},
      {.name = "ScriptsThatLoadEachOtherFail",
       .files = {{"a.xml", kHead + "<vorn>\n  <load><script input=\"s.xml\"/></load>\n</vorn>\n"},
                 {"s.xml", kHead + "<vorn>\n  <load><script input=\"a.xml\"/></load>\n</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR :\nScript s.xml includes itself\n\n",
       .status = 1},
      {.name = "AScriptLoadedTwiceInTurnRunsTwice",
       .files = {{"inc.xml", kHead + "<vorn>\n  <print><option name=\"mode\" output=\"twice.xml\" "
                                     "mode=\"append\"/></print>\n</vorn>\n"},
                 {"s.xml", kHead + "<vorn>\n"
                                   "  <load><script input=\"inc.xml\"/><script "
                                   "input=\"inc.xml\"/></load>\n"
                                   "</vorn>\n"}},
       .out = "bye\n",
       .produced = {{"twice.xml", OptionBlock("mode", "write") + OptionBlock("mode", "write")}}},
      {.name = "OptionPrecedence",
       .files = {{"s.xml", kHead +
                               "<vorn>\n"
                               "  <set><option name=\"output\" value=\"center.xml\"/></set>\n"
                               "  <print>\n"
                               "    <option name=\"mode\" output=\"attribute.xml\"><option "
                               "name=\"output\" value=\"child.xml\"/></option>\n"
                               "    <option name=\"handle\"><option name=\"output\" "
                               "value=\"child.xml\"/></option>\n"
                               "    <option name=\"top-event\"><option name=\"output\"/><option "
                               "name=\"output\" value=\"later.xml\"/></option>\n"
                               "  </print>\n"
                               "</vorn>\n"}},
       .out = "bye\n",
       .produced = {{"attribute.xml", OptionBlock("mode", "write")},
                    {"child.xml", OptionBlock("handle", "MCS")},
                    // An option child without value ends the search: the center decides.
                    {"center.xml", OptionBlock("top-event", "top-event")}},
       .absent = {"later.xml"}},
      {.name = "SetReadsEachTypeOfValue",
       .files = {{"s.xml",
                  kHead +
                      "<vorn>\n"
                      "  <set>\n"
                      "    <option name=\"mode\" value=\"append\"/>\n"
                      "    <!-- a comment among the options -->\n"
                      "    <option name=\"mission-time\" value=\"-2.5e-3\"/>\n"
                      "    <option name=\"number-of-tries\"><option name=\"value\" "
                      "value=\"77\"/></option>\n"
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
       .out = "bye\n",
       .produced = {{"o.xml",
                     OptionBlock("mode", "append") + OptionBlock("mission-time", "-0.0025") +
                         OptionBlock("number-of-tries", "77") + OptionBlock("print-mean", "off") +
                         OptionBlock("print-error-factor", "off") +
                         OptionBlock("print-unreliability", "on") +
                         OptionBlock("maximum-order", "0") + OptionBlock("randomizer-seed", "7")}}},
      {.name = "StringOptionWithoutValueBecomesUnset",
       .files = {{"s.xml", kHead +
                               "<vorn>\n"
                               "  <set><option name=\"top-event\"/></set>\n"
                               "  <print><option name=\"top-event\" output=\"top.xml\"/></print>\n"
                               "  <normalize/>\n"
                               "</vorn>\n"}},
       .out = "bye\n",
       .err =  // No name, and an empty model has no root event to fall back on.
       "ERROR [line 5]:\n<normalize />\n\nUndefined top event.\n\n",
       .status = 1,
       .produced = {{"top.xml", "<set >\n  <option name=\"top-event\" />\n</set>\n"}}},
      {.name = "ModeAppendAccumulatesOtherModesTruncate",
       .files = {{"log.xml", "previous\n"},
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
       .out = "bye\n",
       .produced = {{"log.xml",
                     "previous\n" + OptionBlock("step", "0") + OptionBlock("first-date", "0")},
                    {"w.xml", OptionBlock("first-date", "0")}}},
      {.name = "OnOffValueRequired",
       .files =
           {{"s.xml",
             kHead +
                 "<vorn>\n  <set><option name=\"print-mean\" value=\"true\"/></set>\n</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n<option name=\"print-mean\" value=\"true\" />\n\nOn/off value was "
              "expected: true\n\n",
       .status = 1},
      {.name = "IntegerRequired",
       .files =
           {{"s.xml",
             kHead +
                 "<vorn>\n  <set><option name=\"maximum-order\" value=\"2.0\"/></set>\n</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n<option name=\"maximum-order\" value=\"2.0\" />\n\nAn integer was "
              "expected: 2.0\n\n",
       .status = 1},
      {.name = "RealRequiredAlsoInANestedValue",
       .files = {{"s.xml", kHead + "<vorn>\n"
                                   "  <set>\n"
                                   "    <option name=\"mission-time\">\n"
                                   "      <option name=\"value\" value=\"10h\"/>\n"
                                   "    </option>\n"
                                   "  </set>\n"
                                   "</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR [line 4]:\n<option name=\"mission-time\" >\n  <option name=\"value\" "
              "value=\"10h\" />\n</option>\n\n"
              "A real was expected: 10h\n\n",
       .status = 1},
      {.name = "SetOptionWithoutName",
       .files = {{"s.xml", kHead + "<vorn>\n  <set><option value=\"1\"/></set>\n</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n<option value=\"1\" />\n\nNo option name\n",
       .status = 1},
      {.name = "SetUnknownOption",
       .files = {{"s.xml",
                  kHead +
                      "<vorn>\n  <set><option name=\"colour\" value=\"red\"/></set>\n</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n<option name=\"colour\" value=\"red\" />\n\ncolour is not a valid "
              "option\n",
       .status = 1},
      {.name = "SetChildOfAnotherName",
       .files = {{"s.xml", kHead + "<vorn>\n  <set><options/></set>\n</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n<options />\n\nNot a set command option\n",
       .status = 1},
      {.name = "DefaultDistributionMustComeFirst",
       .files = {{"s.xml", kHead + "<vorn>\n"
                                   "  <set>\n"
                                   "    <default-probability-distribution><!-- x --><float "
                                   "value=\"0.1\"/></default-probability-distribution>\n"
                                   "  </set>\n"
                                   "</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR [line 4]:\n<default-probability-distribution >\n  <!-- x -->\n  <float "
              "value=\"0.1\" />\n"
              "</default-probability-distribution>\n\nA probability distribution was expected\n\n",
       .status = 1},
      {.name = "PrintOptionWithoutNameStillMakesTheFile",
       .files = {{"o.xml", "previous\n"},
                 {"s.xml",
                  kHead + "<vorn>\n  <print><option output=\"o.xml\"/></print>\n</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n<option output=\"o.xml\" />\n\nNo option name\n\n",
       .status = 1,
       .produced = {{"o.xml", ""}}},
      {.name = "PrintUnknownOption",
       .files =
           {{"s.xml",
             kHead +
                 "<vorn>\n  <print><option name=\"colour\" output=\"o.xml\"/></print>\n</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n<option name=\"colour\" output=\"o.xml\" />\n\nUnknown option "
              "colour\n\n",
       .status = 1,
       .produced = {{"o.xml", ""}}},
      {.name = "PrintChildOfAnotherNameAfterAGoodOne",
       .files = {{"s.xml", kHead + "<vorn>\n"
                                   "  <print>\n"
                                   "    <option name=\"format\" output=\"o.xml\"/>\n"
                                   "    <optoins/>\n"
                                   "  </print>\n"
                                   "</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR [line 5]:\n<optoins />\n\nNot a print command option\n",
       .status = 1,
       .produced = {{"o.xml", OptionBlock("format", "open-psa")}}},
      {.name = "OutputThatCannotBeOpened",
       .files = {{"s.xml",
                  kHead +
                      "<vorn>\n  <print><options output=\"no/such/dir.xml\"/></print>\n</vorn>\n"}},
       .out = "bye\n",
       .err = "ERROR :\nUnable to open file 'no/such/dir.xml'\n\n",
       .status = 1},
      {.name = "UnknownSubCommands",
       .files = {{"b.xml", kHead + "<vorn>\n  <build><!-- c --><systems/></build>\n</vorn>\n"},
                 {"c.xml", kHead + "<vorn>\n  <check><gate/></check>\n</vorn>\n"},
                 {"d.xml", kHead + "<vorn>\n  <compute><probabilities/></compute>\n</vorn>\n"}},
       .arguments =  // Each argument runs only when the one before succeeded.
       {"b.xml", "c.xml", "d.xml"},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n<systems />\n\nNot a build command option\n\n",
       .status = 1},
      {.name = "CheckSubCommandOfAnotherName",
       .files = {{"c.xml", kHead + "<vorn>\n  <check><model/><gate/></check>\n</vorn>\n"}},
       .arguments = {"c.xml"},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n<gate />\n\nNot a check command option\n\n",
       .status = 1},
      {.name = "ComputeSubCommandOfAnotherName",
       .files = {{"d.xml", kHead + "<vorn>\n  <compute><probabilities/></compute>\n</vorn>\n"}},
       .arguments = {"d.xml"},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n<probabilities />\n\nNot a compute command option\n",
       .status = 1},
      {.name = "TestNeedsItsTopEvent",
       .files = {{"t.xml", kHead + "<vorn>\n  <test/>\n</vorn>\n"}},
       .arguments = {"t.xml"},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n<test />\n\nNo event top-event\n\n",
       .status = 1},
      {.name = "NamedTopEventMissing",
       .files = {{"n.xml", kHead + "<vorn>\n  <normalize top-event=\"G1\"/>\n</vorn>\n"}},
       .arguments = {"n.xml"},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n<normalize top-event=\"G1\" />\n\nNo event G1\n\n",
       .status = 1},
      {.name = "EachArgumentStartsAfresh",
       .files =
           {{"a.xml",
             kHead + "<vorn>\n  <set><option name=\"mission-time\" value=\"5\"/></set>\n</vorn>\n"},
            {"b.xml", kHead + "<vorn>\n  <print><option name=\"mission-time\" "
                              "output=\"mt.xml\"/></print>\n</vorn>\n"}},
       .arguments = {"a.xml", "b.xml"},
       .out = "bye\n",
       .produced = {{"mt.xml", OptionBlock("mission-time", "0")}}},
      {.name = "FirstFailingArgumentStopsTheRest",
       .files = {{"bad.xml", kHead + "<vorn>\n  <oops/>\n</vorn>\n"},
                 {"good.xml",
                  kHead + "<vorn>\n  <print><options output=\"o.xml\"/></print>\n</vorn>\n"}},
       .arguments = {"bad.xml", "good.xml"},
       .out = "bye\n",
       .err = "ERROR [line 3]:\n<oops />\n\nNot a valid command\n",
       .status = 1,
       .absent = {"o.xml"}},
  };
}

// Each case runs through both programs.
struct ProgramCase {
  // The bare name of the program, "vorn" or "vornr", as ProgramCases fills it in.
  std::string program;
  // A whole copy of one table entry, so each pairing holds its own data and does not depend on the
  // vector that Cases() returned.
  E2ECase c;
};

// gtest finds this overload by argument-dependent lookup because it sits in the parameter's
// namespace. It makes failure messages show a parameter as program_case, for example
// "vornr_MissingScript", instead of the struct's raw bytes.
void PrintTo(const ProgramCase& p, std::ostream* os) {
  *os << p.program << "_" << p.c.name;
}

// Pairs every program with every case: with N table entries it returns 2N, first all the "vorn"
// entries in table order, then all the "vornr" ones.
std::vector<ProgramCase> ProgramCases() {
  std::vector<ProgramCase> cases;
  for (const char* program : {"vorn", "vornr"}) {
    // Cases() is called again for each program, so the table is rebuilt and each pairing copies a
    // case from its own fresh vector.
    for (const E2ECase& c : Cases()) cases.push_back({program, c});
  }
  // Returned by value; ValuesIn copies the elements, so this vector need not outlive the
  // instantiation.
  return cases;
}

// A parameterized fixture with no state of its own. Each test instance receives one program and
// case pair.
class ScriptEvaluationTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ScriptEvaluationTest, GivesItsExactOutputs) {
  // Hands the case and the program name together to RunE2ECase. Both GetParam() calls return the
  // same parameter.
  vorntest::RunE2ECase(GetParam().c, GetParam().program);
}

// Test names come from the lambda, not from PrintTo. gtest accepts only letters, digits and
// underscores in generated names and rejects duplicates, so every case name must keep to those
// characters and differ from every other name in the table.
INSTANTIATE_TEST_SUITE_P(Programs, ScriptEvaluationTest, ::testing::ValuesIn(ProgramCases()),
                         [](const auto& info) {
                           // For example "vorn_OptionPrecedence" and "vornr_OptionPrecedence": the
                           // two programs' runs of one case get distinct names.
                           return info.param.program + "_" + info.param.c.name;
                         });

// The runs that are no table case, through both programs.
class ScriptEvaluation : public ::testing::TestWithParam<const char*> {
 protected:
  // Joins the bare program name to the directory of built programs. RunProgram passes this path to
  // execv, which does no PATH search, so a program missing at exactly this path makes the child
  // exit with 127.
  vorntest::fs::path Program() const { return vorntest::BinDirectory() / GetParam(); }
};

// Without argument the program says how it is called, and nothing fails.
TEST_P(ScriptEvaluation, NoArgumentWritesTheUsage) {
  // Each test gets its own directory, removed with all its contents when the test ends, so nothing
  // written in one test is seen by another.
  ScratchDirectory work;
  // No arguments besides the program path. The captured streams go to a separate scratch
  // directory, so work stays empty.
  ProgramResult result = vorntest::RunProgram(Program(), {}, work.Path());
  // Even this run ends its standard output with the "bye" line.
  EXPECT_EQ(result.out, "bye\n");
  // The usage begins with the bare name, for example "usage: vornr SCRIPT.xml", even though
  // RunProgram puts the program's full path in argv[0].
  EXPECT_EQ(result.err, std::string("usage: ") + GetParam() +
                            " SCRIPT.xml [MORE.xml ...]\n"
                            "  evaluates each argument in turn: a script, or a model file; stops at\n"
                            "  the first that fails. --version, --help or -h writes the version.\n");
  // Printing the usage is not a failure: status 0, whereas the table cases that fail expect 1.
  EXPECT_EQ(result.status, 0);
}

// Both programs must print the same full default option set.
TEST_P(ScriptEvaluation, PrintOptionsListsEveryDefault) {
  ScratchDirectory work;
  // The script's only command prints every option. No set command comes before it, so the file
  // holds the values the program starts with.
  work.Write("s.xml", kHead + "<vorn>\n  <print><options output=\"options.xml\"/></print>\n</vorn>\n");
  ProgramResult result = vorntest::RunProgram(Program(), {"s.xml"}, work.Path());
  // An empty standard error: printing the defaults gives no warning.
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  // Compared byte for byte with a stored file, so any change to a default, to the order of the
  // options or to the print layout must update default-options.xml as well.
  EXPECT_EQ(work.Read("options.xml"), vorntest::ReadFixture("default-options.xml"));
  // A clean run must not leave druv-dump.txt in its working directory.
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

// Printed options must be valid script input that reproduces the same values exactly.
TEST_P(ScriptEvaluation, PrintedOptionsReadBackAsASetCommand) {
  ScratchDirectory work;
  // Sets values of several kinds: a string option with no value, a plain real, a real with an
  // exponent, a negative integer, on/off flags, a format word and a seed.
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
  // ASSERT stops the test at once, because every later step reads first.xml. The streamed standard
  // error shows why the first run failed.
  ProgramResult first = vorntest::RunProgram(Program(), {"s.xml"}, work.Path());
  ASSERT_EQ(first.status, 0) << first.err;
  // The printed text is used twice: spliced into the next script and compared with the next
  // output.
  std::string printed = work.Read("first.xml");
  // Checks that the negative integer is printed back as written, "-3", before the round trip
  // depends on it. find returns npos when the text is missing.
  ASSERT_NE(printed.find("<option name=\"maximum-order\" value=\"-3\" />"), std::string::npos);

  // A fresh run whose script holds the printed set command gives the same
  // options back.
  work.Write("again.xml", kHead + "<vorn>\n" + printed +
                              "<print><options output=\"second.xml\"/></print>\n</vorn>\n");
  // The second run is a separate process that starts from the defaults, so only the spliced set
  // command can bring back the values chosen in the first script.
  ProgramResult second = vorntest::RunProgram(Program(), {"again.xml"}, work.Path());
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(second.status, 0);
  // The whole texts must be equal. Every option, including those the first script never set, must
  // be read back by set exactly as print wrote it; for example 1.5e-12 must come back as 1.5e-12,
  // and the empty top-event must come back as an unset option.
  EXPECT_EQ(work.Read("second.xml"), printed);
  // A round trip through set and print must not leave druv-dump.txt either.
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

// The example script must run through both programs with no output beyond "bye".
TEST_P(ScriptEvaluation, TheDemoRunsCleanly) {
  ScratchDirectory work;
  // The example is copied into the scratch directory, so its relative paths resolve against work
  // and any files it writes land there.
  work.Write("demo.xml", vorntest::ReadExample("demo.xml"));
  // The example is the only argument.
  ProgramResult result = vorntest::RunProgram(Program(), {"demo.xml"}, work.Path());
  EXPECT_EQ(result.out, "bye\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  // The demo must leave options.xml in its working directory.
  EXPECT_TRUE(work.Has("options.xml"));
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

// The parameters are string literals with static storage, so the pointers stay valid for the whole
// test run. GetParam() yields them bare, both for Program() and for the usage text.
INSTANTIATE_TEST_SUITE_P(Programs, ScriptEvaluation, ::testing::Values("vorn", "vornr"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Gives the test name suffixes "vorn" and "vornr".
                           return std::string(info.param);
                         });

}  // namespace script_evaluation_test

namespace script_evaluation_test {

// A model too large for the memory the program may use: every failed
// allocation ends the evaluation with the message of the node pool and
// status 1, not with an uncaught exception and an abort. The address space
// is capped at 64 MB, which the sanitizers' own reservations exceed.
TEST(ScriptEvaluationMemory, AModelTooLargeEndsWithMemoryExhausted) {
#if defined(VORN_SANITIZED)
  // Marks the test as skipped, not as passed or failed, in sanitized builds, where the 64 MB cap
  // would stop the run before the model is read.
  GTEST_SKIP() << "the sanitizers reserve more address space than the cap";
#else
  // A single or-gate over 200000 basic events, each with a different numbered name. Each line is
  // about 50 bytes, so the file comes to roughly 10 MB of text.
  std::string model = vorntest::kXmlHead + "<open-psa>\n<define-gate name=\"top\"><or>\n";
  // The test relies on this count needing more than the cap once the model is built. A much
  // smaller count could let the check finish, and the expected message would then never appear.
  for (int i = 0; i < 200000; ++i) {
    model += "<basic-event name=\"event-with-a-long-name-" + std::to_string(i) + "\"/>\n";
  }
  model += "</or></define-gate>\n</open-psa>\n";
  // Created after the model text is built; it removes the large file with everything else when the
  // test ends.
  vorntest::ScratchDirectory work;
  // Written into work so the script can name it by a relative path.
  work.Write("m.xml", model);
  work.Write("s.xml", vorntest::Script("m.xml", "  <check><model/></check>\n"));
  // Only "vorn" runs here. 64L << 20 is 64 × 1048576 = 67108864 bytes. RunProgram sets both the
  // soft and hard RLIMIT_AS to that value in the child only, after chdir and before execv, so the
  // test process keeps its own limit.
  vorntest::ProgramResult result = vorntest::RunProgram(vorntest::BinDirectory() / "vorn",
                                                        {"s.xml"}, work.Path(), 64L << 20);
  // The entire standard error must be this one line, with nothing before it and no trace of an
  // uncaught exception.
  EXPECT_EQ(result.err, "Memory exhausted\n");
  // Status 1 means a normal exit. An abort would give 128 + signal under RunProgram's rule, for
  // example 134 for SIGABRT (6), and if the child could not set the limit it would give 125.
  EXPECT_EQ(result.status, 1);
#endif
}

}  // namespace script_evaluation_test
