// End-to-end runs of the commands that look at a loaded model: the checks,
// the tables of parameters and basic-event probabilities, the default
// distribution, the parent counts and the model export. Each case runs the
// engine program in a fresh working directory holding the case's files and
// compares standard output, standard error, exit status and files exactly.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "e2e/E2ECase.h"

namespace model_commands_test {

using vorntest::E2ECase;
using vorntest::Error;
using vorntest::ModelAndScript;
using vorntest::ProgramResult;
using vorntest::ReadFixture;
using vorntest::ScratchDirectory;
using vorntest::Script;
using vorntest::Warning;

// Short name for the XML declaration that starts every document these tests build.
const std::string& kHead = vorntest::kXmlHead;

// The texts joined in order.
std::string Join(std::initializer_list<std::string> parts) {
  // Appends the parts in the order given, so an empty list gives an empty string; the read-back
  // test uses it to build names such as "m0.xml" from a prefix, a round number and a suffix.
  std::string text;
  for (const std::string& part : parts) text += part;
  return text;
}

// Runs the vorn of the build's bin directory in the scratch directory and returns its standard
// output, standard error and exit status unchecked. The read-back test calls it directly instead
// of RunE2ECase because it compares two runs with each other, not a run with fixed texts.
ProgramResult RunVorn(const ScratchDirectory& work, const std::vector<std::string>& arguments) {
  return vorntest::RunProgram(vorntest::BinDirectory() / "vorn", arguments, work.Path());
}

// top is and(a, h), with a's probability the parameter p (0.1) and h the constant true. Every name
// it uses is defined and it has one root, which is why ACompleteModelPassesEveryCheck expects no
// error at all.
const std::string kClean = kHead +
                           "<open-psa>\n"
                           "  <define-gate name=\"top\"><and><basic-event name=\"a\"/>"
                           "<house-event name=\"h\"/></and></define-gate>\n"
                           "  <define-basic-event name=\"a\"><parameter name=\"p\"/></define-basic-event>\n"
                           "  <define-house-event name=\"h\"><constant value=\"true\"/></define-house-event>\n"
                           "  <define-parameter name=\"p\"><float value=\"0.1\"/></define-parameter>\n"
                           "</open-psa>\n";

// Names out of dependency order, a Boolean, an integer, a deviate whose
// central value depends on another parameter, the mission time and a
// parameter that only a distribution names (ghost, defined nowhere: its
// value is 0, with a warning).
const std::string kGhost = Warning("Undefined parameter ghost: its value is taken as 0\n");
// Worked values at mission time 10: m = 3, z = m * 2 = 6, a = z + 1 = 7, flag = (m < 5) = 1, t =
// 10, u = 2.5 (the expected table's value for a uniform deviate between 2 and m = 3), ghost = 0.
// The basic event e is ghost * 2 = 0. a is defined before the z it reads, yet the expected value
// of a is still 7.
const std::string kParameters =
    kHead +
    "<open-psa>\n"
    "  <define-basic-event name=\"e\"><mul><parameter name=\"ghost\"/><float value=\"2\"/></mul>"
    "</define-basic-event>\n"
    "  <define-parameter name=\"a\"><add><parameter name=\"z\"/><float value=\"1\"/></add>"
    "</define-parameter>\n"
    "  <define-parameter name=\"flag\"><lt><parameter name=\"m\"/><float value=\"5\"/></lt>"
    "</define-parameter>\n"
    "  <define-parameter name=\"m\"><int value=\"3\"/></define-parameter>\n"
    "  <define-parameter name=\"t\"><mission-time/></define-parameter>\n"
    "  <define-parameter name=\"u\"><uniform-deviate><float value=\"2\"/><parameter name=\"m\"/>"
    "</uniform-deviate></define-parameter>\n"
    "  <define-parameter name=\"z\"><mul><parameter name=\"m\"/><int value=\"2\"/></mul>"
    "</define-parameter>\n"
    "</open-psa>\n";

// top = and(A, G), G = or(A, B); T = or(P, P, Q, top), Q = and(P, R).
const std::string kParents = kHead +
                             "<open-psa>\n"
                             "  <define-gate name=\"top\"><and><basic-event name=\"A\"/>"
                             "<gate name=\"G\"/></and></define-gate>\n"
                             "  <define-gate name=\"G\"><or><basic-event name=\"A\"/>"
                             "<basic-event name=\"B\"/></or></define-gate>\n"
                             "  <define-gate name=\"T\"><or><basic-event name=\"P\"/>"
                             "<basic-event name=\"P\"/><gate name=\"Q\"/><gate name=\"top\"/></or>"
                             "</define-gate>\n"
                             "  <define-gate name=\"Q\"><and><basic-event name=\"P\"/>"
                             "<basic-event name=\"R\"/></and></define-gate>\n"
                             "</open-psa>\n";

std::vector<E2ECase> Cases() {
  // Read once, when the table is built, and shared as the model of every check case below.
  const std::string unfinished = ReadFixture("unfinished.xml");
  // Some expectations, traced: with set mission-time 5, the tables still show 0, because they read
  // only their own attribute. A second default distribution (0.75) finds no event without one, so
  // b and u keep 0.25. Numbers of parents for T count P three times: twice in T and once in Q. The
  // appended run for top counts again only what top reaches: A 2, B 1, G 1, top 0. In the cyclic
  // model, A has 3 parents: T, B and A itself.
  return {
      // ---- check -----------------------------------------------------------------
      {.name = "CheckRunsEveryCheckThenStopsTheScript",
       .files = ModelAndScript(unfinished,
                               "  <check><gates/><parameters/></check>\n"
                               "  <print><options output=\"after.xml\"/></print>\n"),
       .out = "bye\n",
       .err = Error("Undefined gate relay\n") + Error("Event with no specified type rate\n"),
       .status = 1,
       .absent = {"after.xml"}},
      {.name = "CheckModelReportsEachKindInTurn",
       .files = ModelAndScript(unfinished, "  <check><model/></check>\n"),
       .out = "bye\n",
       .err = Error("Undefined gate relay\n") + Error("Undefined basic event bus\n") +
              Error("Undefined basic event valve\n") + Error("Undefined basic event wire\n") +
              Error("Undefined house event maintenance\n") + Error("Undefined house event test\n") +
              Error("Event with no specified type rate\n"),
       .status = 1},
      {.name = "CheckEventsInOnePassTellsUndeclaredEventsApart",
       .files = ModelAndScript(unfinished, "  <check><events/></check>\n"),
       .out = "bye\n",
       .err = Error("Undefined event bus\n") + Error("Undefined house event maintenance\n") +
              Error("Undefined gate relay\n") + Error("Undefined house event test\n") +
              Error("Undefined basic event valve\n") + Error("Undefined event wire\n"),
       .status = 1},
      {.name = "CheckTopEventListsEveryRoot",
       .files = ModelAndScript(unfinished, "  <check><top-event/></check>\n"),
       .out = "bye\n",
       .err = "ERROR :\nMultiple top events:\norphan\ntest\ntop\n",
       .status = 1},
      {.name = "CheckTopEventOfAnEmptyModel",
       .files = {{"s.xml", Script("", "  <check><top-event/></check>\n")}},
       .out = "bye\n",
       .err = Error("No top event\n"),
       .status = 1},
      {.name = "CheckOfAnotherNameEndsTheCommandAfterEarlierChecks",
       .files =
           ModelAndScript(unfinished, "  <check><basic-events/><gate/><house-events/></check>\n"),
       .out = "bye\n",
       .err = Error("Undefined basic event bus\n") + Error("Undefined basic event valve\n") +
              Error("Undefined basic event wire\n") +
              "ERROR [line 4]:\n<gate />\n\nNot a check command option\n\n",
       .status = 1},
      {.name = "ACompleteModelPassesEveryCheck",
       .files =
           ModelAndScript(kClean,
                          "  <check>\n"
                          "    <!-- every check -->\n"
                          "    <model/><events/><gates/><basic-events/><house-events/><parameters/>"
                          "<top-event/>\n"
                          "  </check>\n"
                          "  <print><option name=\"mode\" output=\"after.xml\"/></print>\n"),
       .out = "bye\n",
       .produced = {{"after.xml", "<set >\n  <option name=\"mode\" value=\"write\" />\n</set>\n"}}},

      // ---- compute -----------------------------------------------------------------
      {.name = "ValuesOfEveryParameterEachAfterThoseItUses",
       .files = ModelAndScript(
           kParameters,
           "  <compute><!-- at ten hours --><values-of-parameters mission-time=\"10\" "
           "output=\"v.txt\"/></compute>\n"),
       .out = "bye\n",
       .err = kGhost,
       .produced = {{"v.txt",
                     "value\ta\t10\t7\n"
                     "value\tflag\t10\t1\n"
                     "value\tghost\t10\t0\n"
                     "value\tm\t10\t3\n"
                     "value\tt\t10\t10\n"
                     "value\tu\t10\t2.5\n"
                     "value\tz\t10\t6\n"}}},
      {.name = "MissionTimeOfTheTablesIsTheAttributeOnly",
       .files = ModelAndScript(
           kParameters,
           "  <set><option name=\"mission-time\" value=\"5\"/></set>\n"
           "  <compute>\n"
           "    <values-of-parameters output=\"v.txt\"><option name=\"mission-time\" "
           "value=\"7\"/></values-of-parameters>\n"
           "    <probabilities-of-basic-events output=\"p.txt\"/>\n"
           "  </compute>\n"),
       .out = "bye\n",
       .err = kGhost +
              "WARNING [line 6]:\n<option name=\"mission-time\" value=\"7\" />\n\n"
              "Option mission-time of <values-of-parameters> is not read (only the attribute "
              "mission-time is)\n\n",
       .produced = {{"v.txt",
                     "value\ta\t0\t7\n"
                     "value\tflag\t0\t1\n"
                     "value\tghost\t0\t0\n"
                     "value\tm\t0\t3\n"
                     "value\tt\t0\t0\n"
                     "value\tu\t0\t2.5\n"
                     "value\tz\t0\t6\n"},
                    {"p.txt", "Pr\te\t0\t0\n"}}},
      {.name = "ProbabilitiesOfTheEventsWithoutFormula",
       .files = ModelAndScript(ReadFixture("small.xml"),
                               "  <compute><probabilities-of-basic-events mission-time=\"1000\" "
                               "output=\"p.txt\"/></compute>\n"),
       .out = "bye\n",
       // Before any build, an event without distribution is listed as
       // certain, which the warning says.
       .err = Warning("Undefined house event bypass: its probability is taken as 1\n"
                      "Undefined basic event later: its probability is taken as 1\n"),
       .produced = {{"p.txt",
                     "Pr\tbypass\t1000\t1\n"
                     "Pr\tlater\t1000\t1\n"
                     "Pr\tpump\t1000\t0.00995017\n"
                     "Pr\tvalve\t1000\t0.000123457\n"}}},
      {.name = "ComputeStopsAtAnOutputThatCannotBeOpened",
       .files = ModelAndScript(kParameters,
                               "  <compute>\n"
                               "    <values-of-parameters output=\"no/such/dir.txt\"/>\n"
                               "    <probabilities-of-basic-events output=\"p.txt\"/>\n"
                               "  </compute>\n"),
       .out = "bye\n",
       .err = Error("Unable to open file 'no/such/dir.txt'\n"),
       .status = 1,
       .absent = {"p.txt"}},

      // ---- set default-probability-distribution --------------------------------------
      {.name = "DefaultDistributionGoesToEveryEventStillWithoutOne",
       .files =
           {{"m.xml",
             kHead +
                 "<open-psa>\n"
                 "  <define-gate name=\"top\"><or><event name=\"u\"/><basic-event name=\"b\"/>"
                 "<basic-event name=\"c\"/></or></define-gate>\n"
                 "  <define-basic-event name=\"c\"><float value=\"0.5\"/></define-basic-event>\n"
                 "</open-psa>\n"},
            {"s.xml",
             Script("m.xml",
                    "  <set><default-probability-distribution><float value=\"0.25\"/>"
                    "</default-probability-distribution></set>\n"
                    "  <set><default-probability-distribution><float value=\"0.75\"/>"
                    "</default-probability-distribution></set>\n"
                    "  <check><basic-events/><events/></check>\n"
                    "  <compute><probabilities-of-basic-events output=\"p.txt\"/></compute>\n"
                    "  <print><model output=\"m-out.xml\"/></print>\n")}},
       .out = "bye\n",
       .produced = {{"p.txt", "Pr\tb\t0\t0.25\nPr\tc\t0\t0.5\nPr\tu\t0\t0.25\n"},
                    {"m-out.xml", kHead + "<!DOCTYPE open-psa>\n"
                                          "<open-psa >\n"
                                          "  <define-gate name=\"top\" >\n"
                                          "    <or >\n"
                                          "      <basic-event name=\"u\" />\n"
                                          "      <basic-event name=\"b\" />\n"
                                          "      <basic-event name=\"c\" />\n"
                                          "    </or>\n"
                                          "  </define-gate>\n"
                                          "  <define-basic-event name=\"b\" >\n"
                                          "    <float value=\"0.25\" />\n"
                                          "  </define-basic-event>\n"
                                          "  <define-basic-event name=\"c\" >\n"
                                          "    <float value=\"0.5\" />\n"
                                          "  </define-basic-event>\n"
                                          "  <define-basic-event name=\"u\" >\n"
                                          "    <float value=\"0.25\" />\n"
                                          "  </define-basic-event>\n"
                                          "</open-psa>\n"}}},
      {.name = "DefaultDistributionThatIsNoDistribution",
       .files = ModelAndScript(
           kHead + "<open-psa><define-gate name=\"t\"><basic-event name=\"x\"/></define-gate>"
                   "</open-psa>\n",
           "  <set><default-probability-distribution><gate name=\"x\"/>"
           "</default-probability-distribution></set>\n"),
       .out = "bye\n",
       .err = "ERROR [line 4]:\n<gate name=\"x\" />\n\nNot a probability distribution\n",
       .status = 1},

      // ---- print numbers-of-parents ------------------------------------------------------
      {.name = "NumbersOfParentsCountedAfreshForEachTopEvent",
       .files = ModelAndScript(kParents,
                               "  <print>\n"
                               "    <numbers-of-parents top-event=\"T\" output=\"n.txt\"/>\n"
                               "    <numbers-of-parents output=\"n.txt\" "
                               "mode=\"append\"><option name=\"top-event\" "
                               "value=\"top\"/></numbers-of-parents>\n"
                               "  </print>\n"),
       .out = "bye\n",
       .produced = {{"n.txt",
                     "P\t3\nA\t2\nR\t1\nQ\t1\nB\t1\nG\t1\ntop\t1\nT\t0\n"
                     "A\t2\nB\t1\nG\t1\ntop\t0\n"}}},
      {.name = "NumbersOfParentsOfAnUnknownTopEventOpenNoFile",
       .files =
           {{"m.xml", kParents},
            {"s.xml",
             Script("m.xml",
                    "  <print><numbers-of-parents top-event=\"X\" output=\"n.txt\"/></print>\n")}},
       .out = "bye\n",
       .err = "ERROR [line 4]:\n<numbers-of-parents top-event=\"X\" output=\"n.txt\" />\n\nNo "
              "event X\n\n",
       .status = 1,
       .absent = {"n.txt"}},
      {.name = "CyclicModelsAreCountedAndWrittenAsRead",
       .files =
           {{"m.xml",
             kHead +
                 "<open-psa>\n"
                 "  <define-gate name=\"T\"><or><gate name=\"A\"/><basic-event name=\"e\"/></or>"
                 "</define-gate>\n"
                 "  <define-gate name=\"A\"><and><gate name=\"B\"/><gate name=\"A\"/></and>"
                 "</define-gate>\n"
                 "  <define-gate name=\"B\"><or><gate name=\"A\"/><gate name=\"T\"/></or>"
                 "</define-gate>\n"
                 "</open-psa>\n"},
            {"s.xml",
             Script("m.xml",
                    "  <print><numbers-of-parents top-event=\"T\" output=\"n.txt\"/></print>\n")}},
       .out = "bye\n",
       .produced = {{"n.txt", "A\t3\nB\t1\ne\t1\nT\t1\n"}}},

      // ---- print model -------------------------------------------------------------------
      {.name = "ModelExportOfEachKindOfDefinition",
       .files = ModelAndScript(ReadFixture("small.xml"),
                               "  <print><model output=\"out.xml\"/></print>\n"),
       .out = "bye\n",
       .produced = {{"out.xml", ReadFixture("small-export.xml")}}},
      {.name = "ModelExportKeepsTheFormatOfItsSource",
       .files = ModelAndScript(
           kHead + "<riskspectrum:opsa-mef>\n"
                   "  <define-basic-event name=\"x\" riskspectrum:model=\"probability\">"
                   "<float value=\"0.1\"/></define-basic-event>\n"
                   "</riskspectrum:opsa-mef>\n",
           "  <print><model output=\"out.xml\"/></print>\n"),
       .out = "bye\n",
       .produced = {{"out.xml",
                     kHead +
                         "<!DOCTYPE riskspectrum:opsa-mef>\n"
                         "<riskspectrum:opsa-mef >\n"
                         "  <define-basic-event name=\"x\" riskspectrum:model=\"probability\" >\n"
                         "    <float value=\"0.1\" />\n"
                         "  </define-basic-event>\n"
                         "</riskspectrum:opsa-mef>\n"}}},
      {.name = "ModelExportOfAnEmptyModel",
       .files = {{"s.xml", Script("", "  <print><model output=\"out.xml\"/></print>\n")}},
       .out = "bye\n",
       .produced = {{"out.xml", kHead + "<!DOCTYPE open-psa>\n<open-psa />\n"}}},
      {.name = "ModelExportToAnOutputThatCannotBeOpened",
       .files = {{"s.xml", Script("",
                                  "  <print><model output=\"no/such/dir.xml\"/><options "
                                  "output=\"o.xml\"/></print>\n")}},
       .out = "bye\n",
       .err = Error("Unable to open file 'no/such/dir.xml'\n"),
       .status = 1,
       .absent = {"o.xml"}},
  };
}

// Each instance receives one E2ECase as its parameter.
class ModelCommandsTest : public ::testing::TestWithParam<E2ECase> {};

// RunE2ECase runs vorn with the case's arguments (by default s.xml) and compares standard output,
// standard error, status and the produced and absent files. It also fails when druv-dump.txt is
// left behind.
TEST_P(ModelCommandsTest, GivesItsExactOutputs) {
  vorntest::RunE2ECase(GetParam());
}

// Each test is named after its case by E2ECaseName, so case names must be distinct and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, ModelCommandsTest, ::testing::ValuesIn(Cases()),
                         vorntest::E2ECaseName);

