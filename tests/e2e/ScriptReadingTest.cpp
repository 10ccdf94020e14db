// End-to-end runs of what the engine says about the files it reads: the
// options an element carries but no command reads, the file named in the
// header of the model reader's errors, files saved with a byte-order mark,
// scripts that fail to parse, and input files named relative to the script
// that names them. Each case runs the engine program in a fresh working
// directory and compares standard output, standard error, exit status and
// files exactly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/E2ECase.h"

namespace script_reading_test {

using vorntest::E2ECase;
using vorntest::ErrorAt;
using vorntest::ModelAndScript;
using vorntest::Script;

const std::string& kHead = vorntest::kXmlHead;
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// top = and(a, b): one cutset {a, b} of probability 0.1 x 0.2 = 0.02, at any
// mission time.
const std::string kModel =
    kHead +
    "<open-psa>\n"
    "  <define-gate name=\"top\"><and><basic-event name=\"a\"/><basic-event name=\"b\"/></and>"
    "</define-gate>\n"
    "  <define-basic-event name=\"a\"><float value=\"0.1\"/></define-basic-event>\n"
    "  <define-basic-event name=\"b\"><float value=\"0.2\"/></define-basic-event>\n"
    "</open-psa>\n";
// The build's progress report: one equation over two basic events.
const std::string kReport =
    "Top-Event top\n"
    "  #Gates      1\n"
    "  #BE         2\n"
    "  #Modules    0\n";
const std::string kBuild = "  <build><minimal-cutsets top-event=\"top\"/></build>\n";
// The probability table at mission time 0.
const std::string kProbability = "top-event\tmission-time\tprobability\ntop\t0\t0.02\n";

std::string Warning(int line, const std::string& element, const std::string& message) {
  return "WARNING [line " + std::to_string(line) + "]:\n" + element + "\n\n" + message + "\n\n";
}

// The set command that print option writes for one option.
std::string OptionBlock(const std::string& name, const std::string& value) {
  return "<set >\n  <option name=\"" + name + "\" value=\"" + value + "\" />\n</set>\n";
}

std::vector<E2ECase> Cases() {
  return {
      // The misspelt output is not read: the table goes to the default
      // file, and the warning names the attribute and the option meant.
      {.name = "MisspeltAttributeIsNamedWithTheOptionMeant",
       .files = ModelAndScript(
           kModel,
           kBuild + "  <compute><probability top-event=\"top\" ouput=\"p.txt\"/></compute>\n"),
       .out = kReport + "bye\n",
       .err = Warning(5, "<probability top-event=\"top\" ouput=\"p.txt\" />",
                      "Attribute ouput of <probability> is not read (did you mean output?)"),
       .produced = {{"results.txt", kProbability}},
       .absent = {"p.txt"}},
      // The mission time of 1000 is lost: the table shows 0. The warning is
      // at the option's own line.
      {.name = "MisspeltOptionChildIsNamedAtItsLine",
       .files = ModelAndScript(kModel, kBuild +
                                           "  <compute><probability top-event=\"top\" "
                                           "output=\"p.txt\">\n"
                                           "    <option name=\"mision-time\" value=\"1000\"/>\n"
                                           "  </probability></compute>\n"),
       .out = kReport + "bye\n",
       .err = Warning(6, "<option name=\"mision-time\" value=\"1000\" />",
                      "Option mision-time of <probability> is not read (did you mean "
                      "mission-time?)"),
       .produced = {{"p.txt", kProbability}}},
      // An option that an element does not read, though well spelt, is
      // named without a guess; so is an option on a command element, which
      // its sub-commands do not inherit. Each element is judged once it has
      // run, the sub-command before its command.
      {.name = "OptionsOfOtherElementsAreNamed",
       .files = {{"s.xml", kHead + "<vorn>\n"
                                   "  <print mode=\"append\">\n"
                                   "    <option name=\"mode\" output=\"o.xml\" top-event=\"g\"/>\n"
                                   "  </print>\n"
                                   "</vorn>\n"}},
       .out = "bye\n",
       .err = Warning(4, "<option name=\"mode\" output=\"o.xml\" top-event=\"g\" />",
                      "Attribute top-event of <option> is not read") +
              Warning(3,
                      "<print mode=\"append\" >\n"
                      "  <option name=\"mode\" output=\"o.xml\" top-event=\"g\" />\n"
                      "</print>",
                      "Attribute mode of <print> is not read"),
       .produced = {{"o.xml", OptionBlock("mode", "write")}}},
      // The dates of a curve stand for the mission time: given beside them,
      // it is no mistake.
      {.name = "MissionTimeBesideTheCurveDatesIsNoMistake",
       .files = ModelAndScript(kModel, kBuild +
                                           "  <compute><probability top-event=\"top\" "
                                           "mission-time=\"8760\" last-date=\"0\" "
                                           "output=\"c.txt\"/></compute>\n"),
       .out = kReport + "bye\n"},
      // A command stopped by an error has not read everything: no warning.
      {.name = "NoWarningAfterAnError",
       .files = {{"s.xml", Script("", "  <compute><probability top-event=\"nope\" "
                                      "ouput=\"p.txt\"/></compute>\n")}},
       .out = "bye\n",
       .err = ErrorAt(3, "<probability top-event=\"nope\" ouput=\"p.txt\" />", "No event nope\n"),
       .status = 1,
       .absent = {"p.txt", "results.txt"}},
      // Of three models, the one that fails is named.
      {.name = "ModelReaderErrorsNameTheFile",
       .files = {{"a.xml", kModel},
                 {"b.xml", kHead + "<open-psa>\n  <define-gate name=\"G\"/>\n</open-psa>\n"},
                 {"c.xml", kHead + "<open-psa/>\n"},
                 {"s.xml", kHead + "<vorn>\n"
                                   "  <load><model input=\"a.xml\"/><model input=\"b.xml\"/>"
                                   "<model input=\"c.xml\"/></load>\n"
                                   "</vorn>\n"}},
       .out = "bye\n",
       .err = ErrorAt("b.xml", 3, "<define-gate name=\"G\" />", "Missing gate definition"),
       .status = 1},
      // A model with a syntax error: both messages name it.
      {.name = "ModelWithASyntaxErrorIsNamed",
       .files = {{"m.xml", kHead + "<open-psa>\n  <define-gate name=\"G\">\n</open-psa>\n"},
                 {"s.xml", Script("m.xml", "")}},
       .out = "bye\n",
       .err = "SYNTAX ERROR [m.xml, line 4]:\nOpen and close tags do not correspond\n\n"
              "ERROR [m.xml]:\nNo root element \"open-psa\".\n\n",
       .status = 1},
      // Saved with a byte-order mark, a script and its model read as
      // without one.
      {.name = "ByteOrderMarksAreSkipped",
       .files = {{"m.xml", kByteOrderMark + kModel},
                 {"s.xml", kByteOrderMark + Script("m.xml", kBuild +
                                                                "  <compute><probability "
                                                                "top-event=\"top\"/></compute>\n")}},
       .out = kReport + "bye\n",
       .produced = {{"results.txt", kProbability}}},
      // Inputs are looked for in the working directory first, then beside
      // the script that names them; outputs stay in the working directory.
      // sub/inc.xml is found beside work/analysis.xml, m.xml beside
      // work/sub/inc.xml, and in.xml in the working directory.
      {.name = "RelativeInputsAreFoundBesideTheirScript",
       .files = {{"in.xml", kHead + "<vorn>\n  <print><option name=\"mode\" "
                                    "output=\"here.xml\"/></print>\n</vorn>\n"},
                 {"work/in.xml", kHead + "<vorn>\n  <print><option name=\"mode\" "
                                         "output=\"beside.xml\"/></print>\n</vorn>\n"},
                 {"work/analysis.xml",
                  kHead + "<vorn>\n"
                          "  <load><script input=\"sub/inc.xml\"/><script input=\"in.xml\"/></load>\n" +
                          kBuild + "  <compute><probability output=\"p.txt\"/></compute>\n</vorn>\n"},
                 {"work/sub/inc.xml",
                  kHead + "<vorn>\n  <load><model input=\"m.xml\"/></load>\n"
                          "  <set><option name=\"top-event\" value=\"top\"/></set>\n</vorn>\n"},
                 {"work/sub/m.xml", kModel}},
       .arguments = {"work/analysis.xml"},
       .out = kReport + "bye\n",
       .produced = {{"p.txt", kProbability}, {"here.xml", OptionBlock("mode", "write")}},
       .absent = {"beside.xml", "work/p.txt"}},
      // Neither in the working directory nor beside the script: the name
      // as written is the one that failed.
      {.name = "AnInputFoundNowhereIsNamedAsWritten",
       .files = {{"work/s.xml", Script("absent.xml", "")}},
       .arguments = {"work/s.xml"},
       .out = "bye\n",
       .err = "ERROR :\nUnable to open file absent.xml\n\n",
       .status = 1},
  };
}

class ScriptReadingTest : public ::testing::TestWithParam<E2ECase> {};

TEST_P(ScriptReadingTest, GivesItsExactOutputs) { vorntest::RunE2ECase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Reading, ScriptReadingTest, ::testing::ValuesIn(Cases()),
                         vorntest::E2ECaseName);

}  // namespace script_reading_test
