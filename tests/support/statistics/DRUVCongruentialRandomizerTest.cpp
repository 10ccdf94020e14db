#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "support/core/DRUVMemoryManager.h"
#include "support/statistics/DRUVCongruentialRandomizer.h"

namespace {

constexpr long kModulus = 2147483647;
constexpr long kMask = 123459876;

// The first draws of the standard generators from seed 12345, worked out
// with the plain product: s = seed ^ mask, t = a * s mod m, seed = t ^ mask.
struct FirstDraws {
  int index;
  long multiplier;
  long draws[3];
};

const FirstDraws kFirstDraws[] = {
    {1, 16807, {612281237, 1758924121, 25774822}},
    {2, 48271, {483612462, 785187073, 111541451}},
    {7, 16807, {612281237, 1758924121, 25774822}},  // unknown index: 16807
};

TEST(DRUVCongruentialRandomizer, FirstDrawsFollowTheMaskedSchrageStep) {
  for (const FirstDraws& c : kFirstDraws) {
    DRUVCongruentialRandomizer r(c.index);
    EXPECT_EQ(r.GetMultiplier(), c.multiplier);
    EXPECT_EQ(r.GetModulus(), kModulus);
    EXPECT_EQ(r.GetMask(), kMask);
    EXPECT_EQ(r.GetSeed(), 12345);
    for (long expected : c.draws) EXPECT_EQ(r.Draw(), expected) << "index " << c.index;
  }
}

TEST(DRUVCongruentialRandomizer, ResettingTheSeedReplaysAndCopyContinues) {
  DRUVCongruentialRandomizer r(1);
  double first = r.UniformDraw();
  EXPECT_DOUBLE_EQ(first, 612281237.0 / kModulus);
  r.Draw();
  DRUVRandomizer* copy = r.Copy();
  EXPECT_EQ(copy->Draw(), r.Draw());
  delete copy;

  r.SetSeed(12345);
  EXPECT_DOUBLE_EQ(r.UniformDraw(), first);

  for (int i = 0; i < 1000; ++i) {
    double x = r.UniformDraw(2, 5);
    ASSERT_GE(x, 2);
    ASSERT_LE(x, 5);
  }
}

TEST(DRUVCongruentialRandomizer, NormalDrawsComeInPairsFromTwoUniforms) {
  DRUVCongruentialRandomizer r(1);
  double w1 = 2 * (612281237.0 / kModulus) - 1;
  double w2 = 2 * (1758924121.0 / kModulus) - 1;
  double s = w1 * w1 + w2 * w2;  // 0.59..., inside the unit disc
  double f = std::sqrt(-2 * std::log(s) / s);
  EXPECT_DOUBLE_EQ(r.NormalDraw(), w1 * f);
  EXPECT_EQ(r.GetSeed(), 1758924121);
  // The second deviate is the kept one: no draw is made.
  EXPECT_DOUBLE_EQ(r.NormalDraw(10, 2), 10 + 2 * w2 * f);
  EXPECT_EQ(r.GetSeed(), 1758924121);

  // A new seed does not drop a kept deviate; ResetNormalDrawValue does.
  r.SetSeed(12345);
  r.NormalDraw();
  r.SetSeed(12345);
  EXPECT_DOUBLE_EQ(r.NormalDraw(), w2 * f);
  r.SetSeed(12345);
  r.NormalDraw();
  r.ResetNormalDrawValue();
  r.SetSeed(12345);
  EXPECT_DOUBLE_EQ(r.NormalDraw(), w1 * f);
}

TEST(DRUVCongruentialRandomizer, SmallGammaShapeDrawsItsUniformFirst) {
  DRUVCongruentialRandomizer a(1), b(1);
  double u = b.UniformDraw();
  double g = b.GammaDraw(1.5);
  EXPECT_DOUBLE_EQ(a.GammaDraw(0.5), std::pow(u, 2.0) * g);
  EXPECT_EQ(a.GetSeed(), b.GetSeed());

  // Beta: the alpha deviate before the beta one.
  DRUVCongruentialRandomizer c(1), d(1);
  double x = d.GammaDraw(2);
  double y = d.GammaDraw(3);
  EXPECT_DOUBLE_EQ(c.BetaDraw(2, 3), x / (x + y));
}

// 10^5 draws of each law from fixed seeds: the sample mean and variance lie
// within five standard errors of the law's (the error of a variance is
// taken from the law's fourth central moment).
TEST(DRUVCongruentialRandomizer, SamplesHaveTheMomentsOfTheirLaws) {
  struct Law {
    const char* name;
    std::function<double(DRUVRandomizer&)> draw;
    double mean, variance, fourth;  // fourth central moment
  };
  auto gamma = [](double k) { return Law{"", nullptr, k, k, 3 * k * k + 6 * k}; };
  double s2 = std::pow(std::log(3.0) / 1.9599, 2);  // lognormal, error factor 3 at 95 %
  double lnVar = 1e-6 * (std::exp(s2) - 1);
  double w = std::exp(s2);
  double lnFourth = 1e-12 * (std::pow(w, 6) - 4 * std::pow(w, 3) + 6 * w - 3);
  // Beta(2, 3): mean 0.4, variance 0.04; fourth central moment from the
  // raw moments E[X^k] = prod (2 + i) / (5 + i), i < k.
  double m1 = 0.4, m2 = m1 * 3 / 6, m3 = m2 * 4 / 7, m4 = m3 * 5 / 8;
  double betaFourth = m4 - 4 * m3 * m1 + 6 * m2 * m1 * m1 - 3 * std::pow(m1, 4);
  std::vector<Law> laws = {
      {"uniform(2, 5)", [](DRUVRandomizer& r) { return r.UniformDraw(2, 5); }, 3.5, 0.75,
       std::pow(3.0, 4) / 80},
      {"normal(1, 2)", [](DRUVRandomizer& r) { return r.NormalDraw(1, 2); }, 1, 4, 48},
      {"lognormal(1e-3, 3)", [](DRUVRandomizer& r) { return r.LognormalDraw(1e-3, 3, 0.95); },
       1e-3, lnVar, lnFourth},
      {"beta(2, 3)", [](DRUVRandomizer& r) { return r.BetaDraw(2, 3); }, 0.4, 0.04, betaFourth},
  };
  for (double k : {0.5, 1.0, 4.0}) {
    Law law = gamma(k);
    law.name = k == 0.5 ? "gamma(0.5)" : k == 1 ? "gamma(1)" : "gamma(4)";
    law.draw = [k](DRUVRandomizer& r) { return r.GammaDraw(k); };
    laws.push_back(law);
  }
  const int n = 100000;
  for (const Law& law : laws) {
    SCOPED_TRACE(law.name);
    DRUVCongruentialRandomizer r(1);
    double sum = 0, squares = 0;
    for (int i = 0; i < n; ++i) {
      double x = law.draw(r);
      ASSERT_TRUE(std::isfinite(x));
      sum += x;
      squares += x * x;
    }
    double mean = sum / n;
    double variance = (squares - sum * mean) / (n - 1);
    EXPECT_NEAR(mean, law.mean, 5 * std::sqrt(law.variance / n));
    double varianceError = std::sqrt((law.fourth - law.variance * law.variance) / n);
    EXPECT_NEAR(variance, law.variance, 5 * varianceError);
  }
}

// A lognormal deviate of mean m and error factor 3 at 95 %: the quantile of
// 97.5 % (1.96 standard scores above the log-median) is m * 3 * exp(-s^2/2).
TEST(DRUVCongruentialRandomizer, LognormalErrorFactorIsTheRatioOfTheUpperQuantileToTheMedian) {
  DRUVCongruentialRandomizer r(1);
  std::vector<double> x(100000);
  for (double& v : x) v = r.LognormalDraw(1e-3, 3, 0.95);
  std::sort(x.begin(), x.end());
  double s = std::log(3.0) / 1.9599;
  double median = 1e-3 * std::exp(-s * s / 2);
  EXPECT_NEAR(x[50000], median, 0.02 * median);
  EXPECT_NEAR(x[97500], 3 * median, 0.04 * 3 * median);
}

// Shapes so small that both gamma deviates underflow to 0: the ratio is
// decided on their logarithms, a number in [0, 1] and never NaN; such a
// beta deviate is almost always 0 or 1, about half of the time each.
TEST(DRUVCongruentialRandomizer, BetaOfTinyShapesIsNeverNaN) {
  DRUVCongruentialRandomizer r(1);
  int ones = 0;
  for (int i = 0; i < 2000; ++i) {
    double x = r.BetaDraw(1e-300, 1e-300);
    ASSERT_TRUE(x >= 0 && x <= 1) << x;
    if (x > 0.5) ++ones;
  }
  EXPECT_GT(ones, 800);
  EXPECT_LT(ones, 1200);
  for (double shape : {2.2250738585072014e-308, 1e-200, 1e-5}) {
    for (int i = 0; i < 200; ++i) {
      double x = r.BetaDraw(shape, 1e-3);
      ASSERT_TRUE(x >= 0 && x <= 1) << shape;
    }
  }
}

// A seed whose masked state is a multiple of the modulus would be a fixed
// point of the step (Draw would return the mask forever).
TEST(DRUVCongruentialRandomizer, SeedsThatStallTheGeneratorAreNotUsable) {
  DRUVCongruentialRandomizer r(1);
  EXPECT_FALSE(r.IsUsableSeed(kMask));
  EXPECT_FALSE(r.IsUsableSeed(kModulus ^ kMask));
  for (long seed : {0L, 1L, 12345L, -7L, 2147483647L}) EXPECT_TRUE(r.IsUsableSeed(seed)) << seed;
  r.SetSeed(kMask);
  EXPECT_EQ(r.Draw(), kMask);
  EXPECT_EQ(r.Draw(), kMask);
}

TEST(DRUVCongruentialRandomizer, LognormalUsesTheScoreOfItsLevel) {
  DRUVCongruentialRandomizer a(1), b(1);
  double sigma = std::log(3.0) / 1.6449;
  double mu = std::log(1e-3) - sigma * sigma / 2;
  EXPECT_DOUBLE_EQ(a.LognormalDraw(1e-3, 3, 0.9), std::exp(mu + sigma * b.NormalDraw()));
}

TEST(DRUVRandomizer, StandardScoreTakesTheFirstLevelNotBelow) {
  const double cases[][2] = {{0.1, 0.6745}, {0.5, 0.6745},   {0.7, 1.6449},  {0.95, 1.9599},
                             {0.96, 2.5759}, {0.9973, 3},    {0.99995, 4.4172}, {1.5, 4.4172},
                             {NAN, 4.4172}};
  for (const auto& c : cases) EXPECT_EQ(DRUVRandomizer::StandardScore(c[0]), c[1]) << c[0];
}

TEST(DRUVCongruentialRandomizer, CountedInTheMemoryAccounting) {
  long before = DRUVMemoryManager::GetAllocationBalance();
  auto* r = new DRUVCongruentialRandomizer(1);
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), before + 1);
  delete r;
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), before);
}

}  // namespace
