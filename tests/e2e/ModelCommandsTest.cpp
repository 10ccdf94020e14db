// End-to-end runs of the commands that look at a loaded model: the checks,
// the tables of parameters and basic-event probabilities, the default
// distribution, the parent counts and the model export. Each case runs the
// engine program in a fresh working directory holding the case's files and
// compares standard output, standard error, exit status and files exactly.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e/ProgramRun.h"

namespace {

namespace fs = vorntest::fs;
using vorntest::ProgramResult;
using vorntest::ScratchDirectory;

const std::string kHead = "<?xml version=\"1.0\"?>\n";

std::string Fixture(const std::string& name) {
  return vorntest::ReadText(vorntest::FixturesDirectory() / "e2e" / name);
}

// The texts joined in order.
std::string Join(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) text += part;
  return text;
}

// A script loading the model file, then running the commands.
std::string Script(const std::string& model, const std::string& commands) {
  std::string load = model.empty() ? "" : Join({"  <load><model input=\"", model, "\"/></load>\n"});
  return Join({kHead, "<vorn>\n", load, commands, "</vorn>\n"});
}

// The text of an error reported without an element.
std::string Error(const std::string& message) { return Join({"ERROR :\n", message, "\n"}); }

ProgramResult RunVorn(const ScratchDirectory& work, const std::vector<std::string>& arguments) {
  return vorntest::RunProgram(vorntest::BinDirectory() / "vorn", arguments, work.Path());
}

struct CommandCase {
  const char* name;
  std::map<std::string, std::string> files;
  std::string script;  // run as s.xml
  std::string err;
  int status;
  std::map<std::string, std::string> produced;
  std::vector<std::string> absent;
};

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
// parameter that only a distribution names.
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

