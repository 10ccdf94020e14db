// Failure-intensity points and curves: the conditional failure intensity,
// one point per date kept in increasing date, the integral and the sojourn
// of the unconditional failure intensity, and the memory accounting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/quantification/VORNFailureIntensityCurve.h"
#include "engine/quantification/VORNFailureIntensityPoint.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/core_test_support.h"
#include "support/statistics/DRUVCurve.h"

namespace {

struct Sample {
  double date, q, ufi;
};

// The points in cursor order.
std::vector<double> Dates(VORNFailureIntensityCurve* curve) {
  std::vector<double> dates;
  // The curve creates the cursor and the caller must delete it, which happens once the loop ends.
  // Dates come out in the cursor's order, which the tests expect to be increasing date.
  DRUVAVLTreeCursor* cursor = curve->NewCursorOnPoints();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    // The cursor hands back untyped items, so each one is cast back to a point before its date is
    // read.
    dates.push_back(static_cast<VORNFailureIntensityPoint*>(cursor->GetItem())->GetDate());
  }
  delete cursor;
  return dates;
}

class FailureIntensityCurveTest : public BalancedTest {};

// The expected CFI is UFI / (1 - Q). For Q 0.5 and UFI 2 this gives 2 / 0.5 = 4. For Q 1 it gives
// 0 rather than a division by zero. For Q 0.9999 it still divides, to about 10000. A UFI of 0
// gives 0 whatever Q is.
TEST_F(FailureIntensityCurveTest, ConditionalIntensityDividesByTheProbabilityOfWorking) {
  struct Case {
    double q, ufi, cfi;
  };
  const Case cases[] = {
      {0, 3, 3},
      {0.5, 2, 4},
      {0.75, 1e-6, 4e-6},
      {1, 5, 0},               // certainly failed: no intensity of failing
      {0.9999, 1, 1 / (1 - 0.9999)},  // close to 1 still divides
      {0.2, 0, 0},
  };
  for (const Case& c : cases) {
    // The date 1 plays no part in the CFI; only Q and UFI do.
    VORNFailureIntensityPoint point(1, c.q, c.ufi);
    EXPECT_DOUBLE_EQ(point.GetCFI(), c.cfi) << "Q " << c.q << " UFI " << c.ufi;
  }
}

TEST_F(FailureIntensityCurveTest, PointsCompareByDateAloneAndCopyIndependently) {
  // CompareDate returns -1 when the point's date is earlier than the key, 1 when later and 0 when
  // equal. The static forms take the key through a pointer to a double, and CompareDates orders
  // two points the same way, looking only at dates and never at Q or UFI.
  VORNFailureIntensityPoint point(5, 0.1, 0.2);
  VORNFailureIntensityPoint earlier(4, 0.9, 9), same(5, 0.3, 3), later(6, 0, 0);
  double key = 7;
  EXPECT_EQ(point.CompareDate(7), -1);
  EXPECT_EQ(point.CompareDate(3), 1);
  EXPECT_EQ(point.CompareDate(5), 0);
  EXPECT_EQ(VORNFailureIntensityPoint::CompareDate(&point, &key), -1);
  EXPECT_EQ(point.CompareDates(&earlier), 1);
  EXPECT_EQ(point.CompareDates(&later), -1);
  EXPECT_EQ(point.CompareDates(&same), 0);
  EXPECT_EQ(VORNFailureIntensityPoint::CompareDates(&point, &later), -1);
  EXPECT_EQ(VORNFailureIntensityPoint::CompareDates(&later, &point), 1);

  // The copy must be an object of its own: changing the original afterwards leaves the copy at
  // date 5, Q 0.1 and UFI 0.2. It is released through the class's Delete.
  VORNFailureIntensityPoint* copy = point.Copy();
  point.SetDate(8);
  point.SetQ(0.5);
  point.SetUFI(0.6);
  EXPECT_EQ(copy->GetDate(), 5);
  EXPECT_EQ(copy->GetQ(), 0.1);
  EXPECT_EQ(copy->GetUFI(), 0.2);
  VORNFailureIntensityPoint::Delete(copy);
}

