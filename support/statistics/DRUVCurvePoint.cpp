/*
 * Orders curve points by x through one three-way comparison of doubles. Typed member forms and
 * untyped static forms let containers search by a point or by a bare double. Construction and
 * destruction are both reported to the memory manager under one class name.
 */
#include "support/statistics/DRUVCurvePoint.h"

#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "DRUVCurvePoint";

// Three-way order of two abscissas; unordered values (NaN) compare equal,
// which is why curves refuse a NaN x.
int CompareDoubles(double a, double b) {
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}
}  // namespace

DRUVCurvePoint::DRUVCurvePoint(double x, double y) : x_(x), y_(y) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVCurvePoint::~DRUVCurvePoint() { DRUVMemoryManager::TraceDelete(this, kClassName); }

// The cast back to the point type comes before delete, so the destructor runs and reports the
// deletion.
void DRUVCurvePoint::Delete(void* point) { delete static_cast<DRUVCurvePoint*>(point); }

int DRUVCurvePoint::CompareX(double x) const { return CompareDoubles(x_, x); }

int DRUVCurvePoint::CompareXs(const DRUVCurvePoint* other) const {
  return CompareDoubles(x_, other->x_);
}

int DRUVCurvePoint::CompareX(void* point, void* x) {
  // The key is a pointer to a double and is dereferenced here: a point at x 2 against a key of 5
  // gives -1.
  return static_cast<DRUVCurvePoint*>(point)->CompareX(*static_cast<double*>(x));
}

int DRUVCurvePoint::CompareXs(void* a, void* b) {
  return static_cast<DRUVCurvePoint*>(a)->CompareXs(static_cast<DRUVCurvePoint*>(b));
}

// The new point goes through the constructor, so it is traced like any other.
DRUVCurvePoint* DRUVCurvePoint::Copy() const { return new DRUVCurvePoint(x_, y_); }
