// The measures derived from the time curves, on curves of closed form:
// running averages of the unavailability and of the conditional failure
// intensity, unreliability, and the safety-integrity bands. The tables that
// write them, with their edge cases, are the printer's tests.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/quantification/VORNCurveMeasures.h"
#include "engine/quantification/VORNFailureIntensityCurve.h"
#include "support/core/core_test_support.h"
#include "support/statistics/DRUVCurve.h"

namespace {

using Measures = VORNCurveMeasures;

std::vector<Measures::UnavailabilityRow> UnavailabilityOf(const DRUVCurve& curve) {
  std::vector<Measures::UnavailabilityRow> rows;
  Measures::ComputeUnavailability(&curve, [&](const auto& row) { rows.push_back(row); });
  return rows;
}

std::vector<Measures::FailureIntensityRow> FailureIntensityOf(
    const VORNFailureIntensityCurve& curve) {
  std::vector<Measures::FailureIntensityRow> rows;
  Measures::ComputeFailureIntensity(&curve, [&](const auto& row) { rows.push_back(row); });
  return rows;
}

class CurveMeasuresTest : public BalancedTest {};

// Q(t) = a (t - 5) from the first date 5: the trapezoidal rule is exact on
// a straight line, so the PFDavg at t is a (t - 5) / 2, and Q itself at the
// first date. Then a sawtooth of a periodic test, Q rising from 0 to q
// over each interval of length tau: its average over whole cycles is q / 2.
TEST_F(CurveMeasuresTest, AverageUnavailabilityOfClosedFormCurves) {
  const double a = 2e-4;
  DRUVCurve line;
  for (double t : {5.0, 15.0, 35.0, 105.0}) line.NewPoint(t, a * (t - 5));
  std::vector<Measures::UnavailabilityRow> rows = UnavailabilityOf(line);
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.date);
    EXPECT_DOUBLE_EQ(row.unavailability, a * (row.date - 5));
    EXPECT_DOUBLE_EQ(row.averageUnavailability, a * (row.date - 5) / 2);
  }

  const double q = 0.004;
  const double tau = 100;
  DRUVCurve saw;
  saw.NewPoint(0, 0);
  for (int k = 1; k <= 3; ++k) {
    saw.NewPoint(k * tau, q);
    saw.NewPoint(k * tau + 1e-9, 0);  // the test renews the component at once
  }
  rows = UnavailabilityOf(saw);
  // At k tau (before the drop) the average over k cycles is q / 2.
  for (const auto& row : rows) {
    if (row.unavailability != q) continue;
    SCOPED_TRACE(row.date);
    EXPECT_NEAR(row.averageUnavailability, q / 2, 1e-12 * q);
  }
}

// One component of constant rate: Q = 1 - e^-λt and UFI = λ e^-λt, so its
// conditional failure intensity is λ everywhere, the running average λ and
// the unreliability 1 - e^-λt. Already down with probability Q0 at the
// first date, with the same conditional intensity afterwards, it has
// F(t) = 1 - (1 - Q0) e^-λt, Q0 itself at the first date.
TEST_F(CurveMeasuresTest, UnreliabilityOfAConstantRate) {
  const double rate = 2e-3;
  for (double q0 : {0.0, 0.25}) {
    SCOPED_TRACE(q0);
    VORNFailureIntensityCurve curve;
    for (double t : {0.0, 100.0, 250.0, 1000.0}) {
      double working = (1 - q0) * std::exp(-rate * t);
      curve.NewPoint(t, 1 - working, rate * working);
    }
    std::vector<Measures::FailureIntensityRow> rows = FailureIntensityOf(curve);
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& row : rows) {
      SCOPED_TRACE(row.date);
      double working = (1 - q0) * std::exp(-rate * row.date);
      EXPECT_NEAR(row.conditionalFailureIntensity, rate, 1e-15);
      EXPECT_NEAR(row.averageConditionalFailureIntensity, rate, 1e-15);
      EXPECT_NEAR(row.unreliability, 1 - working, 1e-15);
      EXPECT_DOUBLE_EQ(row.probabilityOfFailurePerHour, rate * working);
    }
  }
}

// Q(t) = t on [0, 1] spends upper - lower in each band [lower, upper]:
// 0.99, 0.009, 0.0009, 0.00009, 0.000009, in total 1 - 1e-6, and its mean
// is 1/2. The UFI rising from 0 to 1e-05 over 10 dates spends 1e6 times
// the width of each band below 1e-05 in it: 9, 0.9, 0.09, 0.009, 0.0009.
TEST_F(CurveMeasuresTest, SafetyIntegrityBandsOfARamp) {
  struct Expected {
    double lower, upper, sojourn;
  };
  const Expected lowDemand[] = {{0.01, 1, 0.99},
                                {0.001, 0.01, 0.009},
                                {1e-4, 0.001, 9e-4},
                                {1e-5, 1e-4, 9e-5},
                                {1e-6, 1e-5, 9e-6}};
  const Expected highDemand[] = {{1e-6, 1, 9},
                                 {1e-7, 1e-6, 0.9},
                                 {1e-8, 1e-7, 0.09},
                                 {1e-9, 1e-8, 0.009},
                                 {1e-10, 1e-9, 9e-4}};
  DRUVCurve q;
  q.NewPoint(0, 0);
  q.NewPoint(1, 1);
  VORNFailureIntensityCurve w;
  w.NewPoint(0, 0, 0);
  w.NewPoint(10, 0, 1e-5);
  struct Case {
    Measures::SafetyIntegrityLevels levels;
    const Expected* expected;
    double total;
    double average;
  } cases[] = {
      {Measures::ComputeLowDemandSafetyIntegrityLevels(&q), lowDemand, 1 - 1e-6, 0.5},
      {Measures::ComputeHighDemandSafetyIntegrityLevels(&w), highDemand, 9.9999, 5e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.average);
    for (int i = 0; i < Measures::NUMBER_OF_SAFETY_INTEGRITY_LEVELS; ++i) {
      SCOPED_TRACE(i);
      const Measures::SafetyIntegrityBand& band = c.levels.bands[i];
      const Expected& e = c.expected[i];
      EXPECT_NEAR(band.lowerBound, e.lower, 1e-14 * e.lower);
      EXPECT_NEAR(band.upperBound, e.upper, 1e-14 * e.upper);
      EXPECT_NEAR(band.sojourn, e.sojourn, 1e-12 * c.total);
      EXPECT_NEAR(band.ratio, e.sojourn / c.total, 1e-12);
    }
    EXPECT_DOUBLE_EQ(c.levels.average, c.average);
  }
}

}  // namespace
