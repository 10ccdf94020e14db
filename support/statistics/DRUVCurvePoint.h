#pragma once
// One sample (x, y) of a DRUVCurve.
//
// Points are ordered by x alone: CompareX and CompareXs give -1 when this
// point's x is the smaller, 1 when it is the greater, 0 when both are equal.
// The static forms take untyped pointers for the containers: (point, key)
// with the key a double* for CompareX, (point, point) for CompareXs.
//
// Counted as "DRUVCurvePoint".

class DRUVCurvePoint {
 public:
  DRUVCurvePoint(double x, double y);
  ~DRUVCurvePoint();
  DRUVCurvePoint(const DRUVCurvePoint&) = delete;
  DRUVCurvePoint& operator=(const DRUVCurvePoint&) = delete;
  // Deleter for containers.
  static void Delete(void* point);

  double GetX() const { return x_; }
  // Changing the x of a point held by a curve breaks the curve's order.
  void SetX(double x) { x_ = x; }
  double GetY() const { return y_; }
  void SetY(double y) { y_ = y; }

  int CompareX(double x) const;
  int CompareXs(const DRUVCurvePoint* other) const;
  static int CompareX(void* point, void* x);
  static int CompareXs(void* a, void* b);

  // A new point with the same x and y, owned by the caller.
  DRUVCurvePoint* Copy() const;

 private:
  double x_ = 0;
  double y_ = 0;
};
