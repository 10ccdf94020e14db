// End-to-end runs of print system: a built system written as an Open-PSA
// document, as a tab-separated listing and as threshold equations, the
// format checked before any output is opened, and exported documents read
// back as models that give the minimal cutsets of the tree they came from.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/ProgramRun.h"

namespace {

using vorntest::ProgramResult;
using vorntest::ScratchDirectory;

const std::string kHead = "<?xml version=\"1.0\"?>\n";

std::string Fixture(const std::string& path) {
  return vorntest::ReadText(vorntest::FixturesDirectory() / path);
}

// A script loading m.xml, then running the commands.
std::string Script(const std::string& commands) {
  return kHead + "<vorn>\n  <load><model input=\"m.xml\"/></load>\n" + commands + "</vorn>\n";
}

// The text of an error reported with the element on the given line.
std::string ErrorAt(int line, const std::string& element, const std::string& message) {
  return "ERROR [line " + std::to_string(line) + "]:\n" + element + "\n\n" + message + "\n";
}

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

struct ExportCase {
  const char* name;
  std::string script;  // run on module-and-negation.xml as m.xml
  std::string out;
  std::string err;
  int status;
  std::map<std::string, std::string> before;    // files present before the run
  std::map<std::string, std::string> produced;  // files afterwards, exactly
  std::vector<std::string> absent;
};

std::vector<ExportCase> Cases() {
  return {
      // The format comes from the option center ("open-psa"), an attribute
      // or an option child.
      {"TheThreeFormats",
       Script("  <build><system top-event=\"top\"/></build>\n"
              "  <print>\n"
              "    <system top-event=\"top\" handle=\"system\" output=\"top.xml\"/>\n"
              "    <system top-event=\"top\" handle=\"system\" format=\"excel\" output=\"top.txt\"/>\n"
              "    <system top-event=\"top\" handle=\"system\" output=\"top.eq\">\n"
              "      <option name=\"format\" value=\"varlo\"/>\n"
              "    </system>\n"
              "    <system top-event=\"M\" handle=\"system\" format=\"excel\" output=\"M.txt\"/>\n"
              "    <system top-event=\"M\" handle=\"system\" format=\"varlo\" output=\"M.eq\"/>\n"
              "  </print>\n"),
       "bye\n",
       "",
       0,
       {},
       {{"top.xml", kTopDocument},
        {"top.txt", kTopListing},
        {"top.eq", kTopEquations},
        {"M.txt", kModuleListing},
        {"M.eq", kModuleEquations}},
       {}},
      // An existing file would be emptied by opening it: it is left alone,
      // and the print command stops there.
      {"UnknownFormatOpensNoOutput",
       Script("  <build><system top-event=\"top\"/></build>\n"
              "  <print>\n"
              "    <system top-event=\"top\" handle=\"system\" format=\"csv\" output=\"out.txt\"/>\n"
              "    <options output=\"after.xml\"/>\n"
              "  </print>\n"),
       "bye\n",
       ErrorAt(6, "<system top-event=\"top\" handle=\"system\" format=\"csv\" output=\"out.txt\" />",
               "Unknown format csv\n"),
       1,
       {{"out.txt", "kept\n"}},
       {{"out.txt", "kept\n"}},
       {"after.xml"}},
      // Module probabilities: K = 0.02 * 0.5; M = 0.1 * 0.2 + 0.1 * 0.3,
      // its best cutset {a, c} 0.03.
      {"MinimalCutsetHandleIsNoSystem",
       Script("  <build><minimal-cutsets top-event=\"top\"/></build>\n"
              "  <print><system top-event=\"top\" handle=\"MCS\" output=\"out.txt\"/></print>\n"),
       "Module K\n  #Gates      1\n  #BE         2\n  #MCS        1\n"
       "  probability 0.01\n  pmax(MCS)   0.01\n"
       "Module M\n  #Gates      2\n  #BE         3\n  #MCS        2\n"
       "  probability 0.05\n  pmax(MCS)   0.03\n"
       "Top-Event top\n  #Gates      2\n  #BE         4\n  #Modules    2\n"
       "bye\n",
       ErrorAt(5, "<system top-event=\"top\" handle=\"MCS\" output=\"out.txt\" />",
               "Unsuitable handle MCS\n"),
       1,
       {},
       {},
       {"out.txt"}},
  };
}

// Cases show as their names in test reports.
void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

class SystemExportsTest : public ::testing::TestWithParam<ExportCase> {};

TEST_P(SystemExportsTest, GivesItsExactOutputs) {
  const ExportCase& c = GetParam();
  ScratchDirectory work;
  work.Write("m.xml", Fixture("e2e/module-and-negation.xml"));
  for (const auto& [file, text] : c.before) work.Write(file, text);
  ProgramResult result = RunVorn(work, c.script);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.status, c.status);
  for (const auto& [file, text] : c.produced) {
    ASSERT_TRUE(work.Has(file)) << file;
    EXPECT_EQ(work.Read(file), text) << file;
  }
  for (const std::string& file : c.absent) EXPECT_FALSE(work.Has(file)) << file;
  // The memory accounting balanced at the end of the evaluation.
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

INSTANTIATE_TEST_SUITE_P(Commands, SystemExportsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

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
  ProgramResult result = RunVorn(
      work, Script("  <build><minimal-cutsets top-event=\"" + top + "\"/></build>\n"
                   "  <print><minimal-cutsets top-event=\"" + top + "\" output=\"mcs.txt\"" +
                   " print-minimal-cutset-rank=\"off\" print-minimal-cutset-order=\"off\"" +
                   " print-minimal-cutset-probability=\"off\"" +
                   " print-minimal-cutset-contribution=\"off\"/></print>\n"));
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
      {"e2e/module-and-negation.xml", "top", {"K", "M"}},
  };
  for (const Tree& tree : trees) {
    SCOPED_TRACE(tree.fixture);
    std::string model = Fixture(tree.fixture);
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
    ProgramResult exported =
        RunVorn(work, Script(std::string("  <build><system top-event=\"") + tree.top + "\"/></build>\n" +
                             "  <print>\n" + prints + "  </print>\n"));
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
  namespace fs = vorntest::fs;
  ScratchDirectory work;
  fs::path examples = fs::path(VORN_SOURCE_DIR) / "examples";
  for (const char* name : {"exports.xml", "cooling.xml"}) {
    work.Write(name, vorntest::ReadText(examples / name));
  }
  ProgramResult result = vorntest::RunProgram(vorntest::BinDirectory() / "vorn", {"exports.xml"},
                                              work.Path());
  EXPECT_EQ(result.out, "bye\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  for (const char* name : {"exports-system.xml", "exports-system.txt", "exports-equations.txt",
                           "exports-module.xml", "exports-occurrences.txt"}) {
    EXPECT_TRUE(work.Has(name)) << name;
  }
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

}  // namespace
