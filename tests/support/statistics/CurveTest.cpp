// Curves: one point per x kept in increasing x, the trapezoidal integral,
// the length of x spent between two levels (including its robustness on
// extreme and undefined values), and the memory accounting of curves and
// their points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/core_test_support.h"
#include "support/statistics/DRUVCurve.h"
#include "support/statistics/DRUVCurvePoint.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

// NaN serves both as a y value and as a band bound in the sojourn cases below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The fixture deletes every curve it built before the base class's TearDown runs, so the base's
// checks see those curves already gone.
class CurveTest : public BalancedTest {
 protected:
  // A curve owned by the fixture, filled in the given order.
  DRUVCurve* Curve(const Points& points) {
    auto* curve = new DRUVCurve();
    // Points are added in the order given, so a repeated x replaces the earlier y.
    for (auto [x, y] : points) curve->NewPoint(x, y);
    curves_.push_back(curve);
    return curve;
  }
  // The points in cursor order.
  static Points Walk(DRUVCurve* curve) {
    Points walked;
    // The cursor is made fresh for each walk and deleted below; the walk owns it.
    DRUVAVLTreeCursor* cursor = curve->NewCursorOnPoints();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
      // GetItem returns an untyped item, which is cast back to the curve's point type.
      auto* p = static_cast<DRUVCurvePoint*>(cursor->GetItem());
      walked.emplace_back(p->GetX(), p->GetY());
    }
    delete cursor;
    return walked;
  }
  void TearDown() override {
    for (DRUVCurve* curve : curves_) delete curve;
    BalancedTest::TearDown();
  }

 private:
  std::vector<DRUVCurve*> curves_;
};

// Comparisons are signed as this point against the argument: with x = 2 against 3 the result is
// -1, and against 1 it is 1.
TEST(DRUVCurvePoint, ComparesByXAloneAndCopiesIntoAnIndependentPoint) {
  DRUVCurvePoint point(2, 9);
  DRUVCurvePoint smaller(1, 100), equal(2, -5), greater(3, 0);
  struct Case {
    double x;
    int expected;  // point (x = 2) against x
  };
  for (Case c : {Case{3, -1}, Case{1, 1}, Case{2, 0}}) {
    double key = c.x;
    EXPECT_EQ(point.CompareX(c.x), c.expected) << c.x;
    // The static form takes the key through a pointer to a double.
    EXPECT_EQ(DRUVCurvePoint::CompareX(&point, &key), c.expected) << c.x;
  }
  EXPECT_EQ(point.CompareXs(&greater), -1);
  EXPECT_EQ(point.CompareXs(&smaller), 1);
  EXPECT_EQ(point.CompareXs(&equal), 0);  // y plays no part
  EXPECT_EQ(DRUVCurvePoint::CompareXs(&point, &greater), -1);
  EXPECT_EQ(DRUVCurvePoint::CompareXs(&greater, &point), 1);

  long balance = DRUVMemoryManager::GetAllocationBalance();
  // Copy allocates exactly one counted object. The setters below then show that the copy keeps the
  // old x and y.
  DRUVCurvePoint* copy = point.Copy();
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance + 1);
  point.SetX(4);
  point.SetY(8);
  EXPECT_EQ(copy->GetX(), 2);
  EXPECT_EQ(copy->GetY(), 9);
  DRUVCurvePoint::Delete(copy);
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}

TEST_F(CurveTest, NewPointAtAnExistingXReplacesItsY) {
  DRUVCurve* curve = Curve({});
  DRUVCurvePoint* first = curve->NewPoint(1, 0.5);
  DRUVCurvePoint* again = curve->NewPoint(1, 0.7);
  // A second NewPoint at the same x returns the existing point object rather than a new one.
  EXPECT_EQ(again, first);
  EXPECT_EQ(curve->GetNumberOfPoints(), 1);
  EXPECT_EQ(Walk(curve), (Points{{1, 0.7}}));

  EXPECT_EQ(curve->LookForPointAtX(1), first);
  // Lookup matches x exactly: a difference of 1e-7 finds nothing.
  EXPECT_EQ(curve->LookForPointAtX(1.0000001), nullptr);
  // -0.0 and 0 compare equal, so the second call only replaces y and the curve still holds two
  // points.
  curve->NewPoint(-0.0, 3);  // -0 and 0 are the same x
  curve->NewPoint(0, 4);
  EXPECT_EQ(Walk(curve), (Points{{-0.0, 4}, {1, 0.7}}));
}