std::vector<CommandCase> Cases() {
  const std::string unfinished = Fixture("unfinished.xml");
  return {
      // ---- check -----------------------------------------------------------------
      {"CheckRunsEveryCheckThenStopsTheScript",
       {{"m.xml", unfinished}},
       Script("m.xml", "  <check><gates/><parameters/></check>\n"
                       "  <print><options output=\"after.xml\"/></print>\n"),
       Error("Undefined gate relay\n") + Error("Event with no specified type rate\n"),
       1,
       {},
       {"after.xml"}},
      {"CheckModelReportsEachKindInTurn",
       {{"m.xml", unfinished}},
       Script("m.xml", "  <check><model/></check>\n"),
       Error("Undefined gate relay\n") + Error("Undefined basic event bus\n") +
           Error("Undefined basic event valve\n") + Error("Undefined basic event wire\n") +
           Error("Undefined house event maintenance\n") + Error("Undefined house event test\n") +
           Error("Event with no specified type rate\n"),
       1,
       {},
       {}},
      {"CheckEventsInOnePassTellsUndeclaredEventsApart",
       {{"m.xml", unfinished}},
       Script("m.xml", "  <check><events/></check>\n"),
       Error("Undefined event bus\n") + Error("Undefined house event maintenance\n") +
           Error("Undefined gate relay\n") + Error("Undefined house event test\n") +
           Error("Undefined basic event valve\n") + Error("Undefined event wire\n"),
       1,
       {},
       {}},
      {"CheckTopEventListsEveryRoot",
       {{"m.xml", unfinished}},
       Script("m.xml", "  <check><top-event/></check>\n"),
       "ERROR :\nMultiple top events:\norphan\ntest\ntop\n",
       1,
       {},
       {}},
      {"CheckTopEventOfAnEmptyModel",
       {},
       Script("", "  <check><top-event/></check>\n"),
       Error("No top event\n"),
       1,
       {},
       {}},
      {"CheckOfAnotherNameEndsTheCommandAfterEarlierChecks",
       {{"m.xml", unfinished}},
       Script("m.xml", "  <check><basic-events/><gate/><house-events/></check>\n"),
       Error("Undefined basic event bus\n") + Error("Undefined basic event valve\n") +
           Error("Undefined basic event wire\n") +
           "ERROR [line 4]:\n<gate />\n\nNot a check command option\n\n",
       1,
       {},
       {}},
      {"ACompleteModelPassesEveryCheck",
       {{"m.xml", kClean}},
       Script("m.xml",
              "  <check>\n"
              "    <!-- every check -->\n"
              "    <model/><events/><gates/><basic-events/><house-events/><parameters/>"
              "<top-event/>\n"
              "  </check>\n"
              "  <print><option name=\"mode\" output=\"after.xml\"/></print>\n"),
       "",
       0,
       {{"after.xml", "<set >\n  <option name=\"mode\" value=\"write\" />\n</set>\n"}},
       {}},

      // ---- compute -----------------------------------------------------------------
      {"ValuesOfEveryParameterEachAfterThoseItUses",
       {{"m.xml", kParameters}},
       Script("m.xml",
              "  <compute><!-- at ten hours --><values-of-parameters mission-time=\"10\" "
              "output=\"v.txt\"/></compute>\n"),
       "",
       0,
       {{"v.txt",
         "value\ta\t10\t7\n"
         "value\tflag\t10\t1\n"
         "value\tghost\t10\t0\n"
         "value\tm\t10\t3\n"
         "value\tt\t10\t10\n"
         "value\tu\t10\t2.5\n"
         "value\tz\t10\t6\n"}},
       {}},
      {"MissionTimeOfTheTablesIsTheAttributeOnly",
       {{"m.xml", kParameters}},
       Script("m.xml",
              "  <set><option name=\"mission-time\" value=\"5\"/></set>\n"
              "  <compute>\n"
              "    <values-of-parameters output=\"v.txt\"><option name=\"mission-time\" "
              "value=\"7\"/></values-of-parameters>\n"
              "    <probabilities-of-basic-events output=\"p.txt\"/>\n"
              "  </compute>\n"),
       "",
       0,
       {{"v.txt",
         "value\ta\t0\t7\n"
         "value\tflag\t0\t1\n"
         "value\tghost\t0\t0\n"
         "value\tm\t0\t3\n"
         "value\tt\t0\t0\n"
         "value\tu\t0\t2.5\n"
         "value\tz\t0\t6\n"},
        {"p.txt", "Pr\te\t0\t0\n"}},
       {}},
      {"ProbabilitiesOfTheEventsWithoutFormula",
       {{"m.xml", Fixture("small.xml")}},
       Script("m.xml",
              "  <compute><probabilities-of-basic-events mission-time=\"1000\" "
              "output=\"p.txt\"/></compute>\n"),
       "",
       0,
       {{"p.txt",
         "Pr\tbypass\t1000\t1\n"
         "Pr\tlater\t1000\t1\n"
         "Pr\tpump\t1000\t0.00995017\n"
         "Pr\tvalve\t1000\t0.000123457\n"}},
       {}},
      {"ComputeStopsAtAnOutputThatCannotBeOpened",
       {{"m.xml", kParameters}},
       Script("m.xml",
              "  <compute>\n"
              "    <values-of-parameters output=\"no/such/dir.txt\"/>\n"
              "    <probabilities-of-basic-events output=\"p.txt\"/>\n"
              "  </compute>\n"),
       Error("Unable to open file 'no/such/dir.txt'\n"),
       1,
       {},
       {"p.txt"}},

      // ---- set default-probability-distribution --------------------------------------
      {"DefaultDistributionGoesToEveryEventStillWithoutOne",
       {{"m.xml", kHead +
                      "<open-psa>\n"
                      "  <define-gate name=\"top\"><or><event name=\"u\"/><basic-event name=\"b\"/>"
                      "<basic-event name=\"c\"/></or></define-gate>\n"
                      "  <define-basic-event name=\"c\"><float value=\"0.5\"/></define-basic-event>\n"
                      "</open-psa>\n"}},
       Script("m.xml",
              "  <set><default-probability-distribution><float value=\"0.25\"/>"
              "</default-probability-distribution></set>\n"
              "  <set><default-probability-distribution><float value=\"0.75\"/>"
              "</default-probability-distribution></set>\n"
              "  <check><basic-events/><events/></check>\n"
              "  <compute><probabilities-of-basic-events output=\"p.txt\"/></compute>\n"
              "  <print><model output=\"m-out.xml\"/></print>\n"),
       "",
       0,
       {{"p.txt", "Pr\tb\t0\t0.25\nPr\tc\t0\t0.5\nPr\tu\t0\t0.25\n"},
        {"m-out.xml", kHead +
                          "<!DOCTYPE open-psa>\n"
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
                          "</open-psa>\n"}},
       {}},
      {"DefaultDistributionThatIsNoDistribution",
       {{"m.xml", kHead + "<open-psa><define-gate name=\"t\"><basic-event name=\"x\"/></define-gate>"
                          "</open-psa>\n"}},
       Script("m.xml",
              "  <set><default-probability-distribution><gate name=\"x\"/>"
              "</default-probability-distribution></set>\n"),
       "ERROR [line 4]:\n<gate name=\"x\" />\n\nNot a probability distribution\n",
       1,
       {},
       {}},

      // ---- print numbers-of-parents ------------------------------------------------------
      {"NumbersOfParentsCountedAfreshForEachTopEvent",
       {{"m.xml", kParents}},
       Script("m.xml",
              "  <print>\n"
              "    <numbers-of-parents top-event=\"T\" output=\"n.txt\"/>\n"
              "    <numbers-of-parents output=\"n.txt\" mode=\"append\"><option name=\"top-event\" "
              "value=\"top\"/></numbers-of-parents>\n"
              "  </print>\n"),
       "",
       0,
       {{"n.txt",
         "P\t3\nA\t2\nR\t1\nQ\t1\nB\t1\nG\t1\ntop\t1\nT\t0\n"
         "A\t2\nB\t1\nG\t1\ntop\t0\n"}},
       {}},
      {"NumbersOfParentsOfAnUnknownTopEventOpenNoFile",
       {{"m.xml", kParents}},
       Script("m.xml", "  <print><numbers-of-parents top-event=\"X\" output=\"n.txt\"/></print>\n"),
       "ERROR [line 4]:\n<numbers-of-parents top-event=\"X\" output=\"n.txt\" />\n\nNo event X\n\n",
       1,
       {},
       {"n.txt"}},
      {"CyclicModelsAreCountedAndWrittenAsRead",
       {{"m.xml", kHead +
                      "<open-psa>\n"
                      "  <define-gate name=\"T\"><or><gate name=\"A\"/><basic-event name=\"e\"/></or>"
                      "</define-gate>\n"
                      "  <define-gate name=\"A\"><and><gate name=\"B\"/><gate name=\"A\"/></and>"
                      "</define-gate>\n"
                      "  <define-gate name=\"B\"><or><gate name=\"A\"/><gate name=\"T\"/></or>"
                      "</define-gate>\n"
                      "</open-psa>\n"}},
       Script("m.xml",
              "  <print><numbers-of-parents top-event=\"T\" output=\"n.txt\"/></print>\n"),
       "",
       0,
       {{"n.txt", "A\t3\nB\t1\ne\t1\nT\t1\n"}},
       {}},

      // ---- print model -------------------------------------------------------------------
      {"ModelExportOfEachKindOfDefinition",
       {{"m.xml", Fixture("small.xml")}},
       Script("m.xml", "  <print><model output=\"out.xml\"/></print>\n"),
       "",
       0,
       {{"out.xml", Fixture("small-export.xml")}},
       {}},
      {"ModelExportKeepsTheFormatOfItsSource",
       {{"m.xml", kHead +
                      "<riskspectrum:opsa-mef>\n"
                      "  <define-basic-event name=\"x\" riskspectrum:model=\"probability\">"
                      "<float value=\"0.1\"/></define-basic-event>\n"
                      "</riskspectrum:opsa-mef>\n"}},
       Script("m.xml", "  <print><model output=\"out.xml\"/></print>\n"),
       "",
       0,
       {{"out.xml", kHead +
                        "<!DOCTYPE riskspectrum:opsa-mef>\n"
                        "<riskspectrum:opsa-mef >\n"
                        "  <define-basic-event name=\"x\" riskspectrum:model=\"probability\" >\n"
                        "    <float value=\"0.1\" />\n"
                        "  </define-basic-event>\n"
                        "</riskspectrum:opsa-mef>\n"}},
       {}},
      {"ModelExportOfAnEmptyModel",
       {},
       Script("", "  <print><model output=\"out.xml\"/></print>\n"),
       "",
       0,
       {{"out.xml", kHead + "<!DOCTYPE open-psa>\n<open-psa />\n"}},
       {}},
      {"ModelExportToAnOutputThatCannotBeOpened",
       {},
       Script("", "  <print><model output=\"no/such/dir.xml\"/><options output=\"o.xml\"/></print>\n"),
       Error("Unable to open file 'no/such/dir.xml'\n"),
       1,
       {},
       {"o.xml"}},
  };
}

