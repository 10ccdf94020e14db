#pragma once
// Shared helpers of the core library tests.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/core/DRUVMemoryManager.h"

// Items of the container tests: V(k) is the address of a static integer
// k (0 to 19), and ValueOf reads it back.
inline int kItemValues[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
inline void* V(int k) { return &kItemValues[k]; }
inline int ValueOf(void* item) { return *static_cast<int*>(item); }

// Fails the test when the objects it created are not all destroyed by its
// end: the allocation balance must come back to where it started.
class BalancedTest : public ::testing::Test {
 protected:
  void SetUp() override { balance_ = DRUVMemoryManager::GetAllocationBalance(); }
  void TearDown() override {
    EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance_)
        << "objects created by the test were not all destroyed";
  }

 private:
  long balance_ = 0;
};

// Runs the test in a fresh temporary folder, removed afterwards with
// everything written into it (trace and dump files included).
class InTempDirectory {
 public:
  InTempDirectory() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-core-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    std::filesystem::current_path(path_);
  }
  ~InTempDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The whole content of a file ("" when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}