TEST_F(CurveTest, PointsStayInIncreasingXWhateverTheInsertionOrder) {
  // 0..n-1 inserted in a scrambled order (7919 is prime to n), on y = x.
  const int n = 20000;
  DRUVCurve* curve = Curve({});
  for (int i = 0; i < n; ++i) {
    // gcd(7919, 20000) is 1, so i * 7919 mod n visits each of 0..n-1 exactly once. For example, i
    // = 3 gives 23757 mod 20000 = 3757.
    double x = (static_cast<long>(i) * 7919) % n;
    curve->NewPoint(x, x);
  }
  ASSERT_EQ(curve->GetNumberOfPoints(), n);
  Points walked = Walk(curve);
  ASSERT_EQ(walked.size(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ASSERT_EQ(walked[i].first, i);
  EXPECT_EQ(curve->GetFirstPoint()->GetX(), 0);
  EXPECT_EQ(curve->GetLastPoint()->GetX(), n - 1);
  EXPECT_EQ(curve->GetFirstX(-1), 0);
  EXPECT_EQ(curve->GetLastX(-1), n - 1);
  EXPECT_EQ(curve->GetPoints()->GetNumberOfItems(), n);
  // On y = x from 0 to n-1 the trapezoids are exact, so the integral is (n-1)^2 / 2.
  EXPECT_DOUBLE_EQ(curve->GetIntegral(), 0.5 * (n - 1) * (n - 1));
  // On y = x the band 100.5 to 200.5 covers an x length of exactly 100.
  EXPECT_DOUBLE_EQ(curve->GetXSojournBetweenYValues(100.5, 200.5), 100);

  // Negative and fractional x go where they belong.
  curve->NewPoint(-2.5, 1);
  // 0.5 falls between 0 and 1, so after -2.5 and 0 it walks third, at index 2.
  curve->NewPoint(0.5, 1);
  walked = Walk(curve);
  EXPECT_EQ(walked[0].first, -2.5);
  EXPECT_EQ(walked[2].first, 0.5);
}

TEST_F(CurveTest, CurvesOfFewerThanTwoPointsHaveNoExtent) {
  DRUVCurve* empty = Curve({});
  // With no points, GetFirstX and GetLastX return the default the caller passes in.
  EXPECT_EQ(empty->GetFirstX(7), 7);
  EXPECT_EQ(empty->GetLastX(-7), -7);
  EXPECT_EQ(empty->GetFirstPoint(), nullptr);
  EXPECT_EQ(empty->GetLastPoint(), nullptr);
  EXPECT_EQ(empty->LookForPointAtX(0), nullptr);
  EXPECT_EQ(empty->GetIntegral(), 0);
  EXPECT_EQ(empty->GetXSojournBetweenYValues(-1e300, 1e300), 0);
  EXPECT_TRUE(Walk(empty).empty());

  DRUVCurvePoint* only = empty->NewPoint(3, 2);
  EXPECT_EQ(empty->GetFirstPoint(), only);
  EXPECT_EQ(empty->GetLastPoint(), only);
  EXPECT_EQ(empty->GetFirstX(7), 3);
  EXPECT_EQ(empty->GetLastX(7), 3);
  // A single point makes no segment, so both the integral and every sojourn are 0.
  EXPECT_EQ(empty->GetIntegral(), 0);
  EXPECT_EQ(empty->GetXSojournBetweenYValues(0, 10), 0);
}

TEST_F(CurveTest, IntegralIsTheTrapezoidalSumOverTheSegments) {
  // One trapezoid: (0 + 1) * 10 / 2 = 5.
  EXPECT_DOUBLE_EQ(Curve({{0, 0}, {10, 1}})->GetIntegral(), 5);
  // (1 + 3) * 2 / 2 + (3 + 0) * 3 / 2 + (0 - 2) * 1 / 2, given out of order.
  EXPECT_DOUBLE_EQ(Curve({{5, 0}, {0, 1}, {6, -2}, {2, 3}})->GetIntegral(), 4 + 4.5 - 1);
}

// Sojourns on hand-worked curves: each row is a curve, a band and the
// length of x the curve spends in it.
struct SojournCase {
  const char* what;
  Points points;
  // The band runs from low to high on y; expected is the x length the curve spends in it.
  double low, high, expected;
};

// Worked rows: on y = x / 10 the band 0.2 to 0.4 holds x from 2 to 4, a length of 2. A band that
// only touches an end, or has low above high, gives 0. A flat segment lying on either bound counts
// its full length. In the uneven row the sojourns are 0.25 (slope 4), 0.5 (slope -2) and 2 (slope
// 0.5, x from 5 to 7). Segments next to a NaN y add nothing, so only the flat stretch from 2 to 4
// counts.
const SojournCase kSojourns[] = {
    {"rising, band inside", {{0, 0}, {10, 1}}, 0.2, 0.4, 2},
    {"rising, band covers it", {{0, 0}, {10, 1}}, 0, 1, 10},
    {"rising, band above", {{0, 0}, {10, 1}}, 2, 3, 0},
    {"rising, band below", {{0, 0}, {10, 1}}, -3, -2, 0},
    {"rising, start inside", {{0, 0}, {10, 1}}, -1, 0.25, 2.5},
    {"rising, end inside", {{0, 0}, {10, 1}}, 0.75, 5, 2.5},
    {"rising, touches the top end", {{0, 0}, {10, 1}}, 1, 2, 0},
    {"rising, empty band", {{0, 0}, {10, 1}}, 0.4, 0.2, 0},
    {"falling, band inside", {{0, 1}, {10, 0}}, 0.2, 0.4, 2},
    {"falling, start inside", {{0, 1}, {10, 0}}, 0.5, 5, 5},
    {"falling, end inside", {{0, 1}, {10, 0}}, -5, 0.1, 1},
    {"flat on the low bound", {{0, 0.5}, {10, 0.5}}, 0.5, 1, 10},
    {"flat on the high bound", {{0, 0.5}, {10, 0.5}}, 0, 0.5, 10},
    {"flat outside", {{0, 0.5}, {10, 0.5}}, 0.6, 1, 0},
    {"valley", {{0, 1}, {5, 0}, {10, 1}}, 0, 0.5, 5},
    {"valley, upper half", {{0, 1}, {5, 0}, {10, 1}}, 0.5, 1, 5},
    {"uneven segments", {{0, 0}, {1, 4}, {3, 0}, {7, 2}}, 1, 2, 0.25 + 0.5 + 2},
    {"NaN y counts nothing next to it", {{0, 0}, {1, kNaN}, {2, 0}, {4, 0}}, 0, 1, 2},
    {"NaN bound", {{0, 0}, {10, 1}, {20, 1}}, kNaN, 1, 0},
};

TEST_F(CurveTest, SojournIsTheLengthOfXSpentBetweenTheLevels) {
  for (const SojournCase& c : kSojourns) {
    // Each row gets a fresh curve owned by the fixture, filled in its listed order.
    EXPECT_DOUBLE_EQ(Curve(c.points)->GetXSojournBetweenYValues(c.low, c.high), c.expected) << c.what;
  }
}

TEST(DRUVCurveSegment, SojournStaysFiniteAndWithinTheSegmentOnExtremeValues) {
  const double max = DBL_MAX;
  const double tiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    const char* what;
    double x0, y0, x1, y1, low, high, expected;
  };
  // Here y1 - y0 can be 2 * DBL_MAX, which overflows. Yet going from -max to max, the band 0 to
  // max is still exactly the upper half, 0.5.
  const Case cases[] = {
      {"y range overflows, upper half", 0, -max, 1, max, 0, max, 0.5},
      {"y range overflows, whole band", 0, -max, 1, max, -max, max, 1},
      {"y range overflows, quarter", 0, -max, 1, max, max / 2, max, 0.25},
      {"band and y range both overflow", 0, max, 1, -max, -max, max / 2, 0.75},
      {"tiny slope", 0, 0, 1, 1e-300, 0.5e-300, 2e-300, 0.5},
      {"subnormal slope", 0, 0, 1, tiny, 0, tiny, 1},
      {"steep and short", 0, -1e300, 1e-300, 1e300, 0, 1e301, 0.5e-300},
      {"flat at the largest value", 0, max, 4, max, max, max, 4},
  };
  for (const Case& c : cases) {
    double s = DRUVCurve::GetSegmentXSojournBetweenYValues(c.x0, c.y0, c.x1, c.y1, c.low, c.high);
    // Finiteness is checked before the value, so an overflow to infinity or NaN shows up as its
    // own failure.
    EXPECT_TRUE(std::isfinite(s)) << c.what;
    EXPECT_DOUBLE_EQ(s, c.expected) << c.what;
  }
}

TEST(DRUVCurveSegment, AdjacentBandsShareOutTheSegment) {
  // On random segments of wide-ranging magnitudes, the sojourns in two
  // adjacent bands add up to the sojourn in their union, and a band holding
  // both ends takes the whole length: this holds only if every crossing is
  // placed right.
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-300, 300);
  // exponent / 10 is integer division, so magnitudes range from 10^-30 to 10^30, in whole powers
  // of ten.
  auto draw = [&] { return unit(random) * std::pow(10.0, exponent(random) / 10); };
  for (int i = 0; i < 20000; ++i) {
    double x0 = draw(), y0 = draw(), y1 = draw();
    // x1 is never below x0, so the segment length is never negative.
    double x1 = x0 + std::fabs(draw());
    double levels[3] = {draw(), draw(), draw()};
    // Sorting makes lower and upper adjacent bands that share levels[1], and both lie inside the
    // band from levels[0] to levels[2].
    std::sort(levels, levels + 3);
    double length = x1 - x0;
    double lower = DRUVCurve::GetSegmentXSojournBetweenYValues(x0, y0, x1, y1, levels[0], levels[1]);
    double upper = DRUVCurve::GetSegmentXSojournBetweenYValues(x0, y0, x1, y1, levels[1], levels[2]);
    double both = DRUVCurve::GetSegmentXSojournBetweenYValues(x0, y0, x1, y1, levels[0], levels[2]);
    for (double s : {lower, upper, both}) {
      ASSERT_TRUE(std::isfinite(s));
      ASSERT_GE(s, 0);
      ASSERT_LE(s, length);
    }
    // A flat segment lying exactly on levels[1] counts fully in both closed bands, as the flat
    // rows above show. The additivity check is therefore skipped when y0 equals y1.
    if (y0 != y1) {
      ASSERT_NEAR(lower + upper, both, 1e-9 * length) << i;
    }
    // Both levels lie strictly outside the segment's y range, at least 1 beyond it, so the whole
    // length must come back exactly.
    double below = std::fmin(y0, y1) - std::fabs(y0) - 1, above = std::fmax(y0, y1) + std::fabs(y1) + 1;
    ASSERT_EQ(DRUVCurve::GetSegmentXSojournBetweenYValues(x0, y0, x1, y1, below, above), length);
  }
}

