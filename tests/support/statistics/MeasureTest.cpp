// The measure: moments, smallest and largest values, its summaries and their
// sizes, names, memory accounting, and the absence of allocation while
// values are added.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "support/core/DRUVMemoryManager.h"
#include "support/statistics/DRUVBinTable.h"
#include "support/statistics/DRUVMeasure.h"
#include "support/statistics/DRUVQuantileTable.h"
#include "support/statistics/DRUVQuantilizer.h"

// Counts the heap allocations of this test program while counting is on.
namespace {
bool countAllocations = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (countAllocations) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

struct Moments {
  std::vector<double> values;
  double mean;
  double deviation;
  double errorFactor;
  double slack;
};

TEST(DRUVMeasure, MomentsFollowTheSums) {
  const Moments cases[] = {
      {{}, 0, 0, 0, 0},
      {{4.5}, 4.5, 0, 0, 0},
      {{1, 2, 3}, 2, 1, std::exp(1.96), 1.96 / std::sqrt(3.0)},
      {{-1, 1}, 0, std::sqrt(2.0), std::exp(1.96 * std::sqrt(2.0)), 1.96},
  };
  for (const Moments& c : cases) {
    DRUVMeasure measure("m");
    for (double x : c.values) measure.AddValue(x);
    SCOPED_TRACE(::testing::Message() << c.values.size() << " values");
    EXPECT_EQ(measure.GetNumberOfValues(), static_cast<int>(c.values.size()));
    EXPECT_DOUBLE_EQ(measure.ComputeMean(), c.mean);
    EXPECT_DOUBLE_EQ(measure.ComputeStandardDeviation(), c.deviation);
    EXPECT_DOUBLE_EQ(measure.ComputeNinetyFivePercentErrorFactor(), c.errorFactor);
    EXPECT_DOUBLE_EQ(measure.ComputeNinetyFivePercentConfidenceSlack(), c.slack);
  }

  // Equal values: cancellation may leave a tiny negative variance, whose
  // magnitude is taken instead of a NaN.
  DRUVMeasure equal("equal");
  for (int i = 0; i < 1000; ++i) equal.AddValue(0.1);
  EXPECT_FALSE(std::isnan(equal.ComputeStandardDeviation()));
  EXPECT_LT(equal.ComputeStandardDeviation(), 1e-6);
}

TEST(DRUVMeasure, ResetForgetsTheSumsAndTheExtremes) {
  DRUVMeasure measure("m");
  EXPECT_EQ(measure.GetMinimumValue(), 0);
  EXPECT_EQ(measure.GetMaximumValue(), 0);
  for (double x : {5.0, 7.0, 6.0}) measure.AddValue(x);
  EXPECT_EQ(measure.GetMinimumValue(), 5);
  EXPECT_EQ(measure.GetMaximumValue(), 7);
  EXPECT_EQ(measure.GetLastValue(), 6);
  EXPECT_EQ(measure.GetSumOfValues(), 18);
  EXPECT_EQ(measure.GetSumOfValueSquares(), 110);

  measure.Reset();
  EXPECT_EQ(measure.GetNumberOfValues(), 0);
  EXPECT_EQ(measure.GetSumOfValues(), 0);
  EXPECT_EQ(measure.GetSumOfValueSquares(), 0);
  EXPECT_EQ(measure.GetMinimumValue(), 0);
  EXPECT_EQ(measure.GetMaximumValue(), 0);
  // Extremes from before the reset do not bound the new values.
  measure.AddValue(9);
  measure.AddValue(8);
  EXPECT_EQ(measure.GetMinimumValue(), 8);
  EXPECT_EQ(measure.GetMaximumValue(), 9);
}

TEST(DRUVMeasure, SummariesAreSizedForTheirRequest) {
  struct Size {
    int n;
    int sizeOfBuffers;
    int targetSize;
  };
  const Size sizes[] = {
      {1, 200, 20},
      {10, 200, 200},
      {50, 200, 1000},
      {100, 400, 2000},
      {DRUVMeasure::MAXIMUM_SIZE, 40000, 200000},
  };
  for (const Size& s : sizes) {
    DRUVMeasure measure("m");
    measure.CreateQuantilizer(s.n);
    measure.CreateBinTable(s.n);
    EXPECT_EQ(measure.GetQuantilizer()->GetNumberOfBuffers(), 8) << s.n;
    EXPECT_EQ(measure.GetQuantilizer()->GetSizeOfBuffers(), s.sizeOfBuffers) << s.n;
    EXPECT_EQ(measure.GetBinTable()->GetTargetSize(), s.targetSize) << s.n;
    EXPECT_EQ(measure.GetBinTable()->GetShrinkFactor(), 20) << s.n;
    EXPECT_EQ(measure.GetBinTable()->GetSize(), 20 * s.targetSize) << s.n;
  }
}

TEST(DRUVMeasure, ValuesReachTheSummariesPresent) {
  DRUVMeasure measure("m");
  measure.CreateQuantilizer(10);
  measure.CreateBinTable(2);
  for (int x = 1; x <= 1000; ++x) measure.AddValue(x);
  std::unique_ptr<DRUVQuantileTable> quantiles(measure.GetQuantilizer()->ExtractQuantiles(10));
  EXPECT_EQ(quantiles->GetQuantile(0), 100);
  EXPECT_EQ(quantiles->GetQuantile(9), 1000);
  EXPECT_EQ(measure.GetBinTable()->GetWeight(), 1000);

  // A reset keeps the summaries, emptied; a new one replaces the old.
  measure.Reset();
  ASSERT_NE(measure.GetQuantilizer(), nullptr);
  EXPECT_EQ(measure.GetQuantilizer()->GetCurrentBuffer(), 1);
  EXPECT_EQ(measure.GetBinTable()->GetTop(), 0);
  measure.AddValue(3);
  measure.CreateBinTable(2);
  EXPECT_EQ(measure.GetBinTable()->GetTop(), 0);

  measure.DeleteQuantilizer();
  measure.DeleteBinTable();
  EXPECT_EQ(measure.GetQuantilizer(), nullptr);
  EXPECT_EQ(measure.GetBinTable(), nullptr);
  measure.AddValue(4);
  EXPECT_EQ(measure.GetNumberOfValues(), 2);
  EXPECT_EQ(measure.GetMaximumValue(), 4);
}

TEST(DRUVMeasure, NamesCompareAsRawStrings) {
  DRUVMeasure a("a");
  DRUVMeasure b("b");
  DRUVMeasure none(nullptr);
  int object = 0;
  a.SetReference(&object);
  EXPECT_EQ(a.GetReference(), &object);
  EXPECT_STREQ(a.GetName(), "a");
  EXPECT_EQ(none.GetName(), nullptr);
  EXPECT_LT(DRUVMeasure::CompareNames(&a, &b), 0);
  EXPECT_GT(b.CompareNames(&a), 0);
  EXPECT_LT(none.CompareNames(&a), 0);
  EXPECT_EQ(DRUVMeasure::CompareName(&b, const_cast<char*>("b")), 0);
  EXPECT_GT(a.CompareName(nullptr), 0);
}

TEST(DRUVMeasure, DeletingAMeasureBalancesTheAccounting) {
  long before = DRUVMemoryManager::GetAllocationBalance();
  auto* measure = new DRUVMeasure("top");
  measure->CreateQuantilizer(20);
  measure->CreateBinTable(20);
  // The measure, its name, the quantilizer with its 9 tables, the bin table.
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), before + 13);
  measure->CreateQuantilizer(30);  // the old one is deleted
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), before + 13);
  DRUVMeasure::Delete(measure);
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), before);
}

// Memory is fixed when the summaries are created: adding values, with all
// the merges and shrinks that they cause, allocates nothing.
TEST(DRUVMeasure, AddingValuesNeverAllocates) {
  DRUVMeasure measure("m");
  measure.CreateQuantilizer(5);
  measure.CreateBinTable(1);  // 400 bins: a shrink every 380 values
  countAllocations = true;
  allocations = 0;
  for (int i = 0; i < 20000; ++i) measure.AddValue((i * 7919) % 1009 / 1009.0);
  measure.GetBinTable()->Shrink(7);
  countAllocations = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(measure.GetQuantilizer()->GetBuffer(1)->GetLevel(), 1);
  EXPECT_EQ(measure.GetBinTable()->GetTop(), 7);
}

}  // namespace
