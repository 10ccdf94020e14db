// Models in the layout other Open-PSA tools write, run through the engine
// program: components with private gates and parameters, "xor", "iff" and
// "imply", the system mission time, labels and attributes of containers,
// references that give their kind in a "type" attribute. Such a model is
// written back as it was read, reads back to the same cutsets, and its
// mistakes are reported with their line; the example of a pumping station
// runs where it stands.

#include <gtest/gtest.h>

#include <cmath>

#include "e2e/E2ECase.h"

namespace model_format_test {

using vorntest::E2ECase;
using vorntest::ErrorAt;
using vorntest::G;
using vorntest::kXmlHead;
using vorntest::ModelAndScript;
using vorntest::ProgramResult;
using vorntest::ScratchDirectory;

// top := supply.lost or alarm, in the fault tree "plant":
//   supply (private) holds lost := p1 xor p2 and the parameter rate; p1 and
//   p2, public, are in its nested component pumps, p1 exponential with
//   rate 0.001 over the system mission time;
//   control (public) holds alarm := iff(check, not c) and the private
//   check := imply(not a, b), that is a or b.
// Over a mission of 100 hours: p(p1) = 1 - exp(-0.1), p(p2) = 0.05,
// p(a) = 0.01, p(b) = 0.02, p(c) = 0.03.
const std::string kPlant =
    kXmlHead +
    "<opsa-mef>\n"
    "  <define-fault-tree name=\"plant\">\n"
    "    <label>A plant</label>\n"
    "    <attributes><attribute name=\"site\" value=\"north\"/></attributes>\n"
    "    <define-gate name=\"top\">\n"
    "      <or><gate name=\"supply.lost\"/><event name=\"alarm\" type=\"gate\"/></or>\n"
    "    </define-gate>\n"
    "    <define-component name=\"supply\" role=\"private\">\n"
    "      <define-gate name=\"lost\">\n"
    "        <xor><basic-event name=\"p1\"/><basic-event name=\"p2\"/></xor>\n"
    "      </define-gate>\n"
    "      <define-parameter name=\"rate\"><float value=\"0.001\"/></define-parameter>\n"
    "      <define-component name=\"pumps\">\n"
    "        <define-basic-event name=\"p1\" role=\"public\">\n"
    "          <exponential><parameter name=\"rate\"/><system-mission-time/></exponential>\n"
    "        </define-basic-event>\n"
    "        <define-basic-event name=\"p2\" role=\"public\"><float value=\"0.05\"/></define-basic-event>\n"
    "      </define-component>\n"
    "    </define-component>\n"
    "    <define-component name=\"control\">\n"
    "      <label>Control</label>\n"
    "      <define-gate name=\"alarm\">\n"
    "        <attributes><attribute name=\"owner\" value=\"ops\"/></attributes>\n"
    "        <iff><gate name=\"check\"/><not><basic-event name=\"c\"/></not></iff>\n"
    "      </define-gate>\n"
    "      <define-gate name=\"check\" role=\"private\">\n"
    "        <imply><not><basic-event name=\"a\"/></not><basic-event name=\"b\"/></imply>\n"
    "      </define-gate>\n"
    "    </define-component>\n"
    "  </define-fault-tree>\n"
    "  <model-data>\n"
    "    <define-basic-event name=\"a\"><float value=\"0.01\"/></define-basic-event>\n"
    "    <define-basic-event name=\"b\"><float value=\"0.02\"/></define-basic-event>\n"
    "    <define-basic-event name=\"c\"><float value=\"0.03\"/></define-basic-event>\n"
    "  </model-data>\n"
    "</opsa-mef>\n";

// The plant as the writer gives it: gates, basic events and parameters,
// each in name order; the private elements under their full paths, the
// connectives and the system mission time as read, the labels and
// attributes of the containers gone.
const std::string kPlantWritten =
    kXmlHead +
    "<!DOCTYPE open-psa>\n"
    "<open-psa >\n"
    "  <define-gate name=\"alarm\" >\n"
    "    <iff >\n"
    "      <gate name=\"plant.control.check\" />\n"
    "      <not >\n"
    "        <basic-event name=\"c\" />\n"
    "      </not>\n"
    "    </iff>\n"
    "  </define-gate>\n"
    "  <define-gate name=\"plant.control.check\" >\n"
    "    <imply >\n"
    "      <not >\n"
    "        <basic-event name=\"a\" />\n"
    "      </not>\n"
    "      <basic-event name=\"b\" />\n"
    "    </imply>\n"
    "  </define-gate>\n"
    "  <define-gate name=\"plant.supply.lost\" >\n"
    "    <xor >\n"
    "      <basic-event name=\"p1\" />\n"
    "      <basic-event name=\"p2\" />\n"
    "    </xor>\n"
    "  </define-gate>\n"
    "  <define-gate name=\"top\" >\n"
    "    <or >\n"
    "      <gate name=\"plant.supply.lost\" />\n"
    "      <gate name=\"alarm\" />\n"
    "    </or>\n"
    "  </define-gate>\n"
    "  <define-basic-event name=\"a\" >\n"
    "    <float value=\"0.01\" />\n"
    "  </define-basic-event>\n"
    "  <define-basic-event name=\"b\" >\n"
    "    <float value=\"0.02\" />\n"
    "  </define-basic-event>\n"
    "  <define-basic-event name=\"c\" >\n"
    "    <float value=\"0.03\" />\n"
    "  </define-basic-event>\n"
    "  <define-basic-event name=\"p1\" >\n"
    "    <exponential >\n"
    "      <parameter name=\"plant.supply.rate\" />\n"
    "      <system-mission-time />\n"
    "    </exponential>\n"
    "  </define-basic-event>\n"
    "  <define-basic-event name=\"p2\" >\n"
    "    <float value=\"0.05\" />\n"
    "  </define-basic-event>\n"
    "  <define-parameter name=\"plant.supply.rate\" >\n"
    "    <float value=\"0.001\" />\n"
    "  </define-parameter>\n"
    "</open-psa>\n";

// The cutsets of the plant, from its truth table: lost is true with p1 or
// p2 alone, not with both; check is a or b, and alarm is true when check
// and c differ, so with a, b or c alone, and with none of them false. Each
// single event is thus a minimal cutset, and no set of two is one. The
// rewriting leaves top := or of four "and" terms (two for the xor, two
// for the iff) and check, an "or" of a and b that is used negated and so
// stays a gate of the top system: 6 gates, 5 basic events, no module.
std::string PlantCutsets() {
  double p1 = 1 - std::exp(-0.1);
  double sum = p1 + 0.05 + 0.03 + 0.02 + 0.01;
  std::string text;
  int rank = 0;
  for (auto [p, name] : {std::pair<double, const char*>{p1, "p1"}, {0.05, "p2"}, {0.03, "c"},
                         {0.02, "b"}, {0.01, "a"}}) {
    text += std::to_string(++rank) + "\t" + G(p) + "\t" + G(p / sum) + "\t" + name + "\n";
  }
  return text;
}
const std::string kPlantReport = "Top-Event top\n  #Gates      6\n  #BE         5\n  #Modules    0\n";

// Reads the model, writes it out (first script only), then lists the
// cutsets over 100 hours.
std::string Analysis(const std::string& model, const std::string& written,
                     const std::string& cutsets) {
  std::string print = written.empty() ? "" : "  <print><model output=\"" + written + "\"/></print>\n";
  return vorntest::Script(model, "  <set><option name=\"mission-time\" value=\"100\"/></set>\n" + print +
                                     "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                                     "  <print><minimal-cutsets top-event=\"top\" output=\"" +
                                     cutsets + "\"/></print>\n");
}

std::vector<E2ECase> Cases() {
  std::vector<E2ECase> cases;
  // The model as read is written out; both the model and what was written
  // give the same cutsets.
  cases.push_back({.name = "AModelWrittenBackReadsToTheSameCutsets",
                   .files = {{"m.xml", kPlant},
                             {"s.xml", Analysis("m.xml", "m2.xml", "c1.txt")},
                             {"s2.xml", Analysis("m2.xml", "", "c2.txt")}},
                   .arguments = {"s.xml", "s2.xml"},
                   .out = kPlantReport + kPlantReport + "bye\n",
                   .produced = {{"m2.xml", kPlantWritten},
                                {"c1.txt", PlantCutsets()},
                                {"c2.txt", PlantCutsets()}}});
  // Mistakes in the new elements stop the load at their line.
  std::string iffOfThree = kXmlHead +
                           "<opsa-mef>\n"
                           "  <define-gate name=\"top\">\n"
                           "    <iff><basic-event name=\"a\"/><basic-event name=\"b\"/>"
                           "<basic-event name=\"c\"/></iff>\n"
                           "  </define-gate>\n"
                           "</opsa-mef>\n";
  cases.push_back(
      {.name = "AnIffOfThreeStopsTheLoad",
       .files = ModelAndScript(iffOfThree, "  <build><minimal-cutsets top-event=\"top\"/></build>\n"),
       .out = "bye\n",
       .err = ErrorAt("m.xml", 4,
                      "<iff >\n  <basic-event name=\"a\" />\n  <basic-event name=\"b\" />\n"
                      "  <basic-event name=\"c\" />\n</iff>",
                      "Wrong number of children: \"iff\" takes exactly two formulas"),
       .status = 1});
  std::string privateByName = kPlant;
  privateByName.replace(privateByName.find("<gate name=\"supply.lost\"/>"), 26,
                        "<gate name=\"lost\"/>");
  cases.push_back(
      {.name = "APrivateGateNamedFromOutsideStopsTheLoad",
       .files = ModelAndScript(privateByName, "  <build><minimal-cutsets top-event=\"top\"/></build>\n"),
       .out = "bye\n",
       .err = ErrorAt("m.xml", 7, "<gate name=\"lost\" />",
                      "Event lost is private to plant.supply: refer to it here by its path "
                      "plant.supply.lost"),
       .status = 1});
  return cases;
}

class ModelFormatTest : public ::testing::TestWithParam<E2ECase> {};

TEST_P(ModelFormatTest, GivesItsExactOutputs) {
  vorntest::RunE2ECase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Models, ModelFormatTest, ::testing::ValuesIn(Cases()),
                         vorntest::E2ECaseName);

// The pumping station of the examples: p(pump) = 1 - exp(-1e-5 * 8760),
// valves 0.002 and 0.003, level sensors 0.01 and 0.02. The two trains make
// a module of four cutsets; each sensor alone is a cutset of the top (the
// xor of the sensors is true with either alone, and false with both).
TEST(ModelFormatExample, TheStationAnalysisRunsCleanly) {
  ScratchDirectory work;
  ProgramResult result = vorntest::RunExample(work, {"station-analysis.xml", "station.xml"});
  double pump = 1 - std::exp(-1e-5 * 8760);
  double module = pump * pump + pump * 0.003 + pump * 0.002 + 0.002 * 0.003;
  EXPECT_EQ(result.out, "Module both-trains-fail\n  #Gates      3\n  #BE         4\n  #MCS        4\n"
                        "  probability " + G(module) + "\n  pmax(MCS)   " + G(pump * pump) + "\n"
                        "Top-Event loss-of-pumping\n  #Gates      3\n  #BE         3\n  #Modules    1\n"
                        "bye\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  double top = 0.03 + module;
  std::string cutsets;
  int rank = 0;
  for (auto [p, names] : {std::pair<double, const char*>{0.02, "1\tsensor-2-trips"},
                          {0.01, "1\tsensor-1-trips"},
                          {pump * pump, "2\tpump-a\tpump-b"},
                          {pump * 0.003, "2\tpump-a\tvalve-b"},
                          {pump * 0.002, "2\tpump-b\tvalve-a"},
                          {0.002 * 0.003, "2\tvalve-a\tvalve-b"}}) {
    std::string order = std::string(names).substr(0, 1);
    cutsets += std::to_string(++rank) + "\t" + order + "\t" + G(p) + "\t" + G(p / top) + "\t" +
               std::string(names).substr(2) + "\n";
  }
  EXPECT_EQ(work.Read("station-cutsets.txt"), cutsets);
  EXPECT_EQ(work.Read("station-probability.txt"),
            "top-event\tmission-time\tprobability\nloss-of-pumping\t8760\t" + G(top) + "\n");
  // Written before the analysis: as read, private gates under their paths.
  std::string written = work.Read("station-export.xml");
  for (const char* part : {"<define-gate name=\"station.train-a.fails\" >",
                           "<gate name=\"station.level.discrepancy\" />", "<xor >",
                           "<system-mission-time />"}) {
    EXPECT_NE(written.find(part), std::string::npos) << part;
  }
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

}  // namespace model_format_test
