// The printer's tables of curves over time: unavailability, failure
// intensity and the safety-integrity bands, on curves made by hand. Expected
// texts are worked out from the trapezoidal rule and written with six
// significant digits.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/printer/printer_test_support.h"
#include "engine/quantification/VORNFailureIntensityCurve.h"
#include "support/statistics/DRUVCurve.h"

namespace {

const char* const kSILHeader = "SIL\tlower-bound\tupper-bound\tsojourn-time\tratio\n";

class CurveTablesTest : public PrinterTest {
 protected:
  void SetFlags(std::initializer_list<std::pair<VORNPrinter::Flag, bool>> flags) {
    for (const auto& [flag, value] : flags) printer->SetFlag(flag, value);
  }
  void AllCurveFlags(bool value) {
    SetFlags({{VORNPrinter::UNAVAILABILITY, value},
              {VORNPrinter::AVERAGE_UNAVAILABILITY, value},
              {VORNPrinter::CONDITIONAL_FAILURE_INTENSITY, value},
              {VORNPrinter::AVERAGE_CONDITIONAL_FAILURE_INTENSITY, value},
              {VORNPrinter::UNRELIABILITY, value},
              {VORNPrinter::PROBABILITY_OF_FAILURE_PER_HOUR, value}});
  }
};

// ---- Unavailability -------------------------------------------------------------------

// The average runs over the time elapsed since the first date (2 here, not
// 0), through every segment: (0.002 + 0.004) * 4 / 2 = 0.012 over 4, then
// 0.012 + (0.004 + 0) * 2 / 2 = 0.016 over 6.
TEST_F(CurveTablesTest, UnavailabilityColumnsFollowTheFlags) {
  DRUVCurve curve;
  curve.NewPoint(8, 0);
  curve.NewPoint(2, 0.002);
  curve.NewPoint(6, 0.004);
  struct Case {
    bool unavailability;
    bool average;
    const char* text;
  };
  const Case cases[] = {
      {true, true,
       "date\tPr/PFD\tPFDavg\n2\t0.002\t0.002\n6\t0.004\t0.003\n8\t0\t0.00266667\n"},
      {true, false, "date\tPr/PFD\n2\t0.002\n6\t0.004\n8\t0\n"},
      {false, true, "date\tPFDavg\n2\t0.002\n6\t0.003\n8\t0.00266667\n"},
      {false, false, "date\n2\n6\n8\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetFlags({{VORNPrinter::UNAVAILABILITY, c.unavailability},
              {VORNPrinter::AVERAGE_UNAVAILABILITY, c.average}});
    printer->PrintUnavailability(&curve, stream);
    EXPECT_EQ(Written(), c.text);
  }
}

// 0.001 lies just below the computed bound between bands 1 and 2
// (0.1 * 0.1 * 0.1 is the double above 0.001), so it belongs to band 2 alone.
TEST_F(CurveTablesTest, ConstantUnavailabilityStaysInOneBand) {
  DRUVCurve curve;
  for (double date : {0.0, 10.0, 25.0}) curve.NewPoint(date, 0.001);
  AllCurveFlags(true);
  printer->PrintUnavailability(&curve, stream);
  EXPECT_EQ(Written(),
            "date\tPr/PFD\tPFDavg\n"
            "0\t0.001\t0.001\n"
            "10\t0.001\t0.001\n"
            "25\t0.001\t0.001\n");
  printer->PrintSafetyIntegrityLevelLowDemandMode(&curve, stream);
  EXPECT_EQ(Written(), std::string(kSILHeader) +
                           "0\t0.01\t1\t0\t0\n"
                           "1\t0.001\t0.01\t0\t0\n"
                           "2\t0.0001\t0.001\t25\t1\n"
                           "3\t1e-05\t0.0001\t0\t0\n"
                           "4\t1e-06\t1e-05\t0\t0\n"
                           "average\t0.001\n");
}

// A quantity exactly on the shared bound counts in both bands, and the
// ratios share the doubled total.
TEST_F(CurveTablesTest, AQuantityOnASharedBoundCountsInBothBands) {
  const double bound = 0.1 * 0.1 * 0.1;  // between bands 1 and 2
  DRUVCurve curve;
  curve.NewPoint(0, bound);
  curve.NewPoint(4, bound);
  printer->PrintSafetyIntegrityLevelLowDemandMode(&curve, stream);
  EXPECT_EQ(Written(), std::string(kSILHeader) +
                           "0\t0.01\t1\t0\t0\n"
                           "1\t0.001\t0.01\t4\t0.5\n"
                           "2\t0.0001\t0.001\t4\t0.5\n"
                           "3\t1e-05\t0.0001\t0\t0\n"
                           "4\t1e-06\t1e-05\t0\t0\n"
                           "average\t0.001\n");
}

