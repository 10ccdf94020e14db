// The inputs kept with the fuzz targets, run through them in every build:
// the seeds of fuzz/corpus/<target> and the inputs that once made a target
// fail, kept in fuzz/regressions/<target>. The targets are compiled here
// without libFuzzer, each entry under its own name. An input passes when
// its target returns, leaving the memory accounting balanced and no dump
// (the target aborts otherwise); under the sanitizers, also without any
// report. Seeds must moreover be inputs the target accepts: a seed set
// aside as too much work would seed nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/core/DRUVMemoryManager.h"

extern "C" int vorn_fuzz_xml_reader(const uint8_t* data, size_t size);
extern "C" int vorn_fuzz_model_analysis(const uint8_t* data, size_t size);
extern "C" int vorn_fuzz_script(const uint8_t* data, size_t size);
extern "C" int vorn_fuzz_quantifier(const uint8_t* data, size_t size);
extern "C" int vorn_fuzz_exact(const uint8_t* data, size_t size);

namespace fuzz_inputs_test {

namespace fs = std::filesystem;

struct Target {
  const char* name;
  int (*entry)(const uint8_t*, size_t);
};

void PrintTo(const Target& target, std::ostream* os) {
  *os << target.name;
}

const Target kTargets[] = {
    {"xml_reader", vorn_fuzz_xml_reader},
    {"model_analysis", vorn_fuzz_model_analysis},
    {"script", vorn_fuzz_script},
    {"quantifier", vorn_fuzz_quantifier},
    {"exact", vorn_fuzz_exact},
};

// The inputs of a folder, in name order; notes (README files) are not inputs.
std::vector<fs::path> InputsIn(const fs::path& folder) {
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    if (entry.path().filename().string().rfind("README", 0) == 0) continue;
    inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::string Bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs one input; the name goes to the standard error first, so that an
// abort inside the target shows which input it was.
int RunInput(const Target& target, const fs::path& input) {
  std::fprintf(stderr, "--- %s: %s\n", target.name, input.filename().c_str());
  std::fflush(stderr);
  std::string bytes = Bytes(input);
  return target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

const fs::path kFuzzFolder = fs::path(VORN_SOURCE_DIR) / "fuzz";

class FuzzInputsTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputsTest, EverySeedRunsCleanlyAndIsAccepted) {
  const Target& target = GetParam();
  std::vector<fs::path> seeds = InputsIn(kFuzzFolder / "corpus" / target.name);
  EXPECT_GE(seeds.size(), 5u) << "too few seeds for " << target.name;
  for (const fs::path& seed : seeds) {
    EXPECT_EQ(RunInput(target, seed), 0) << seed << " is set aside by its target";
    EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), 0) << seed;
  }
}

TEST_P(FuzzInputsTest, EveryInputThatOnceFailedRunsCleanly) {
  const Target& target = GetParam();
  for (const fs::path& input : InputsIn(kFuzzFolder / "regressions" / target.name)) {
    int result = RunInput(target, input);
    EXPECT_TRUE(result == 0 || result == -1) << input << ": " << result;
    EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), 0) << input;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputsTest, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace fuzz_inputs_test
