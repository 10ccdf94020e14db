#pragma once
// A quantity sampled along x: points (x, y) kept in increasing x, at most
// one point per x. Between two consecutive points the curve is the straight
// segment joining them; it is not defined before the first x or after the
// last one.
//
// The curve owns its points (DRUVCurvePoint) and deletes them with itself.
// Points are held in a DRUVAVLTree ordered by DRUVCurvePoint::CompareXs:
// adding or finding a point costs O(log n), the integral and the sojourn one
// walk over the points in order.
//
// The segment rules (GetSegmentIntegral, GetSegmentXSojournBetweenYValues)
// are offered as static functions so that every curve-like structure reads
// its segments the same way.
//
// Counted as "DRUVCurve".

class DRUVAVLTree;
class DRUVAVLTreeCursor;
class DRUVCurvePoint;

class DRUVCurve {
 public:
  // Empty.
  DRUVCurve();
  // Deletes every point.
  ~DRUVCurve();
  DRUVCurve(const DRUVCurve&) = delete;
  DRUVCurve& operator=(const DRUVCurve&) = delete;
  // Deleter for containers.
  static void Delete(void* curve);

  // The point at exactly this x gets y; without one a new point is inserted.
  // Returns the point, which stays owned by the curve. x must not be NaN.
  DRUVCurvePoint* NewPoint(double x, double y);
  // The point at exactly this x, or null.
  DRUVCurvePoint* LookForPointAtX(double x) const;

  int GetNumberOfPoints() const;
  // The points in increasing x; the tree and its points belong to the curve.
  DRUVAVLTree* GetPoints() const { return points_; }
  // A cursor in increasing x, owned by the caller; it must not outlive the
  // curve.
  DRUVAVLTreeCursor* NewCursorOnPoints() const;
  // Null when the curve is empty.
  DRUVCurvePoint* GetFirstPoint() const;
  DRUVCurvePoint* GetLastPoint() const;
  // The x of the first (last) point, or the given default when empty.
  double GetFirstX(double defaultX) const;
  double GetLastX(double defaultX) const;

  // Area under the piecewise-linear curve from its first to its last x:
  // the sum of GetSegmentIntegral over consecutive points; 0 with fewer
  // than two points.
  double GetIntegral() const;
  // Total length of x over which the piecewise-linear curve lies in
  // [low, high], both bounds included: the sum of
  // GetSegmentXSojournBetweenYValues over consecutive points; 0 with fewer
  // than two points.
  double GetXSojournBetweenYValues(double low, double high) const;

  // ---- Segment rules, for the straight segment (x0, y0) -> (x1, y1), x0 <= x1 ----

  // Trapezoidal rule: (y0 + y1) * (x1 - x0) * 0.5.
  static double GetSegmentIntegral(double x0, double y0, double x1, double y1);
  // Length of the part of [x0, x1] where the interpolated y lies in
  // [low, high]:
  //   - flat segment (y0 == y1): x1 - x0 when low <= y0 <= high, else 0;
  //   - both ends in the band: x1 - x0;
  //   - otherwise the length between the places where the segment enters and
  //     leaves the band, the crossing of a level being at
  //     x0 + (level - y0) * (x1 - x0) / (y1 - y0); 0 when the segment stays
  //     on one side of the band or only touches it.
  // Always within [0, x1 - x0] and never NaN or infinite for finite
  // arguments (as long as x1 - x0 is finite). A NaN y or a NaN bound counts
  // nothing, and so does an empty band (low > high).
  static double GetSegmentXSojournBetweenYValues(double x0, double y0, double x1, double y1,
                                                 double low, double high);

 private:
  DRUVAVLTree* points_ = nullptr;  // owned, with its points
};