// Flat at 0.05 for 10, then down to 0.005 over 10: the descent leaves band
// 0 at 0.01, after (0.05 - 0.01) / 0.045 of its length (8.88889), and
// spends the remaining 1.11111 in band 1. Integral 0.5 + 0.275 over 20.
TEST_F(CurveTablesTest, LowDemandSharesTheTimeAmongTheBands) {
  DRUVCurve curve;
  curve.NewPoint(0, 0.05);
  curve.NewPoint(10, 0.05);
  curve.NewPoint(20, 0.005);
  printer->PrintSafetyIntegrityLevelLowDemandMode(&curve, stream);
  EXPECT_EQ(Written(), std::string(kSILHeader) +
                           "0\t0.01\t1\t18.8889\t0.944444\n"
                           "1\t0.001\t0.01\t1.11111\t0.0555556\n"
                           "2\t0.0001\t0.001\t0\t0\n"
                           "3\t1e-05\t0.0001\t0\t0\n"
                           "4\t1e-06\t1e-05\t0\t0\n"
                           "average\t0.03875\n");
}

// ---- Failure intensity ---------------------------------------------------------------

// One component of constant rate 1e-3 sampled at 0 and 1000: Q = 1 - e^-λt
// and UFI = λ e^-λt, so its conditional intensity is λ at both dates and the
// unreliability at 1000 is 1 - e^-1 = 0.632121 (the first point counts with
// its own intensity, not 0). PFH is the UFI, 1e-3 e^-1 = 0.000367879.
TEST_F(CurveTablesTest, UnreliabilityOfOneExponentialComponent) {
  const double rate = 1e-3;
  VORNFailureIntensityCurve curve;
  for (double date : {0.0, 1000.0}) {
    curve.NewPoint(date, 1 - std::exp(-rate * date), rate * std::exp(-rate * date));
  }
  AllCurveFlags(true);
  printer->PrintFailureIntensity(&curve, stream);
  EXPECT_EQ(Written(),
            "date\tCFI\tCFIavg\tF\tPFH\n"
            "0\t0.001\t0.001\t0\t0.001\n"
            "1000\t0.001\t0.001\t0.632121\t0.000367879\n");
}

// CFI = UFI / (1 - Q): 0.002, 0.004, 0.004. Running integral 0.03 at 10
// and 0.07 at 20: averages 0.003 and 0.0035, unreliabilities 1 - e^-0.03
// and 1 - e^-0.07.
TEST_F(CurveTablesTest, FailureIntensityColumnsFollowTheFlags) {
  VORNFailureIntensityCurve curve;
  curve.NewPoint(0, 0, 0.002);
  curve.NewPoint(10, 0.5, 0.002);
  curve.NewPoint(20, 0.75, 0.001);
  struct Case {
    bool cfi, average, unreliability, pfh;
    const char* text;
  };
  const Case cases[] = {
      {true, true, true, true,
       "date\tCFI\tCFIavg\tF\tPFH\n"
       "0\t0.002\t0.002\t0\t0.002\n"
       "10\t0.004\t0.003\t0.0295545\t0.002\n"
       "20\t0.004\t0.0035\t0.0676062\t0.001\n"},
      {false, true, false, true,
       "date\tCFIavg\tPFH\n0\t0.002\t0.002\n10\t0.003\t0.002\n20\t0.0035\t0.001\n"},
      {true, false, true, false,
       "date\tCFI\tF\n0\t0.002\t0\n10\t0.004\t0.0295545\n20\t0.004\t0.0676062\n"},
      {false, false, false, false, "date\n0\n10\n20\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetFlags({{VORNPrinter::CONDITIONAL_FAILURE_INTENSITY, c.cfi},
              {VORNPrinter::AVERAGE_CONDITIONAL_FAILURE_INTENSITY, c.average},
              {VORNPrinter::UNRELIABILITY, c.unreliability},
              {VORNPrinter::PROBABILITY_OF_FAILURE_PER_HOUR, c.pfh}});
    printer->PrintFailureIntensity(&curve, stream);
    EXPECT_EQ(Written(), c.text);
  }
}

// An integral of 1e-12 has an unreliability of 1e-12 to all six digits;
// subtracting e^-I from 1 would leave 9.99978e-13.
TEST_F(CurveTablesTest, SmallUnreliabilityKeepsItsDigits) {
  VORNFailureIntensityCurve curve;
  curve.NewPoint(0, 0, 1e-12);
  curve.NewPoint(1, 0, 1e-12);
  SetFlags({{VORNPrinter::CONDITIONAL_FAILURE_INTENSITY, false},
            {VORNPrinter::AVERAGE_CONDITIONAL_FAILURE_INTENSITY, false},
            {VORNPrinter::UNRELIABILITY, true},
            {VORNPrinter::PROBABILITY_OF_FAILURE_PER_HOUR, false}});
  printer->PrintFailureIntensity(&curve, stream);
  EXPECT_EQ(Written(), "date\tF\n0\t0\n1\t1e-12\n");
}