TEST_F(FailureIntensityCurveTest, OnePointPerDateInIncreasingDate) {
  VORNFailureIntensityCurve curve;
  // On an empty curve, the first and last date getters return the default that is passed in, and
  // the integral and sojourn are 0.
  EXPECT_EQ(curve.GetFirstDate(-1), -1);
  EXPECT_EQ(curve.GetLastDate(-2), -2);
  EXPECT_EQ(curve.GetFirstPoint(), nullptr);
  EXPECT_EQ(curve.GetUFIIntegral(), 0);
  EXPECT_EQ(curve.GetSojournBetweenUFIValues(0, 1), 0);

  // The dates are inserted out of order, with Q = 0.01 * date and UFI = date.
  for (double date : {10.0, 2.0, 7.5, 0.0, 4.0}) curve.NewPoint(date, 0.01 * date, date);
  VORNFailureIntensityPoint* at4 = curve.LookForPointAtDate(4);
  ASSERT_NE(at4, nullptr);
  // NewPoint at a date already present returns that same point with Q and UFI overwritten, so the
  // count stays at 5.
  EXPECT_EQ(curve.NewPoint(4, 0.5, 0.25), at4);  // replaces Q and UFI
  EXPECT_EQ(at4->GetQ(), 0.5);
  EXPECT_EQ(at4->GetUFI(), 0.25);
  // Lookup matches the date exactly; 4.5 lies between points and finds nothing.
  EXPECT_EQ(curve.LookForPointAtDate(4.5), nullptr);

  EXPECT_EQ(curve.GetNumberOfPoints(), 5);
  EXPECT_EQ(Dates(&curve), (std::vector<double>{0, 2, 4, 7.5, 10}));
  EXPECT_EQ(curve.GetFirstPoint()->GetDate(), 0);
  EXPECT_EQ(curve.GetLastPoint()->GetDate(), 10);
  EXPECT_EQ(curve.GetFirstDate(-1), 0);
  EXPECT_EQ(curve.GetLastDate(-1), 10);
  EXPECT_EQ(curve.GetPoints()->GetNumberOfItems(), 5);

  // A single point makes no segment, so both the integral and the sojourn are 0.
  VORNFailureIntensityCurve single;
  single.NewPoint(3, 0.5, 1);
  EXPECT_EQ(single.GetUFIIntegral(), 0);
  EXPECT_EQ(single.GetSojournBetweenUFIValues(0, 2), 0);
}

TEST_F(FailureIntensityCurveTest, IntegralAndSojournFollowTheUnconditionalIntensity) {
  // UFI rises from 0 to 2e-6 over [0, 4], stays there until 6 and falls back
  // to 0 at 10; Q grows all along, so reading Q instead would show.
  const Sample samples[] = {{10, 0.3, 0}, {0, 0, 0}, {6, 0.2, 2e-6}, {4, 0.1, 2e-6}};
  VORNFailureIntensityCurve curve;
  DRUVCurve sameUFI;
  for (const Sample& s : samples) {
    curve.NewPoint(s.date, s.q, s.ufi);
    sameUFI.NewPoint(s.date, s.ufi);
  }
  // 2e-6 * 4 / 2 + 2e-6 * 2 + 2e-6 * 4 / 2.
  EXPECT_DOUBLE_EQ(curve.GetUFIIntegral(), 12e-6);
  // The sojourn is the time during which UFI, interpolated linearly between points, lies within
  // [low, high]. On the rise, UFI gains 5e-7 per unit of date, so 1e-6 is reached at date 2 and
  // 1e-7 at date 0.2. The first band therefore spans [2, 8], which is 6.
  struct Band {
    double low, high, sojourn;
  };
  const Band bands[] = {
      {1e-6, 1, 6},        // [2, 8]
      {1e-7, 1e-6, 3.6},   // [0.2, 2] and [8, 9.8]
      {0, 1e-7, 0.4},      // [0, 0.2] and [9.8, 10]
      {2e-6, 2e-6, 2},     // the plateau alone
      {3e-6, 1, 0},
  };
  // The second check asks for exact equality with DRUVCurve, so any change to the rounding or the
  // segment rules of either must be made in both.
  for (const Band& b : bands) {
    EXPECT_NEAR(curve.GetSojournBetweenUFIValues(b.low, b.high), b.sojourn, 1e-12)
        << "[" << b.low << ", " << b.high << "]";
    // The same segment rules as a plain curve of (date, UFI).
    EXPECT_EQ(curve.GetSojournBetweenUFIValues(b.low, b.high),
              sameUFI.GetXSojournBetweenYValues(b.low, b.high));
  }
  EXPECT_EQ(curve.GetUFIIntegral(), sameUFI.GetIntegral());
}

// Allocations are traced to a file in a temporary directory. The trace setting is restored before
// the balance is compared.
TEST(VORNFailureIntensityCurve, DeletingACurveReleasesItsPointsUnderTheirClassNames) {
  InTempDirectory directory;
  long balance = DRUVMemoryManager::GetAllocationBalance();
  bool trace = DRUVMemoryManager::GetTraceAllocations();
  DRUVMemoryManager::SetTraceAllocations(true);
  auto* curve = new VORNFailureIntensityCurve();
  curve->NewPoint(1, 0.1, 1);
  curve->NewPoint(0, 0, 0);
  // This second point at date 1 replaces the first, so two points exist. Each is traced once at
  // creation and once at deletion, which gives 4 point lines and 2 curve lines.
  curve->NewPoint(1, 0.2, 2);
  VORNFailureIntensityCurve::Delete(curve);
  DRUVMemoryManager::SetTraceAllocations(trace);
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);

  std::string log = ReadFile(directory.Path() / DRUVMemoryManager::TRACE_FILE_NAME);
  // Each search restarts one character past the last match, so matches that overlap are each
  // counted.
  auto count = [&](const std::string& text) {
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("::New "), count("::Delete "));
  EXPECT_EQ(count("/VORNFailureIntensityCurve ["), 2) << log;  // created once, deleted once
  EXPECT_EQ(count("/VORNFailureIntensityPoint ["), 4) << log;
}

}  // namespace
