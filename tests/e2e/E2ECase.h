#pragma once
// One end-to-end case and its runner, shared by the tests of the programs:
// the files of a fresh working directory, the arguments of one run, and
// everything the run must give back (standard output, standard error, exit
// status, the files it writes and those it must not write). Each test file
// keeps its own table of cases, instantiated one test per case:
//
//   class SomeCommandsTest : public ::testing::TestWithParam<vorntest::E2ECase> {};
//   TEST_P(SomeCommandsTest, GivesItsExactOutputs) { vorntest::RunE2ECase(GetParam()); }
//   INSTANTIATE_TEST_SUITE_P(Commands, SomeCommandsTest, ::testing::ValuesIn(Cases()),
//                            vorntest::E2ECaseName);
//
// Every member has a default, so a case names only what it needs with
// designated initializers: {.name = "...", .files = {...}, .out = "bye\n"}.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/ProgramRun.h"

namespace vorntest {

struct E2ECase {
  // The test's name (letters, digits, underscores).
  std::string name{};
  // Written in the fresh working directory before the run.
  std::map<std::string, std::string> files{};
  // Arguments of the vorn program.
  std::vector<std::string> arguments = {"s.xml"};
  // Expected standard output, standard error and exit status.
  std::string out{};
  std::string err{};
  int status = 0;
  // Files that must exist, with their exact text.
  std::map<std::string, std::string> produced{};
  // Files that must not exist.
  std::vector<std::string> absent{};
  // Applied to produced files before comparing (none: identity).
  std::function<std::string(const std::string&)> mask{};
};

// Cases show as their names in test listings and failure reports.
inline void PrintTo(const E2ECase& c, std::ostream* os) {
  *os << c.name;
}

// The name of a case's test, for INSTANTIATE_TEST_SUITE_P.
inline std::string E2ECaseName(const ::testing::TestParamInfo<E2ECase>& info) {
  return info.param.name;
}

// Runs the program of the build's bin directory (vorn, or vornr, the runner
// of the engine's shared library) with the case's arguments in a fresh
// scratch directory holding the case's files, and compares everything the
// case expects. The memory accounting of the engine writes druv-dump.txt
// when it did not balance at the end of the evaluation: it must not be left.
inline void RunE2ECase(const E2ECase& c, const std::string& program) {
  ScratchDirectory work;
  ASSERT_FALSE(work.Path().empty()) << "no scratch directory";
  for (const auto& [file, text] : c.files) {
    fs::create_directories((work / file).parent_path());
    work.Write(file, text);
  }
  ProgramResult result = RunProgram(BinDirectory() / program, c.arguments, work.Path());
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.status, c.status);
  for (const auto& [file, text] : c.produced) {
    if (!work.Has(file)) {
      ADD_FAILURE() << file << " was not written";
      continue;
    }
    std::string written = work.Read(file);
    EXPECT_EQ(c.mask ? c.mask(written) : written, text) << file;
  }
  for (const std::string& file : c.absent) EXPECT_FALSE(work.Has(file)) << file;
  EXPECT_FALSE(work.Has("druv-dump.txt"));
}

inline void RunE2ECase(const E2ECase& c) {
  RunE2ECase(c, "vorn");
}

// The first line of every XML document of the tests.
inline const std::string kXmlHead = "<?xml version=\"1.0\"?>\n";

// A script loading the model file (nothing when the name is empty), then
// running the commands. With a model, the first command is on line 4.
inline std::string Script(const std::string& model, const std::string& commands) {
  std::string load = model.empty() ? "" : "  <load><model input=\"" + model + "\"/></load>\n";
  return kXmlHead + "<vorn>\n" + load + commands + "</vorn>\n";
}

// The files of a run on a model: the model as m.xml, and as s.xml a script
// loading it, then running the commands (the first one on line 4).
inline std::map<std::string, std::string> ModelAndScript(const std::string& model,
                                                         const std::string& commands) {
  return {{"m.xml", model}, {"s.xml", Script("m.xml", commands)}};
}

// The text of an error reported with the element on the given line, and
// without an element.
inline std::string ErrorAt(int line, const std::string& element, const std::string& message) {
  return "ERROR [line " + std::to_string(line) + "]:\n" + element + "\n\n" + message + "\n";
}
// The same for an element of the model reader's file: the file is named.
inline std::string ErrorAt(const std::string& file, int line, const std::string& element,
                           const std::string& message) {
  return "ERROR [" + file + ", line " + std::to_string(line) + "]:\n" + element + "\n\n" +
         message + "\n";
}
inline std::string Error(const std::string& message) {
  return "ERROR :\n" + message + "\n";
}

// The same for a warning, which stops nothing.
inline std::string WarningAt(int line, const std::string& element, const std::string& message) {
  return "WARNING [line " + std::to_string(line) + "]:\n" + element + "\n\n" + message + "\n";
}
inline std::string Warning(const std::string& message) {
  return "WARNING :\n" + message + "\n";
}

// A real as the tables write it.
inline std::string G(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

// A file of tests/fixtures/e2e.
inline std::string ReadFixture(const std::string& name) {
  return ReadText(FixturesDirectory() / "e2e" / name);
}

// A file of the examples shipped with the sources.
inline std::string ReadExample(const std::string& name) {
  return ReadText(fs::path(VORN_SOURCE_DIR) / "examples" / name);
}

// Copies the examples named into the working directory, the script first,
// and runs vorn on that script there, as a user runs an example.
inline ProgramResult RunExample(const ScratchDirectory& work,
                                std::initializer_list<const char*> names) {
  for (const char* name : names) work.Write(name, ReadExample(name));
  return RunProgram(BinDirectory() / "vorn", {*names.begin()}, work.Path());
}

}  // namespace vorntest