// The UFI stays at 2e-6 for 10, then falls to 5e-7 over 10, crossing 1e-6
// after two thirds of the way: 16.6667 in band 0, 3.33333 in band 1.
// Integral 2e-5 + 1.25e-5 over 20.
TEST_F(CurveTablesTest, HighDemandBandsOverTheUnconditionalIntensity) {
  VORNFailureIntensityCurve curve;
  curve.NewPoint(0, 0.1, 2e-6);
  curve.NewPoint(10, 0.2, 2e-6);
  curve.NewPoint(20, 0.3, 5e-7);
  printer->PrintSafetyIntegrityLevelHighDemandMode(&curve, stream);
  EXPECT_EQ(Written(), std::string(kSILHeader) +
                           "0\t1e-06\t1\t16.6667\t0.833333\n"
                           "1\t1e-07\t1e-06\t3.33333\t0.166667\n"
                           "2\t1e-08\t1e-07\t0\t0\n"
                           "3\t1e-09\t1e-08\t0\t0\n"
                           "4\t1e-10\t1e-09\t0\t0\n"
                           "average\t1.625e-06\n");
}

// ---- Degenerate curves ------------------------------------------------------------------

// A curve of one point has no time to average over or to share out: no
// table over time, and safety-integrity tables of zero ratios whose average
// is the point's own quantity.
TEST_F(CurveTablesTest, OnePointCurves) {
  AllCurveFlags(true);
  DRUVCurve probability;
  probability.NewPoint(5, 0.002);
  printer->PrintUnavailability(&probability, stream);
  EXPECT_EQ(Written(), "");
  printer->PrintSafetyIntegrityLevelLowDemandMode(&probability, stream);
  EXPECT_EQ(Written(), std::string(kSILHeader) +
                           "0\t0.01\t1\t0\t0\n"
                           "1\t0.001\t0.01\t0\t0\n"
                           "2\t0.0001\t0.001\t0\t0\n"
                           "3\t1e-05\t0.0001\t0\t0\n"
                           "4\t1e-06\t1e-05\t0\t0\n"
                           "average\t0.002\n");

  VORNFailureIntensityCurve intensity;
  intensity.NewPoint(0, 0.5, 3e-7);
  printer->PrintFailureIntensity(&intensity, stream);
  EXPECT_EQ(Written(), "");
  printer->PrintSafetyIntegrityLevelHighDemandMode(&intensity, stream);
  EXPECT_EQ(Written(), std::string(kSILHeader) +
                           "0\t1e-06\t1\t0\t0\n"
                           "1\t1e-07\t1e-06\t0\t0\n"
                           "2\t1e-08\t1e-07\t0\t0\n"
                           "3\t1e-09\t1e-08\t0\t0\n"
                           "4\t1e-10\t1e-09\t0\t0\n"
                           "average\t3e-07\n");
}

TEST_F(CurveTablesTest, EmptyCurvesAverageZero) {
  AllCurveFlags(true);
  DRUVCurve probability;
  printer->PrintUnavailability(&probability, stream);
  EXPECT_EQ(Written(), "");
  printer->PrintSafetyIntegrityLevelLowDemandMode(&probability, stream);
  std::string low = Written();
  EXPECT_NE(low.find("\n4\t1e-06\t1e-05\t0\t0\naverage\t0\n"), std::string::npos) << low;

  VORNFailureIntensityCurve intensity;
  printer->PrintFailureIntensity(&intensity, stream);
  EXPECT_EQ(Written(), "");
  printer->PrintSafetyIntegrityLevelHighDemandMode(&intensity, stream);
  std::string high = Written();
  EXPECT_NE(high.find("\n4\t1e-10\t1e-09\t0\t0\naverage\t0\n"), std::string::npos) << high;
}

// Whatever the curve, no table shows an undefined or infinite number: empty
// curves, single points, curves that stay at 0 (outside every band), and a
// top event failed for certain (Q = 1, where the conditional intensity is
// taken as 0).
TEST_F(CurveTablesTest, DegenerateCurvesPrintOnlyNumbers) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> points;  // date, Q, UFI
  };
  const Case cases[] = {
      {"empty", {}},
      {"one point at 0", {{0, 0, 0}}},
      {"all zero", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}},
      {"failed for certain", {{0, 1, 0.5}, {10, 1, 0.5}}},
  };
  AllCurveFlags(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DRUVCurve probability;
    VORNFailureIntensityCurve intensity;
    for (const std::vector<double>& p : c.points) {
      probability.NewPoint(p[0], p[1]);
      intensity.NewPoint(p[0], p[1], p[2]);
    }
    printer->PrintUnavailability(&probability, stream);
    printer->PrintSafetyIntegrityLevelLowDemandMode(&probability, stream);
    printer->PrintFailureIntensity(&intensity, stream);
    printer->PrintSafetyIntegrityLevelHighDemandMode(&intensity, stream);
    std::string text = Written();
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  }
}

}  // namespace