TEST(DRUVCurve, DeletingACurveReleasesItsPointsUnderTheirClassNames) {
  // The trace file is read back from this directory's path.
  InTempDirectory directory;
  long balance = DRUVMemoryManager::GetAllocationBalance();
  // The trace flag is saved here and restored after the delete, so other tests keep their setting.
  bool trace = DRUVMemoryManager::GetTraceAllocations();
  DRUVMemoryManager::SetTraceAllocations(true);
  auto* curve = new DRUVCurve();
  curve->NewPoint(2, 1);
  curve->NewPoint(1, 1);
  // This repeats x = 2, so it only replaces a y and the curve keeps two points.
  curve->NewPoint(2, 3);
  long alive = DRUVMemoryManager::GetAllocationBalance();
  DRUVCurve::Delete(curve);
  DRUVMemoryManager::SetTraceAllocations(trace);
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
  EXPECT_GT(alive, balance + 3);  // the curve and its two points at least

  std::string log = ReadFile(directory.Path() / DRUVMemoryManager::TRACE_FILE_NAME);
  // The count restarts the search one character past each hit, so every occurrence is counted.
  auto count = [&](const std::string& text) {
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  // Every allocation traced as New is matched by a traced Delete.
  EXPECT_EQ(count("::New "), count("::Delete "));
  EXPECT_EQ(count("/DRUVCurve ["), 2) << log;  // created once, deleted once
  // Four entries: each of the two points is created once and deleted once; the repeated x made no
  // third point.
  EXPECT_EQ(count("/DRUVCurvePoint ["), 4) << log;
}

}  // namespace
