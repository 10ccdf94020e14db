#include "support/statistics/DRUVCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVAVLTreeNode.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/statistics/DRUVCurvePoint.h"

namespace {
const char* const kClassName = "DRUVCurve";

DRUVCurvePoint* PointOf(DRUVAVLTreeNode* node) {
  return static_cast<DRUVCurvePoint*>(node->GetItem());
}

// (to - from) / (top - bottom) for bottom <= from < to <= top, bounded to
// [0, 1]. The differences of two finite doubles of opposite signs may
// overflow; halving each value first keeps them finite, at the cost of the
// last bit of subnormal values, so it is only done when needed.
double ShareOfSpan(double from, double to, double bottom, double top) {
  double part = to - from;
  double whole = top - bottom;
  if (std::isinf(whole)) {
    part = 0.5 * to - 0.5 * from;
    whole = 0.5 * top - 0.5 * bottom;
  }
  double share = part / whole;
  if (!(share > 0)) return 0;  // also an undefined share of infinite values
  return share < 1 ? share : 1;
}
}  // namespace

DRUVCurve::DRUVCurve() {
  DRUVMemoryManager::TraceNew(this, kClassName);
  points_ = new DRUVAVLTree(DRUVCurvePoint::CompareXs);
}

DRUVCurve::~DRUVCurve() {
  points_->DeleteItems(DRUVCurvePoint::Delete);
  delete points_;
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVCurve::Delete(void* curve) { delete static_cast<DRUVCurve*>(curve); }

DRUVCurvePoint* DRUVCurve::NewPoint(double x, double y) {
  // A NaN x compares equal to every point and would overwrite one of them.
  assert(!std::isnan(x));
  DRUVCurvePoint* point = LookForPointAtX(x);
  if (point != nullptr) {
    point->SetY(y);
    return point;
  }
  point = new DRUVCurvePoint(x, y);
  points_->InsertItem(point);
  return point;
}

DRUVCurvePoint* DRUVCurve::LookForPointAtX(double x) const {
  return static_cast<DRUVCurvePoint*>(points_->LookForItem(DRUVCurvePoint::CompareX, &x));
}

int DRUVCurve::GetNumberOfPoints() const { return points_->GetNumberOfItems(); }

DRUVAVLTreeCursor* DRUVCurve::NewCursorOnPoints() const { return points_->NewCursor(); }

DRUVCurvePoint* DRUVCurve::GetFirstPoint() const {
  return static_cast<DRUVCurvePoint*>(points_->GetFirstItem());
}

DRUVCurvePoint* DRUVCurve::GetLastPoint() const {
  return static_cast<DRUVCurvePoint*>(points_->GetLastItem());
}

double DRUVCurve::GetFirstX(double defaultX) const {
  DRUVCurvePoint* point = GetFirstPoint();
  return point != nullptr ? point->GetX() : defaultX;
}

double DRUVCurve::GetLastX(double defaultX) const {
  DRUVCurvePoint* point = GetLastPoint();
  return point != nullptr ? point->GetX() : defaultX;
}

// Both walks follow the tree's in-order links: each step is amortised
// constant time and needs no cursor object.
double DRUVCurve::GetIntegral() const {
  double integral = 0;
  DRUVAVLTreeNode* node = points_->GetFirstNode();
  if (node == nullptr) return integral;
  for (DRUVAVLTreeNode* next = node->GetNextNode(); next != nullptr;
       node = next, next = next->GetNextNode()) {
    DRUVCurvePoint* a = PointOf(node);
    DRUVCurvePoint* b = PointOf(next);
    integral += GetSegmentIntegral(a->GetX(), a->GetY(), b->GetX(), b->GetY());
  }
  return integral;
}

double DRUVCurve::GetXSojournBetweenYValues(double low, double high) const {
  double sojourn = 0;
  DRUVAVLTreeNode* node = points_->GetFirstNode();
  if (node == nullptr) return sojourn;
  for (DRUVAVLTreeNode* next = node->GetNextNode(); next != nullptr;
       node = next, next = next->GetNextNode()) {
    DRUVCurvePoint* a = PointOf(node);
    DRUVCurvePoint* b = PointOf(next);
    sojourn += GetSegmentXSojournBetweenYValues(a->GetX(), a->GetY(), b->GetX(), b->GetY(), low, high);
  }
  return sojourn;
}

double DRUVCurve::GetSegmentIntegral(double x0, double y0, double x1, double y1) {
  return (y0 + y1) * (x1 - x0) * 0.5;
}

double DRUVCurve::GetSegmentXSojournBetweenYValues(double x0, double y0, double x1, double y1,
                                                   double low, double high) {
  assert(!(x1 < x0));
  double length = x1 - x0;
  if (std::isnan(y0) || std::isnan(y1)) return 0;
  // A flat segment has no crossing to interpolate (the slope would divide by
  // zero): it is wholly in the band or wholly out of it.
  if (y0 == y1) return low <= y0 && y0 <= high ? length : 0;

  double bottom = std::min(y0, y1);
  double top = std::max(y0, y1);
  if (low <= bottom && top <= high) return length;
  // Along a straight segment x moves in proportion to y, so the part inside
  // the band is the share of the segment's y range that the band covers:
  // from a crossing to an end when one end is inside, (high - low) out of
  // |y1 - y0| when the segment passes through. Taking the share before
  // scaling by the length keeps every intermediate value within the range
  // of the arguments.
  double enter = std::max(low, bottom);
  double leave = std::min(high, top);
  // Negated so that a NaN bound also counts nothing.
  if (!(enter < leave)) return 0;
  return length * ShareOfSpan(enter, leave, bottom, top);
}
