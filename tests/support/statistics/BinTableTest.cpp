// The bin table: the stored bins, the shrink to equal-weight bins (exact
// cases, tiny samples, many shrinks), and its bounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "support/statistics/DRUVBinTable.h"

namespace {

struct Bin {
  double value;
  double weight;
  bool operator==(const Bin& other) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bin& bin) {
  return out << "(" << bin.value << ", " << bin.weight << ")";
}

std::vector<Bin> Bins(const DRUVBinTable& table) {
  std::vector<Bin> bins;
  for (int i = 0; i < table.GetTop(); ++i) bins.push_back({table.GetValue(i), table.GetWeight(i)});
  return bins;
}

// What every shrink must give: exactly m bins of weight total / m, values
// non-decreasing and between the smallest and the largest value added, and
// nothing above the top.
void ExpectEqualWeightBins(const DRUVBinTable& table, int m, double lowest, double highest) {
  ASSERT_EQ(table.GetTop(), m);
  double sum = 0;
  for (int i = 0; i < m; ++i) {
    EXPECT_GE(table.GetValue(i), lowest) << "bin " << i;
    EXPECT_LE(table.GetValue(i), highest) << "bin " << i;
    if (i > 0) {
      EXPECT_LE(table.GetValue(i - 1), table.GetValue(i)) << "bin " << i;
    }
    EXPECT_NEAR(table.GetWeight(i), table.GetWeight() / m, 1e-9 * table.GetWeight()) << "bin " << i;
    sum += table.GetWeight(i);
  }
  EXPECT_NEAR(sum, table.GetWeight(), 1e-9 * table.GetWeight());
  for (int i = m; i < table.GetSize(); ++i) {
    ASSERT_EQ(table.GetValue(i), 0) << "bin " << i;
    ASSERT_EQ(table.GetWeight(i), 0) << "bin " << i;
  }
}

TEST(DRUVBinTable, ShrinkAveragesEqualShares) {
  DRUVBinTable table(2, 2);
  EXPECT_EQ(table.GetSize(), 4);
  for (double x : {1, 2, 3, 4}) table.AddValue(x);
  EXPECT_EQ(Bins(table), (std::vector<Bin>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  table.Shrink(2);
  EXPECT_EQ(Bins(table), (std::vector<Bin>{{1.5, 2}, {3.5, 2}}));
  EXPECT_EQ(table.GetWeight(), 4);

  // A full table shrinks to its target size before it stores a value; bins
  // of unequal weight then split where the shares fall.
  DRUVBinTable full(2, 2);
  for (double x : {4, 1, 3, 2, 5}) full.AddValue(x);
  EXPECT_EQ(Bins(full), (std::vector<Bin>{{1.5, 2}, {3.5, 2}, {5, 1}}));
  full.Shrink(3);  // shares of 5/3
  std::vector<Bin> bins = Bins(full);
  ASSERT_EQ(bins.size(), 3u);
  EXPECT_DOUBLE_EQ(bins[0].value, 1.5);
  EXPECT_DOUBLE_EQ(bins[1].value, (1.0 / 3 * 1.5 + 4.0 / 3 * 3.5) / (5.0 / 3));
  EXPECT_DOUBLE_EQ(bins[2].value, (2.0 / 3 * 3.5 + 1 * 5) / (5.0 / 3));
  ExpectEqualWeightBins(full, 3, 1, 5);
}

// An input bin that spans several shares closes every new bin it fills:
// with few samples the new bins repeat the samples instead of leaving their
// range, and there are always exactly m of them.
TEST(DRUVBinTable, TinySamplesFillEveryBinWithTheirValues) {
  struct Case {
    std::vector<double> samples;
    int m;
    std::vector<double> expected;
  };
  auto repeat = [](double a, int na, double b, int nb) {
    std::vector<double> v(na, a);
    v.insert(v.end(), nb, b);
    return v;
  };
  const Case cases[] = {
      {{0.3}, 20, repeat(0.3, 20, 0, 0)},
      {{0.2, 0.1}, 20, repeat(0.1, 10, 0.2, 10)},
      {{0.2, 0.1}, 3, {0.1, 0.15, 0.2}},
      {{5, 5, 5}, 7, repeat(5, 7, 0, 0)},
      {{1, 2, 3}, 1, {2}},
  };
  for (const Case& c : cases) {
    DRUVBinTable table(20, 20);
    for (double x : c.samples) table.AddValue(x);
    table.Shrink(c.m);
    auto [low, high] = std::minmax_element(c.samples.begin(), c.samples.end());
    ExpectEqualWeightBins(table, c.m, *low, *high);
    std::vector<double> values;
    for (const Bin& bin : Bins(table)) values.push_back(bin.value);
    ASSERT_EQ(values.size(), c.expected.size());
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_NEAR(values[i], c.expected[i], 1e-12) << c.samples.size() << " samples, bin " << i;
    }
  }
}

// With as many bins as values, each of weight 1, a shrink only sorts: the
// order must be the sorted order, equal values included, across the runs
// and merges of the sort.
TEST(DRUVBinTable, ShrinkingToTheNumberOfValuesSorts) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> digits(0, 50);
  for (int n : {1, 15, 16, 17, 1000, 3001}) {
    DRUVBinTable table(n, 2);
    std::vector<double> values;
    for (int i = 0; i < n; ++i) {
      values.push_back(digits(random) / 4.0);
      table.AddValue(values.back());
    }
    table.Shrink(n);
    std::sort(values.begin(), values.end());
    std::vector<Bin> expected;
    for (double x : values) expected.push_back({x, 1});
    EXPECT_EQ(Bins(table), expected) << n << " values";
  }
}

// Many automatic shrinks (a table sized as a measure's for 20 bins) keep
// equal-weight bins that follow the distribution: for uniform values, the
// i-th of 20 bins averages its 5 % slice, about (i + 0.5) / 20.
TEST(DRUVBinTable, ManyShrinksKeepTheShapeOfTheSample) {
  DRUVBinTable table(400, 20);
  std::mt19937_64 random(99);
  std::uniform_real_distribution<double> uniform(0, 1);
  double lowest = 1;
  double highest = 0;
  for (int i = 0; i < 100000; ++i) {
    double x = uniform(random);
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    table.AddValue(x);
    ASSERT_LE(table.GetTop(), table.GetSize());
  }
  EXPECT_EQ(table.GetWeight(), 100000);
  table.Shrink(20);
  ExpectEqualWeightBins(table, 20, lowest, highest);
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(table.GetValue(i), (i + 0.5) / 20, 0.01) << "bin " << i;
}

TEST(DRUVBinTable, ShrinkOutOfRangeOrEmptyDoesNothingAndReadsOutsideAreZero) {
  DRUVBinTable table(3, 2);
  table.Shrink(2);  // no value yet
  EXPECT_EQ(table.GetTop(), 0);
  for (double x : {3, 1, 2}) table.AddValue(x);
  for (int m : {0, -1, 7}) {
    table.Shrink(m);
    EXPECT_EQ(Bins(table), (std::vector<Bin>{{3, 1}, {1, 1}, {2, 1}})) << "m " << m;
  }
  table.Shrink(6);
  EXPECT_EQ(table.GetTop(), 6);
  for (int i : {-1, 6, 1000}) {
    EXPECT_EQ(table.GetValue(i), 0) << i;
    EXPECT_EQ(table.GetWeight(i), 0) << i;
  }

  table.Reset();
  EXPECT_EQ(table.GetTop(), 0);
  EXPECT_EQ(table.GetWeight(), 0);
  for (int i = 0; i < table.GetSize(); ++i) EXPECT_EQ(table.GetValue(i), 0);
  EXPECT_EQ(table.GetTargetSize(), 3);
  EXPECT_EQ(table.GetShrinkFactor(), 2);
}

}  // namespace
