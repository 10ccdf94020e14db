// The decision diagram of the quantifier's exact line, driven directly: its
// bounds against unions worked out by hand and against the enumeration of
// every valuation of the events, with and without the precision it may
// trade, and under limits small enough that it must leave nodes undeveloped.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "programs/zelk/Diagramme.h"

namespace diagramme_test {

using CutSets = std::vector<std::vector<int>>;

constexpr long kPlentyOfBytes = 64L << 20;
constexpr long kPlentyOfWork = 1L << 24;

// Probability of the union of the cut sets (levels, fewer than 32 of them)
// by summing the weight of every valuation where one of them holds.
double Enumerate(const CutSets& cutSets, const std::vector<double>& p) {
  const int n = static_cast<int>(p.size());
  std::vector<unsigned> masks;
  for (const std::vector<int>& cutSet : cutSets) {
    unsigned mask = 0;
    for (int level : cutSet) mask |= 1u << level;
    masks.push_back(mask);
  }
  double total = 0;
  for (unsigned valuation = 0; valuation < (1u << n); ++valuation) {
    bool holds = false;
    for (unsigned mask : masks) holds = holds || (valuation & mask) == mask;
    if (!holds) continue;
    double weight = 1;
    for (int i = 0; i < n; ++i) weight *= ((valuation >> i) & 1u) ? p[i] : 1 - p[i];
    total += weight;
  }
  return total;
}

struct HandCase {
  const char* name;
  CutSets cutSets;
  std::vector<double> p;
  double union_;
};

TEST(ZelkDiagramme, UnionsWorkedOutByHand) {
  const std::vector<HandCase> cases = {
      {"no cut set", {}, {0.5}, 0},
      {"an empty cut set", {{}, {0}}, {0.5}, 1},
      // 1 - 0.4 * 0.4.
      {"two singletons", {{0}, {1}}, {0.6, 0.6}, 0.84},
      // {a} absorbs {a, b}; {a, b} given twice is held once.
      {"absorbed", {{0}, {0, 1}}, {0.3, 0.7}, 0.3},
      {"twice the same", {{0, 1}, {0, 1}}, {0.5, 0.5}, 0.25},
      // a and (b or c): 0.5 * 0.75.
      {"a shared event", {{0, 1}, {0, 2}}, {0.5, 0.5, 0.5}, 0.375},
      // Two of three: 3 p^2 - 2 p^3 at p = 0.1.
      {"two of three", {{0, 1}, {0, 2}, {1, 2}}, {0.1, 0.1, 0.1}, 0.028},
      // A certain event leaves {b}; an impossible one removes {c}.
      {"certain and impossible", {{0, 1}, {2}}, {1, 0.5, 0}, 0.5},
      // When b holds, {b, c} becomes {c}, which absorbs {c, d}. The union
      // is c and (a or b or d): 1/2 * 7/8.
      {"absorbed below the top", {{0, 2}, {1, 2}, {2, 3}}, {0.5, 0.5, 0.5, 0.5}, 0.4375},
      // Disjoint groups: 1 - (1 - 1/4)^2 (1 - 1/8).
      {"disjoint groups",
       {{0, 1}, {2, 3}, {4, 5, 6}},
       std::vector<double>(7, 0.5),
       1 - 0.75 * 0.75 * 0.875},
  };
  for (const HandCase& c : cases) {
    for (double precision : {0.0, 1.0 / (1 << 26)}) {
      SCOPED_TRACE(std::string(c.name) + ", precision " + std::to_string(precision));
      Diagramme diagramme(c.cutSets, c.p, kPlentyOfBytes);
      const Diagramme::Resultat r = diagramme.Calculer(precision, kPlentyOfWork);
      EXPECT_NEAR(r.minorant, c.union_, 1e-15);
      EXPECT_NEAR(r.majorant, c.union_, 1e-15);
      EXPECT_FALSE(r.limiteAtteinte);
    }
  }
}

// Random cut sets over at most 14 levels (at most 64 distinct suffixes, so
// that a set of suffixes is one word), with probabilities from rare to
// certain.
struct RandomUnion {
  CutSets cutSets;
  std::vector<double> p;
};

RandomUnion MakeRandomUnion(std::mt19937& random) {
  const auto below = [&random](int bound) {
    return std::uniform_int_distribution<int>(0, bound - 1)(random);
  };
  RandomUnion u;
  const int levels = 1 + below(14);
  for (int l = 0; l < levels; ++l) {
    switch (below(6)) {
      case 0:
        u.p.push_back(below(2));
        break;  // 0 or 1
      case 1:
        u.p.push_back(std::pow(10.0, -1 - below(6)));
        break;
      default:
        u.p.push_back(below(1000) / 1000.0);
        break;
    }
  }
  const int count = 1 + below(12);
  for (int c = 0; c < count; ++c) {
    std::vector<bool> in(levels, false);
    for (int k = 1 + below(5); k > 0; --k) in[below(levels)] = true;
    std::vector<int>& cutSet = u.cutSets.emplace_back();
    for (int l = 0; l < levels; ++l) {
      if (in[l]) cutSet.push_back(l);
    }
  }
  return u;
}

TEST(ZelkDiagramme, RandomUnionsAgainstEnumeration) {
  std::mt19937 random(20240611);
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const RandomUnion u = MakeRandomUnion(random);
    const double exact = Enumerate(u.cutSets, u.p);
    // Without precision to trade, only nodes of one suffix are summed
    // without being developed, and they are exact.
    for (double precision : {0.0, 1.0 / (1 << 26), 1e-3}) {
      Diagramme diagramme(u.cutSets, u.p, kPlentyOfBytes);
      const Diagramme::Resultat r = diagramme.Calculer(precision, kPlentyOfWork);
      EXPECT_FALSE(r.limiteAtteinte);
      EXPECT_LE(r.minorant, exact * (1 + 1e-12) + 1e-300);
      EXPECT_GE(r.majorant, exact * (1 - 1e-12));
      EXPECT_LE(r.majorant - r.minorant, precision * exact + 1e-12 * exact);
    }
  }
}

