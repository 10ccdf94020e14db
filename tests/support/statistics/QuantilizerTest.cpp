// Quantile tables and the quantilizer: merge policy, exact quantiles before
// any merge, meaningful quantiles from tiny samples, accuracy after many
// merges, and values that merges never take.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "support/core/DRUVMemoryManager.h"
#include "support/statistics/DRUVQuantileTable.h"
#include "support/statistics/DRUVQuantilizer.h"

namespace {

std::vector<double> Extract(DRUVQuantilizer& q, int n) {
  std::unique_ptr<DRUVQuantileTable> table(q.ExtractQuantiles(n));
  EXPECT_EQ(table->GetNumberOfQuantiles(), n);
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.push_back(table->GetQuantile(i));
  return values;
}

// The raw values that the data tables stand for: sum of weight × count.
long RepresentedValues(const DRUVQuantilizer& q) {
  long total = 0;
  for (int i = 1; i <= q.GetNumberOfBuffers(); ++i) {
    total += static_cast<long>(q.GetBuffer(i)->GetWeight()) * q.GetBuffer(i)->GetCount();
  }
  return total;
}

TEST(DRUVQuantilizer, BeforeAnyMergeQuantilesAreExactRanks) {
  DRUVQuantilizer q(8, 200);
  for (int x = 1; x <= 1000; ++x) q.AddValue(x);
  EXPECT_EQ(q.GetCurrentBuffer(), 6);
  EXPECT_EQ(Extract(q, 10),
            (std::vector<double>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
  // Extraction leaves the quantilizer usable: the partial table keeps
  // filling, and more values shift the ranks.
  for (int x = 1001; x <= 1200; ++x) q.AddValue(x);
  EXPECT_EQ(Extract(q, 4), (std::vector<double>{300, 600, 900, 1200}));
}

TEST(DRUVQuantilizer, ConstructionBringsSizesIntoRange) {
  DRUVQuantilizer q(1, 0);
  EXPECT_EQ(q.GetNumberOfBuffers(), 2);
  EXPECT_EQ(q.GetSizeOfBuffers(), 1);
  for (int x = 1; x <= 50; ++x) q.AddValue(x);
  EXPECT_EQ(RepresentedValues(q), 50);
  EXPECT_EQ(Extract(q, 1), (std::vector<double>{50}));
}

// Full tables merge the rightmost run of the level of table B - 1: the
// result stays at the run's left end with the sum of the weights, and the
// tables to its right are emptied.
TEST(DRUVQuantilizer, MergesTheRightmostRunOfTheLowestLevel) {
  DRUVQuantilizer q(3, 2);
  struct Step {
    int values;  // added so far
    int current;
    int levels[3];
    int weights[3];
  };
  const Step steps[] = {
      {6, 4, {0, 0, 0}, {1, 1, 1}},   // all full, nothing merged yet
      {7, 2, {1, 0, 0}, {3, 1, 1}},   // 1..3 merged into 1
      {11, 3, {1, 1, 0}, {3, 2, 1}},  // 2..3 merged into 2, 1 has a higher level
      {13, 2, {2, 0, 0}, {6, 1, 1}},  // 1..3 merged again, level 2
  };
  int added = 0;
  for (const Step& s : steps) {
    while (added < s.values) q.AddValue(++added);
    EXPECT_EQ(q.GetCurrentBuffer(), s.current) << "after " << added;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(q.GetBuffer(i + 1)->GetLevel(), s.levels[i])
          << "after " << added << ", table " << i + 1;
      EXPECT_EQ(q.GetBuffer(i + 1)->GetWeight(), s.weights[i])
          << "after " << added << ", table " << i + 1;
    }
  }
  // Whatever the merges, the tables stand for every value added, and a
  // merged table is sorted.
  for (int x = 14; x <= 500; ++x) {
    q.AddValue((x * 7919) % 500);
    ASSERT_EQ(RepresentedValues(q), x);
  }
  const DRUVQuantileTable* first = q.GetBuffer(1);
  ASSERT_GT(first->GetLevel(), 0);
  for (int i = 1; i < first->GetCount(); ++i) {
    EXPECT_LE(first->GetQuantile(i - 1), first->GetQuantile(i));
  }
}

// With fewer values than quantiles, a step that takes nothing repeats the
// last value taken: every quantile is a sample, in order, ending at the
// largest one.
TEST(DRUVQuantilizer, TinySamplesGiveQuantilesMadeOfTheirValues) {
  struct Case {
    std::vector<double> samples;
    std::vector<double> expected;  // 20 quantiles
  };
  auto repeat = [](double a, int na, double b, int nb) {
    std::vector<double> v(na, a);
    v.insert(v.end(), nb, b);
    return v;
  };
  const Case cases[] = {
      {{}, repeat(0, 20, 0, 0)},
      {{0.25}, repeat(0.25, 20, 0, 0)},
      {{0.7, 0.2}, repeat(0.2, 10, 0.7, 10)},
      {{3, 1, 2},
       [] {
         std::vector<double> v(6, 1.0);  // 1 is at or below 1/3 of the sample
         v.insert(v.end(), 7, 2.0);
         v.insert(v.end(), 7, 3.0);
         return v;
       }()},
  };
  for (const Case& c : cases) {
    DRUVQuantilizer q(8, 200);
    for (double x : c.samples) q.AddValue(x);
    EXPECT_EQ(Extract(q, 20), c.expected) << c.samples.size() << " samples";
  }
}

// Accuracy after many merges, for the shape a measure uses for 100
// quantiles (8 tables of 400): each quantile's rank in the sorted sample is
// within half a percent of the sample from its target rank, and the last
// one is the maximum. (A merge keeps the value at which the weight reaches
// each target, so ranks drift upwards by a few tenths of a percent over the
// levels of merges of a shuffled sample.)
TEST(DRUVQuantilizer, QuantilesOfALargeSampleStayCloseToTheirRanks) {
  constexpr int kN = 100000;
  constexpr int kQuantiles = 100;
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::vector<double> shuffled(kN);
  for (double& x : shuffled) x = uniform(random);
  std::vector<double> ascending = shuffled;
  std::sort(ascending.begin(), ascending.end());
  std::vector<double> descending(ascending.rbegin(), ascending.rend());

  for (const std::vector<double>* order : {&shuffled, &ascending, &descending}) {
    DRUVQuantilizer q(8, 400);
    for (double x : *order) q.AddValue(x);
    std::vector<double> quantiles = Extract(q, kQuantiles);
    double worst = 0;
    for (int i = 0; i < kQuantiles; ++i) {
      if (i > 0) {
        ASSERT_LE(quantiles[i - 1], quantiles[i]);
      }
      // Rank of the quantile: how many samples are at or below it.
      auto rank =
          std::upper_bound(ascending.begin(), ascending.end(), quantiles[i]) - ascending.begin();
      ASSERT_TRUE(std::binary_search(ascending.begin(), ascending.end(), quantiles[i]));
      double target = static_cast<double>(kN) * (i + 1) / kQuantiles;
      worst = std::max(worst, std::abs(rank - target) / kN);
    }
    EXPECT_LT(worst, 0.005) << "order " << (order == &shuffled ? "shuffled" : "sorted");
    EXPECT_EQ(quantiles.back(), ascending.back());
  }
}

// Values at or above 2^31 - 1 are never taken; inputs left holding only such
// values count as exhausted, so the merge ends, and the quantiles are made
// of the other values.
TEST(DRUVQuantilizer, MergesEndWhenOnlyValuesThatAreNeverTakenRemain) {
  DRUVQuantilizer q(2, 4);
  for (double x : {1.0, 3e9, 2.0, 4e9, 3.0, 2147483647.0, 5e9, 4.0}) q.AddValue(x);
  q.AddValue(2.5);  // both tables full: merges them first
  const DRUVQuantileTable* merged = q.GetBuffer(1);
  EXPECT_EQ(merged->GetWeight(), 2);
  std::vector<double> values;
  for (int i = 0; i < merged->GetCount(); ++i) values.push_back(merged->GetQuantile(i));
  // Targets 2, 4, 6 and 8 of weight: 1 2 | 3 4 | nothing | nothing.
  EXPECT_EQ(values, (std::vector<double>{2, 4, 4, 4}));
  EXPECT_EQ(Extract(q, 3), (std::vector<double>{2.5, 4, 4}));

  DRUVQuantilizer never(2, 2);
  never.AddValue(3e9);
  EXPECT_EQ(Extract(never, 2), (std::vector<double>{0, 0}));
}

TEST(DRUVQuantilizer, ResetEmptiesEveryTable) {
  DRUVQuantilizer q(2, 3);
  for (int x = 1; x <= 20; ++x) q.AddValue(x);
  q.Reset();
  EXPECT_EQ(q.GetCurrentBuffer(), 1);
  for (int i = 0; i <= 2; ++i) {
    EXPECT_EQ(q.GetBuffer(i)->GetCount(), 0);
    EXPECT_EQ(q.GetBuffer(i)->GetLevel(), 0);
    EXPECT_EQ(q.GetBuffer(i)->GetWeight(), 1);
  }
  EXPECT_EQ(Extract(q, 2), (std::vector<double>{0, 0}));
  q.AddValue(-4);
  EXPECT_EQ(Extract(q, 2), (std::vector<double>{-4, -4}));
}

TEST(DRUVQuantilizer, TablesAreCountedAndExtractionBelongsToTheCaller) {
  long before = DRUVMemoryManager::GetAllocationBalance();
  auto* q = new DRUVQuantilizer(4, 10);
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), before + 1 + 5);
  DRUVQuantileTable* table = q->ExtractQuantiles(3);
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), before + 1 + 5 + 1);
  DRUVQuantileTable::Delete(table);
  DRUVQuantilizer::Delete(q);
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), before);
}

}  // namespace
