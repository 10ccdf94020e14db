#include <gtest/gtest.h>

#include <cmath>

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

TEST(DRUVCongruentialRandomizer, GammaSampleMeanIsTheShape) {
  DRUVCongruentialRandomizer r(2);
  const int n = 20000;
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += r.GammaDraw(3.0, 2.0);
  EXPECT_NEAR(sum / n, 6.0, 0.15);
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
