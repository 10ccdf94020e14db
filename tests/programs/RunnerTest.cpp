// The runner finds the engine's shared library at run time, beside itself
// first and then through the library search path, and reports a missing
// library or entry in its own words.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/ProgramRun.h"

namespace {

namespace fs = vorntest::fs;
using vorntest::ProgramResult;
using vorntest::ScratchDirectory;

const std::string kVersion = "VORN: an Open-PSA Fault Tree engine\nversion 1.1\n";

// A copy of the runner alone in a directory of its own.
fs::path CopyRunner(const ScratchDirectory& where) {
  fs::path runner = where / "vornr";
  fs::copy_file(vorntest::BinDirectory() / "vornr", runner);
  return runner;
}

TEST(Runner, WithoutTheLibraryItStopsBeforeEvaluating) {
  ScratchDirectory bin, work;
  ProgramResult result = vorntest::RunProgram(CopyRunner(bin), {"--version"}, work.Path());
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "No vorn DLL\n");
  EXPECT_EQ(result.status, 1);
}

TEST(Runner, ALibraryWithoutTheEntryIsRefused) {
  ScratchDirectory bin, work;
  fs::path runner = CopyRunner(bin);
  fs::copy_file(fs::path(VORN_STUB_DIR) / "libvorn.so", bin / "libvorn.so");
  ProgramResult result = vorntest::RunProgram(runner, {"--version"}, work.Path());
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "No function VORN_EvalScriptFile\n");
  EXPECT_EQ(result.status, 1);
}

TEST(Runner, FindsTheLibraryThroughTheSearchPath) {
  ScratchDirectory bin, work;
  fs::path runner = CopyRunner(bin);
  const char* saved = std::getenv("LD_LIBRARY_PATH");
  std::string savedPath = saved != nullptr ? saved : "";
  setenv("LD_LIBRARY_PATH", vorntest::BinDirectory().c_str(), 1);
  ProgramResult result = vorntest::RunProgram(runner, {"--version"}, work.Path());
  if (saved != nullptr) {
    setenv("LD_LIBRARY_PATH", savedPath.c_str(), 1);
  } else {
    unsetenv("LD_LIBRARY_PATH");
  }
  EXPECT_EQ(result.out, kVersion + "bye\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

TEST(Runner, TheLibraryBesideItComesFirst) {
  // The search path offers the library without the entry; the one beside
  // the runner wins.
  ScratchDirectory work;
  const char* saved = std::getenv("LD_LIBRARY_PATH");
  std::string savedPath = saved != nullptr ? saved : "";
  setenv("LD_LIBRARY_PATH", VORN_STUB_DIR, 1);
  ProgramResult result =
      vorntest::RunProgram(vorntest::BinDirectory() / "vornr", {"-h"}, work.Path());
  if (saved != nullptr) {
    setenv("LD_LIBRARY_PATH", savedPath.c_str(), 1);
  } else {
    unsetenv("LD_LIBRARY_PATH");
  }
  EXPECT_EQ(result.out, kVersion + "bye\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

}  // namespace
