#pragma once
// The top event's failure behaviour over time: points (date, Q, UFI) kept in
// increasing date, at most one point per date. Between consecutive points
// each quantity is read as a straight segment.
//
// The curve owns its points (VORNFailureIntensityPoint) and deletes them
// with itself. Points are held in a DRUVAVLTree ordered by
// VORNFailureIntensityPoint::CompareDates: adding or finding a point costs
// O(log n), the integral and the sojourn one walk over the points in order.
// Segments of (date, UFI) are integrated and measured with the same rules as
// a DRUVCurve (DRUVCurve::GetSegmentIntegral and
// DRUVCurve::GetSegmentXSojournBetweenYValues).
//
// Counted as "VORNFailureIntensityCurve".

class DRUVAVLTree;
class DRUVAVLTreeCursor;
class VORNFailureIntensityPoint;

class VORNFailureIntensityCurve {
 public:
  // Empty.
  VORNFailureIntensityCurve();
  // Deletes every point.
  ~VORNFailureIntensityCurve();
  VORNFailureIntensityCurve(const VORNFailureIntensityCurve&) = delete;
  VORNFailureIntensityCurve& operator=(const VORNFailureIntensityCurve&) = delete;
  // Deleter for containers.
  static void Delete(void* curve);

  // The point at exactly this date gets Q and UFI; without one a new point
  // is inserted. Returns the point, which stays owned by the curve. The date
  // must not be NaN.
  VORNFailureIntensityPoint* NewPoint(double date, double q, double ufi);
  // The point at exactly this date, or null.
  VORNFailureIntensityPoint* LookForPointAtDate(double date) const;

  int GetNumberOfPoints() const;
  // The points in increasing date; the tree and its points belong to the
  // curve.
  DRUVAVLTree* GetPoints() const { return points_; }
  // A cursor in increasing date, owned by the caller; it must not outlive
  // the curve.
  DRUVAVLTreeCursor* NewCursorOnPoints() const;
  // Null when the curve is empty.
  VORNFailureIntensityPoint* GetFirstPoint() const;
  VORNFailureIntensityPoint* GetLastPoint() const;
  // The date of the first (last) point, or the given default when empty.
  double GetFirstDate(double defaultDate) const;
  double GetLastDate(double defaultDate) const;

  // Trapezoidal integral of the UFI from the first to the last date; 0 with
  // fewer than two points.
  double GetUFIIntegral() const;
  // Total length of dates over which the interpolated UFI lies in
  // [low, high], both bounds included; 0 with fewer than two points. A
  // segment with a NaN UFI counts nothing.
  double GetSojournBetweenUFIValues(double low, double high) const;

 private:
  DRUVAVLTree* points_ = nullptr;  // owned, with its points
};