// A model printed, read back and printed again gives the same document, and
// the model read back computes, counts and checks exactly like the first.
TEST(ModelCommands, PrintedModelsReadBackIntoTheSameModel) {
  // Each fixture paired with the top event whose numbers of parents are printed.
  const std::pair<const char*, const char*> fixtures[] = {
      {"plant.xml", "plant-down"}, {"small.xml", "top"}, {"unfinished.xml", "top"}};
  // Each fixture gets its own scratch directory and trace, so a failure names the fixture and no
  // file carries over from one fixture to the next.
  for (const auto& [fixture, top] : fixtures) {
    SCOPED_TRACE(fixture);
    ScratchDirectory work;
    work.Write("m0.xml", ReadFixture(fixture));
    // Standard error of rounds 0 and 1, compared after both rounds. The exit status is not
    // compared: unfinished.xml fails its checks.
    std::string errors[2];
    // Round 0 loads the fixture as m0.xml and prints m1.xml. Round 1 loads that printed model and
    // prints m2.xml. Each round writes its own v, p and n tables, suffixed with the round number,
    // so round 1 does not overwrite round 0.
    for (int round = 0; round < 2; ++round) {
      std::string n = std::to_string(round);
      std::string next = std::to_string(round + 1);
      // s.xml is rewritten each round. With round 0, it loads m0.xml, prints m1.xml, then writes
      // v0.txt, p0.txt and n0.txt at mission time 2000. The check comes last because a failing
      // check stops the script, as CheckRunsEveryCheckThenStopsTheScript shows. Placed earlier, it
      // would leave unfinished.xml without its tables.
      work.Write("s.xml",
                 Script(Join({"m", n, ".xml"}),
                        Join({"  <print><model output=\"m", next, ".xml\"/></print>\n",
                              "  <compute>\n",
                              "    <values-of-parameters mission-time=\"2000\" output=\"v", n,
                              ".txt\"/>\n",
                              "    <probabilities-of-basic-events mission-time=\"2000\" output=\"p",
                              n, ".txt\"/>\n",
                              "  </compute>\n",
                              "  <print><numbers-of-parents top-event=\"", top, "\" output=\"n", n,
                              ".txt\"/></print>\n",
                              "  <check><model/><events/><top-event/></check>\n"})));
      // The script's name is the only argument, and the run happens inside work.
      ProgramResult result = RunVorn(work, {"s.xml"});
      // Kept for the comparison after the loop, since the same script layout gives the same line
      // numbers in both rounds.
      errors[round] = result.err;
      // Checked each round, because the next round's run happens in the same directory.
      EXPECT_FALSE(work.Has("druv-dump.txt"));
    }
    // m2.xml is compared with m1.xml, not with the fixture. The first print may lay out the
    // fixture's text differently, but printing a printed model must change nothing.
    EXPECT_EQ(work.Read("m2.xml"), work.Read("m1.xml"));
    // The parameter values, probabilities and parent counts of the model read back must equal
    // those of the fixture itself.
    EXPECT_EQ(work.Read("v1.txt"), work.Read("v0.txt"));
    EXPECT_EQ(work.Read("p1.txt"), work.Read("p0.txt"));
    EXPECT_EQ(work.Read("n1.txt"), work.Read("n0.txt"));
    // The checks must report the same problems, in the same order, for both models.
    EXPECT_EQ(errors[1], errors[0]);
  }
}

// The examples shipped with the sources run cleanly where they stand.
TEST(ModelCommands, TheExampleModelsRunCleanly) {
  // A fresh directory, so the examples run only against what RunExample copies in.
  ScratchDirectory work;
  // models.xml, named first, is the script that vorn runs. The other two are copied beside it so
  // the script finds them in its working directory.
  ProgramResult result = vorntest::RunExample(work, {"models.xml", "cooling.xml", "standby.xml"});
  // A clean run prints only the farewell, writes nothing to standard error and exits with status
  // 0.
  EXPECT_EQ(result.out, "bye\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  // Only the presence of the files the example script writes is checked, not their text.
  for (const char* name : {"models-parameters.txt", "models-probabilities.txt",
                           "models-standby.txt", "models-parents.txt", "models-export.xml"}) {
    EXPECT_TRUE(work.Has(name)) << name;
  }
  // The engine's memory accounting must have balanced at the end of the run; otherwise
  // druv-dump.txt would be left in the directory.
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

}  // namespace model_commands_test