TEST(ModelCommands, CasesGiveTheirExactOutputs) {
  for (const CommandCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ScratchDirectory work;
    for (const auto& [name, text] : c.files) work.Write(name, text);
    work.Write("s.xml", c.script);
    ProgramResult result = RunVorn(work, {"s.xml"});
    EXPECT_EQ(result.out, "bye\n");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.status, c.status);
    for (const auto& [name, text] : c.produced) {
      EXPECT_TRUE(work.Has(name)) << name;
      EXPECT_EQ(work.Read(name), text) << name;
    }
    for (const std::string& name : c.absent) EXPECT_FALSE(work.Has(name)) << name;
    EXPECT_FALSE(work.Has("druv-dump.txt"));
  }
}

// A model printed, read back and printed again gives the same document, and
// the model read back computes, counts and checks exactly like the first.
TEST(ModelCommands, PrintedModelsReadBackIntoTheSameModel) {
  const std::pair<const char*, const char*> fixtures[] = {
      {"plant.xml", "plant-down"}, {"small.xml", "top"}, {"unfinished.xml", "top"}};
  for (const auto& [fixture, top] : fixtures) {
    SCOPED_TRACE(fixture);
    ScratchDirectory work;
    work.Write("m0.xml", Fixture(fixture));
    std::string errors[2];
    for (int round = 0; round < 2; ++round) {
      std::string n = std::to_string(round);
      std::string next = std::to_string(round + 1);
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
      ProgramResult result = RunVorn(work, {"s.xml"});
      errors[round] = result.err;
      EXPECT_FALSE(work.Has("druv-dump.txt"));
    }
    EXPECT_EQ(work.Read("m2.xml"), work.Read("m1.xml"));
    EXPECT_EQ(work.Read("v1.txt"), work.Read("v0.txt"));
    EXPECT_EQ(work.Read("p1.txt"), work.Read("p0.txt"));
    EXPECT_EQ(work.Read("n1.txt"), work.Read("n0.txt"));
    EXPECT_EQ(errors[1], errors[0]);
  }
}

// The examples shipped with the sources run cleanly where they stand.
TEST(ModelCommands, TheExampleModelsRunCleanly) {
  ScratchDirectory work;
  fs::path examples = fs::path(VORN_SOURCE_DIR) / "examples";
  for (const char* name : {"models.xml", "cooling.xml", "standby.xml"}) {
    work.Write(name, vorntest::ReadText(examples / name));
  }
  ProgramResult result = RunVorn(work, {"models.xml"});
  EXPECT_EQ(result.out, "bye\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  for (const char* name : {"models-parameters.txt", "models-probabilities.txt",
                           "models-standby.txt", "models-parents.txt", "models-export.xml"}) {
    EXPECT_TRUE(work.Has(name)) << name;
  }
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

}  // namespace
