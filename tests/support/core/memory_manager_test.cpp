// DRUVMemoryManager: the balance, the trace and dump files, the formatted
// trace, and the end of the process on a negative balance. Every test runs
// in a temporary folder (the files land there) and restores the balance and
// the switches it changes.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core_test_support.h"
#include "support/core/DRUVMemoryManager.h"

namespace {

// directory_ is a member, so the temporary folder exists before SetUp and is removed only after
// TearDown has run.
class MemoryManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    balance_ = DRUVMemoryManager::GetAllocationBalance();
    trace_ = DRUVMemoryManager::GetTraceAllocations();
  }
  void TearDown() override {
    // Tracing is turned off first so that the calls which restore the balance write no trace
    // lines.
    DRUVMemoryManager::SetTraceAllocations(false);
    static int token;
    // Each TraceNew or TraceDelete on the token moves the balance by one, so these loops bring it
    // back to the value saved in SetUp.
    while (DRUVMemoryManager::GetAllocationBalance() < balance_) {
      DRUVMemoryManager::TraceNew(&token, "restore");
    }
    while (DRUVMemoryManager::GetAllocationBalance() > balance_) {
      DRUVMemoryManager::TraceDelete(&token, "restore");
    }
    DRUVMemoryManager::SetTraceAllocations(trace_);
    DRUVMemoryManager::SetTraceNullPointerDeletions(true);
  }
  // The file names are relative, so the files are looked for in the temporary folder, which is the
  // current directory.
  std::string TraceFile() { return ReadFile(directory_.Path() / DRUVMemoryManager::TRACE_FILE_NAME); }
  std::string DumpFile() { return ReadFile(directory_.Path() / DRUVMemoryManager::DUMP_FILE_NAME); }

  InTempDirectory directory_;

 private:
  long balance_ = 0;
  bool trace_ = false;
};

// The first TraceNew happens before tracing is switched on, so it writes no line, yet it counts:
// only its matching Delete brings the balance to 0. Stop writes a final line, and a zero balance
// leaves the dump file empty.
TEST_F(MemoryManagerTest, TracesCreationsAndDeletionsWithTheBalance) {
  DRUVMemoryManager::Start();
  int object = 0;
  long address = reinterpret_cast<long>(&object);
  DRUVMemoryManager::TraceNew(&object, "Untraced");
  DRUVMemoryManager::SetTraceAllocations(true);
  DRUVMemoryManager::TraceNew(&object, "Thing");
  DRUVMemoryManager::TraceDelete(&object, "Thing");
  DRUVMemoryManager::TraceAllocationDebugPoint("here");
  DRUVMemoryManager::TraceDelete(&object, "Untraced");
  DRUVMemoryManager::Stop();
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), 0);
  std::string a = std::to_string(address);
  EXPECT_EQ(TraceFile(), "DRUVMemoryManager::New " + a + "/Thing [1]\n" +
                             "DRUVMemoryManager::Delete " + a + "/Thing [1]\n" +
                             "DRUVMemoryManager::DebugPoint here\n" +
                             "DRUVMemoryManager::Delete " + a + "/Untraced [0]\n" +
                             "DRUVMemoryManager::Stop\n");
  EXPECT_EQ(DumpFile(), "");  // balanced: nothing reported
}

// Two creations without deletions leave a balance of 2; Stop prints it on stderr and writes a dump
// that starts with the version header.
TEST_F(MemoryManagerTest, StopReportsAWrongBalance) {
  DRUVMemoryManager::Start();
  int object = 0;
  DRUVMemoryManager::TraceNew(&object, "Leaked");
  DRUVMemoryManager::TraceNew(&object, "Leaked");
  DRUVMemoryManager::TraceAllocationBalance("label");  // written whatever the switch
  ::testing::internal::CaptureStderr();
  DRUVMemoryManager::Stop();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "DRUVMemoryManager::AllocationBalance = 2\n");
  std::string dump = DumpFile();
  EXPECT_EQ(dump.rfind("DRUV version 1.1 ", 0), 0u) << dump;
  EXPECT_NE(dump.find("\nDRUVMemoryManager::AllocationBalance = 2\n"), std::string::npos) << dump;
  EXPECT_EQ(TraceFile(), "DRUVMemoryManager::AllocationBalance = 2 label\n");
}

TEST_F(MemoryManagerTest, NegativeBalanceEndsTheProcess) {
  int object = 0;
  // The block runs in a child process: deleting with nothing created drives the balance to -1,
  // which ends the child with code 1. The child writes its dump into the same temporary folder, so
  // the parent reads it afterwards.
  EXPECT_EXIT(
      {
        DRUVMemoryManager::Start();
        DRUVMemoryManager::TraceDelete(&object, "Twice");
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_NE(DumpFile().find("DRUVMemoryManager::NegativeAllocationBalance Delete " +
                            std::to_string(reinterpret_cast<long>(&object)) + "/Twice [-1]\n"),
            std::string::npos);
}

// NewCell returns 64 bytes, all of them zero.
TEST_F(MemoryManagerTest, CellsAreZeroFilledAndNullDeletionsReported) {
  auto* cell = static_cast<unsigned char*>(DRUVMemoryManager::NewCell(64));
  ASSERT_NE(cell, nullptr);
  int nonZero = 0;
  for (int k = 0; k < 64; ++k) nonZero += cell[k] != 0;
  EXPECT_EQ(nonZero, 0);
  DRUVMemoryManager::DeleteCell(cell);

  // A null deletion writes to the dump file only while its switch is on.
  DRUVMemoryManager::SetTraceNullPointerDeletions(false);
  DRUVMemoryManager::DeleteCell(nullptr);
  EXPECT_EQ(DumpFile(), "");
  DRUVMemoryManager::SetTraceNullPointerDeletions(true);
  DRUVMemoryManager::DeleteCell(nullptr);
  EXPECT_NE(DumpFile().find("DRUVMemoryManager::NullPointerDeletion.\n"), std::string::npos);
}

TEST_F(MemoryManagerTest, FormattedTrace) {
  struct Case {
    const char* format;
    std::string written;
  } cases[] = {
      {"%d|%s|%c", "-3|text|z"},
      {"%l %g %f", "123456789012 0.5 0.250000"},
      {"a\\tb\\nc\\\\d\\qe", "a\tb\nc\\d\\qe"},
      {"%x%d", "-3"},  // an unknown conversion writes nothing
      {"end%", "end"},
      {"end\\", "end\\"},
  };
  // Each case writes to its own file, so the outputs do not mix.
  int k = 0;
  for (const Case& c : cases) {
    std::string name = "trace" + std::to_string(k++) + ".txt";
    // The arguments must match the conversions of the format: %l takes a long and %g and %f take
    // doubles, while the other formats take an int, a string and a char.
    if (std::string(c.format).find("%l") != std::string::npos) {
      DRUVMemoryManager::Trace(name.c_str(), c.format, 123456789012L, 0.5, 0.25);
    } else {
      DRUVMemoryManager::Trace(name.c_str(), c.format, -3, "text", 'z');
    }
    EXPECT_EQ(ReadFile(directory_.Path() / name), c.written) << c.format;
  }
  // Both values are appended to the same file with no separator, giving "0.12542".
  DRUVMemoryManager::Trace("values.txt", 0.125);
  DRUVMemoryManager::Trace("values.txt", 42);
  EXPECT_EQ(ReadFile(directory_.Path() / "values.txt"), "0.12542");
}

}  // namespace
