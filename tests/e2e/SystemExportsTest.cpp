// End-to-end runs of print system: a built system written as an Open-PSA
// document, as a tab-separated listing and as threshold equations, the
// format checked before any output is opened, and exported documents read
// back as models that give the minimal cutsets of the tree they came from.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/E2ECase.h"

namespace system_exports_test {

using vorntest::E2ECase;
using vorntest::ErrorAt;
using vorntest::ProgramResult;
using vorntest::ReadFixture;
using vorntest::ScratchDirectory;
using vorntest::Script;

const std::string& kHead = vorntest::kXmlHead;

// Runs the script as s.xml in the working directory.
ProgramResult RunVorn(const ScratchDirectory& work, const std::string& script) {
  work.Write("s.xml", script);
  return vorntest::RunProgram(vorntest::BinDirectory() / "vorn", {"s.xml"}, work.Path());
}

// The systems of tests/fixtures/e2e/module-and-negation.xml, worked out from
// its tree. Variables of the top system, in the builder's post-order:
// M, s, d, K, G, top; M and K are modules, so inputs here.
const std::string kTopDocument =
    kHead +
    "<!DOCTYPE open-psa>\n"
    "<open-psa gates=\"2\" basic-events=\"4\" modules=\"2\" >\n"
    "  <define-gate name=\"G\" >\n"
    "    <atleast min=\"2\" >\n"
    "      <not >\n"
    "        <basic-event name=\"s\" />\n"
    "      </not>\n"
    "      <basic-event name=\"d\" />\n"
    "      <basic-event name=\"K\" />\n"
    "    </atleast>\n"
    "  </define-gate>\n"
    "  <define-gate name=\"top\" >\n"
    "    <atleast min=\"1\" >\n"
    "      <basic-event name=\"M\" />\n"
    "      <gate name=\"G\" />\n"
    "      <basic-event name=\"s\" />\n"
    "    </atleast>\n"
    "  </define-gate>\n"
    "</open-psa>\n";
const std::string kTopListing =
    "system\ttop\n"
    "gates\t2\n"
    "basic-events\t4\n"
    "modules\t2\n"
    "G\t2\t3\t-s\td\tK\n"
    "top\t1\t3\tM\tG\ts\n";
// Module sections come in name order (K before M), not in variable order.
const std::string kTopEquations =
    "G := @(2,[-s,d,K]);\n"
    "top := @(1,[M,G,s]);\n"
    "/* Module K */\n"
    "K := @(2,[e,f]);\n"
    "/* Module M */\n"
    "N := @(1,[b,c]);\n"
    "M := @(2,[a,N]);\n";
// M's own system, built without modules: N, a module inside M, is expanded.
const std::string kModuleListing =
    "system\tM\n"
    "gates\t2\n"
    "basic-events\t3\n"
    "modules\t0\n"
    "N\t1\t2\tb\tc\n"
    "M\t2\t2\ta\tN\n";
const std::string kModuleEquations =
    "N := @(1,[b,c]);\n"
    "M := @(2,[a,N]);\n";

std::vector<E2ECase> Cases() {
  std::vector<E2ECase> cases = {
      // The format comes from the option center ("open-psa"), an attribute
      // or an option child.
      {.name = "TheThreeFormats",
       .files = {{"s.xml",
                  Script("m.xml",
                         "  <build><system top-event=\"top\"/></build>\n"
                         "  <print>\n"
                         "    <system top-event=\"top\" handle=\"system\" output=\"top.xml\"/>\n"
                         "    <system top-event=\"top\" handle=\"system\" format=\"excel\" "
                         "output=\"top.txt\"/>\n"
                         "    <system top-event=\"top\" handle=\"system\" output=\"top.eq\">\n"
                         "      <option name=\"format\" value=\"varlo\"/>\n"
                         "    </system>\n"
                         "    <system top-event=\"M\" handle=\"system\" format=\"excel\" "
                         "output=\"M.txt\"/>\n"
                         "    <system top-event=\"M\" handle=\"system\" format=\"varlo\" "
                         "output=\"M.eq\"/>\n"
                         "  </print>\n")}},
       .out = "bye\n",
       .produced = {{"top.xml", kTopDocument},
                    {"top.txt", kTopListing},
                    {"top.eq", kTopEquations},
                    {"M.txt", kModuleListing},
                    {"M.eq", kModuleEquations}}},
      // An existing file would be emptied by opening it: it is left alone,
      // and the print command stops there.
      {.name = "UnknownFormatOpensNoOutput",
       .files = {{"out.txt", "kept\n"},
                 {"s.xml", Script("m.xml",
                                  "  <build><system top-event=\"top\"/></build>\n"
                                  "  <print>\n"
                                  "    <system top-event=\"top\" handle=\"system\" format=\"csv\" "
                                  "output=\"out.txt\"/>\n"
                                  "    <options output=\"after.xml\"/>\n"
                                  "  </print>\n")}},
       .out = "bye\n",
       .err = ErrorAt(
           6, "<system top-event=\"top\" handle=\"system\" format=\"csv\" output=\"out.txt\" />",
           "Unknown format csv\n"),
       .status = 1,
       .produced = {{"out.txt", "kept\n"}},
       .absent = {"after.xml"}},
      // Module probabilities: K = 0.02 * 0.5; M = 0.1 * 0.2 + 0.1 * 0.3,
      // its best cutset {a, c} 0.03.
      {.name = "MinimalCutsetHandleIsNoSystem",
       .files = {{"s.xml", Script("m.xml",
                                  "  <build><minimal-cutsets top-event=\"top\"/></build>\n"
                                  "  <print><system top-event=\"top\" handle=\"MCS\" "
                                  "output=\"out.txt\"/></print>\n")}},
       .out = "Module K\n  #Gates      1\n  #BE         2\n  #MCS        1\n"
              "  probability 0.01\n  pmax(MCS)   0.01\n"
              "Module M\n  #Gates      2\n  #BE         3\n  #MCS        2\n"
              "  probability 0.05\n  pmax(MCS)   0.03\n"
              "Top-Event top\n  #Gates      2\n  #BE         4\n  #Modules    2\n"
              "bye\n",
       .err = ErrorAt(5, "<system top-event=\"top\" handle=\"MCS\" output=\"out.txt\" />",
                      "Unsuitable handle MCS\n"),
       .status = 1,
       .absent = {"out.txt"}},
  };
  // Every case runs on the same model.
  for (E2ECase& c : cases) c.files.emplace("m.xml", ReadFixture("module-and-negation.xml"));
  return cases;
}

class SystemExportsTest : public ::testing::TestWithParam<E2ECase> {};

TEST_P(SystemExportsTest, GivesItsExactOutputs) {
  vorntest::RunE2ECase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Commands, SystemExportsTest, ::testing::ValuesIn(Cases()),
                         vorntest::E2ECaseName);

// ---- Exported documents read back ------------------------------------------------------

using Cutset = std::set<std::string>;
using Cutsets = std::set<Cutset>;

// The minimal cutsets of the event, built from the model in m.xml of a
// fresh directory and listed with names only, one cutset per line. The
// listing is ordered by probability, which a model read back from a system
// no longer has, so the cutsets are compared as sets.
Cutsets MinimalCutsets(const std::string& model, const std::string& top) {
  ScratchDirectory work;
  work.Write("m.xml", model);
  // A document read back from a system has no probabilities: its basic
  // events are given one, so that the build completes no name.
  std::string commands = "  <set><default-probability-distribution><float value=\"0.5\"/>"
                         "</default-probability-distribution></set>\n"
                         "  <build><minimal-cutsets top-event=\"" + top + "\"/></build>\n" +
                         "  <print><minimal-cutsets top-event=\"" + top + "\" output=\"mcs.txt\"" +
                         " print-minimal-cutset-rank=\"off\" print-minimal-cutset-order=\"off\"" +
                         " print-minimal-cutset-probability=\"off\"" +
                         " print-minimal-cutset-contribution=\"off\"/></print>\n";
  ProgramResult result = RunVorn(work, Script("m.xml", commands));
  EXPECT_EQ(result.err, "") << top;
  EXPECT_EQ(result.status, 0) << top;
  Cutsets cutsets;
  std::istringstream lines(work.Read("mcs.txt"));
  for (std::string line; std::getline(lines, line);) {
    Cutset cutset;
    std::istringstream names(line);
    for (std::string name; std::getline(names, name, '\t');) cutset.insert(name);
    cutsets.insert(cutset);
  }
  return cutsets;
}

// Each cutset with every module name replaced, in turn, by each cutset of
// that module. A module shares no event with the rest of the tree, so the
// results are minimal as they stand.
Cutsets ExpandModules(const Cutsets& cutsets, const std::map<std::string, Cutsets>& modules) {
  Cutsets expanded;
  for (const Cutset& cutset : cutsets) {
    std::vector<Cutset> partial(1);
    for (const std::string& name : cutset) {
      auto module = modules.find(name);
      if (module == modules.end()) {
        for (Cutset& p : partial) p.insert(name);
        continue;
      }
      std::vector<Cutset> next;
      for (const Cutset& p : partial) {
        for (const Cutset& inner : module->second) {
          Cutset joined = p;
          joined.insert(inner.begin(), inner.end());
          next.push_back(joined);
        }
      }
      partial = next;
    }
    expanded.insert(partial.begin(), partial.end());
  }
  return expanded;
}

// The system of the top event and of each module (as the build command
// made them) written as documents, each read back as a model on its own:
// the modules are basic events of the top's document, so the cutsets of
// the documents, with the modules' expanded into the top's, are the
// cutsets of the tree itself.
TEST(SystemExports, DocumentsReadBackGiveTheSameMinimalCutsets) {
  struct Tree {
    const char* fixture;
    const char* top;
    std::vector<std::string> modules;
  };
  const Tree trees[] = {
      {"module-and-negation.xml", "top", {"K", "M"}},
  };
  for (const Tree& tree : trees) {
    SCOPED_TRACE(tree.fixture);
    std::string model = ReadFixture(tree.fixture);
    Cutsets original = MinimalCutsets(model, tree.top);
    ASSERT_FALSE(original.empty());

    ScratchDirectory work;
    work.Write("m.xml", model);
    std::string prints =
        std::string("    <system top-event=\"") + tree.top + "\" handle=\"system\" output=\"top.xml\"/>\n";
    for (const std::string& module : tree.modules) {
      prints += "    <system top-event=\"" + module + "\" handle=\"system\" output=\"" + module +
                ".xml\"/>\n";
    }
    ProgramResult exported = RunVorn(
        work, Script("m.xml", std::string("  <build><system top-event=\"") + tree.top +
                                  "\"/></build>\n" + "  <print>\n" + prints + "  </print>\n"));
    ASSERT_EQ(exported.err, "");

    std::map<std::string, Cutsets> modules;
    for (const std::string& module : tree.modules) {
      modules[module] = MinimalCutsets(work.Read(module + ".xml"), module);
    }
    Cutsets top = MinimalCutsets(work.Read("top.xml"), tree.top);
    for (const std::string& module : tree.modules) {
      bool used = false;
      for (const Cutset& cutset : top) used = used || cutset.count(module) > 0;
      EXPECT_TRUE(used) << module << " is no basic event of the top's document";
    }
    EXPECT_EQ(ExpandModules(top, modules), original);
  }
}

// The export example runs cleanly where it stands, next to its model.
TEST(SystemExports, TheExampleRunsCleanly) {
  ScratchDirectory work;
  ProgramResult result = vorntest::RunExample(work, {"exports.xml", "cooling.xml"});
  EXPECT_EQ(result.out, "bye\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  for (const char* name : {"exports-system.xml", "exports-system.txt", "exports-equations.txt",
                           "exports-module.xml", "exports-occurrences.txt"}) {
    EXPECT_TRUE(work.Has(name)) << name;
  }
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

}  // namespace system_exports_test