TEST(ZelkDiagramme, BoundsHoldWhenTheLimitsLeaveNodesUndeveloped) {
  constexpr double kPrecision = 1.0 / (1 << 26);
  std::mt19937 random(777);
  int limited = 0;
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const RandomUnion u = MakeRandomUnion(random);
    const double exact = Enumerate(u.cutSets, u.p);
    // Room for 4 or 2 nodes a level (69 bytes a node when a set is one
    // word), or for few developments in all; then, on the same diagram, for
    // as many developments as it takes.
    for (const auto& [bytes, work] : {std::pair{4 * 69L, kPlentyOfWork},
                                      std::pair{kPlentyOfBytes, 6L}, std::pair{2 * 69L, 1L}}) {
      Diagramme diagramme(u.cutSets, u.p, bytes);
      const Diagramme::Resultat r = diagramme.Calculer(kPrecision, work);
      EXPECT_LE(r.minorant, exact * (1 + 1e-12) + 1e-300);
      EXPECT_GE(r.majorant, exact * (1 - 1e-12));
      EXPECT_LE(diagramme.LargeurMaximale(), diagramme.LimiteNoeuds());
      if (!r.limiteAtteinte) {
        EXPECT_LE(r.majorant - r.minorant, kPrecision * exact + 1e-12 * exact);
      }
      limited += r.limiteAtteinte;

      if (bytes == kPlentyOfBytes) {
        const Diagramme::Resultat again = diagramme.Calculer(kPrecision, kPlentyOfWork);
        EXPECT_FALSE(again.limiteAtteinte);
        EXPECT_LE(again.minorant, exact * (1 + 1e-12) + 1e-300);
        EXPECT_GE(again.majorant, exact * (1 - 1e-12));
        EXPECT_LE(again.majorant - again.minorant, kPrecision * exact + 1e-12 * exact);
      }
    }
  }
  // Otherwise the limits were never reached.
  EXPECT_GE(limited, 100);
}

TEST(ZelkDiagramme, AWideDiagramUnderATightLimit) {
  // x0..x8 on the first levels, then y0..y9; cut sets {xi, yi, yi+1}. Once
  // the x are decided, the node of a level is the set of {yi, yi+1} whose xi
  // holds: 2^9 of them, where the limit keeps 8. The pairs overlap, so the
  // nodes left undeveloped leave a gap.
  constexpr int n = 9;
  CutSets cutSets;
  for (int i = 0; i < n; ++i) cutSets.push_back({i, n + i, n + i + 1});
  std::vector<double> p(2 * n + 1, 0.5);
  for (int i = 0; i < n; ++i) p[i] = 0.4;
  // The complement by a walk along the chain: the chance that no cut set
  // holds so far, split by the value of the last y.
  double noneYFalse = 0.5;
  double noneYTrue = 0.5;
  for (int i = 0; i < n; ++i) {
    const double yFalse = 0.5 * (noneYFalse + noneYTrue);
    const double yTrue = 0.5 * (noneYFalse + noneYTrue * (1 - 0.4));
    noneYFalse = yFalse;
    noneYTrue = yTrue;
  }
  const double exact = 1 - noneYFalse - noneYTrue;
  // (A sum of half a million weights is good to about 1e-11.)
  ASSERT_NEAR(exact, Enumerate(cutSets, p), 1e-10);

  Diagramme diagramme(cutSets, p, 8 * 69L);
  ASSERT_EQ(diagramme.LimiteNoeuds(), 8);
  const Diagramme::Resultat r = diagramme.Calculer(1.0 / (1 << 26), kPlentyOfWork);
  EXPECT_TRUE(r.limiteAtteinte);
  EXPECT_LE(diagramme.LargeurMaximale(), 8);
  EXPECT_LE(r.minorant, exact);
  EXPECT_GE(r.majorant, exact);
  EXPECT_GT(r.majorant - r.minorant, 1e-6);

  Diagramme ample(cutSets, p, kPlentyOfBytes);
  const Diagramme::Resultat exactly = ample.Calculer(0, kPlentyOfWork);
  EXPECT_FALSE(exactly.limiteAtteinte);
  EXPECT_NEAR(exactly.minorant, exact, 1e-15);
  EXPECT_NEAR(exactly.majorant, exact, 1e-15);
}

TEST(ZelkDiagramme, ProbabilitiesOutsideZeroOneAreNeverBounded) {
  // Nothing is left undeveloped: the result is the expansion of the union,
  // p(a) + p(b) - p(a) p(b), whatever it means.
  Diagramme diagramme({{0}, {1}}, {2.0, 0.5}, kPlentyOfBytes);
  const Diagramme::Resultat r = diagramme.Calculer(1e-3, kPlentyOfWork);
  EXPECT_DOUBLE_EQ(r.minorant, 1.5);
  EXPECT_DOUBLE_EQ(r.majorant, 1.5);
  EXPECT_FALSE(r.limiteAtteinte);

  Diagramme nan({{0, 1}, {1, 2}}, {0.5, std::nan(""), 0.5}, kPlentyOfBytes);
  EXPECT_TRUE(std::isnan(nan.Calculer(1e-3, kPlentyOfWork).minorant));
}

}  // namespace diagramme_test
