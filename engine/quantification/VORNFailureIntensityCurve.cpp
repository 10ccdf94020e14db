/*
 * Keeps a top event's points (date, Q, UFI) in a DRUVAVLTree ordered by date, and the curve owns
 * them. NewPoint looks for a point at the exact date before it inserts, so a repeated date updates
 * that point in place instead of adding a second one. The two walks read the points in increasing
 * date and add up, segment by segment, what DRUVCurve returns for each pair of neighbours. Callers
 * can also read the tree or a cursor on it, but the points stay the curve's and die with it.
 */
#include "engine/quantification/VORNFailureIntensityCurve.h"

#include <cassert>
#include <cmath>

#include "engine/quantification/VORNFailureIntensityPoint.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeCursor.h"
#include "support/core/DRUVAVLTreeNode.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/statistics/DRUVCurve.h"

namespace {
const char* const kClassName = "VORNFailureIntensityCurve";

// Every item the curve inserts is a VORNFailureIntensityPoint, so this cast holds for the nodes of
// its own tree.
VORNFailureIntensityPoint* PointOf(DRUVAVLTreeNode* node) {
  return static_cast<VORNFailureIntensityPoint*>(node->GetItem());
}
}  // namespace

VORNFailureIntensityCurve::VORNFailureIntensityCurve() {
  DRUVMemoryManager::TraceNew(this, kClassName);
  // Ordering by CompareDates is what keeps in-order walks, first and last in increasing date.
  points_ = new DRUVAVLTree(VORNFailureIntensityPoint::CompareDates);
}

VORNFailureIntensityCurve::~VORNFailureIntensityCurve() {
  // The points are freed through their deleter before the tree itself; deleting the tree alone
  // would not free the points it holds.
  points_->DeleteItems(VORNFailureIntensityPoint::Delete);
  delete points_;
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void VORNFailureIntensityCurve::Delete(void* curve) {
  delete static_cast<VORNFailureIntensityCurve*>(curve);
}

VORNFailureIntensityPoint* VORNFailureIntensityCurve::NewPoint(double date, double q, double ufi) {
  // A NaN date compares equal to every point and would overwrite one of them.
  assert(!std::isnan(date));
  // A second NewPoint(5, 0.3, 0.4) after NewPoint(5, 0.1, 0.2) finds the first point, overwrites
  // its Q and UFI and returns it, so GetNumberOfPoints stays 1.
  VORNFailureIntensityPoint* point = LookForPointAtDate(date);
  if (point != nullptr) {
    point->SetQ(q);
    point->SetUFI(ufi);
    return point;
  }
  point = new VORNFailureIntensityPoint(date, q, ufi);
  points_->InsertItem(point);
  return point;
}

VORNFailureIntensityPoint* VORNFailureIntensityCurve::LookForPointAtDate(double date) const {
  // The key is the address of the local date, read back as a double* by the static CompareDate;
  // null comes back when no point has exactly that date.
  return static_cast<VORNFailureIntensityPoint*>(
      points_->LookForItem(VORNFailureIntensityPoint::CompareDate, &date));
}

int VORNFailureIntensityCurve::GetNumberOfPoints() const { return points_->GetNumberOfItems(); }

DRUVAVLTreeCursor* VORNFailureIntensityCurve::NewCursorOnPoints() const {
  return points_->NewCursor();
}

VORNFailureIntensityPoint* VORNFailureIntensityCurve::GetFirstPoint() const {
  return static_cast<VORNFailureIntensityPoint*>(points_->GetFirstItem());
}

VORNFailureIntensityPoint* VORNFailureIntensityCurve::GetLastPoint() const {
  return static_cast<VORNFailureIntensityPoint*>(points_->GetLastItem());
}

double VORNFailureIntensityCurve::GetFirstDate(double defaultDate) const {
  VORNFailureIntensityPoint* point = GetFirstPoint();
  return point != nullptr ? point->GetDate() : defaultDate;
}

double VORNFailureIntensityCurve::GetLastDate(double defaultDate) const {
  VORNFailureIntensityPoint* point = GetLastPoint();
  return point != nullptr ? point->GetDate() : defaultDate;
}

// Both walks follow the tree's in-order links (amortised constant time per
// step, no cursor object) and leave the segment arithmetic to DRUVCurve, so
// that the unavailability and the failure-intensity curves agree on it.
double VORNFailureIntensityCurve::GetUFIIntegral() const {
  double integral = 0;
  DRUVAVLTreeNode* node = points_->GetFirstNode();
  // An empty curve gives 0 here; a single point gives 0 too, as its next node is null and the loop
  // never runs.
  if (node == nullptr) return integral;
  // Each step pairs a node with its successor, so n points give n - 1 segments, from the first
  // date to the last.
  for (DRUVAVLTreeNode* next = node->GetNextNode(); next != nullptr;
       node = next, next = next->GetNextNode()) {
    VORNFailureIntensityPoint* a = PointOf(node);
    VORNFailureIntensityPoint* b = PointOf(next);
    integral += DRUVCurve::GetSegmentIntegral(a->GetDate(), a->GetUFI(), b->GetDate(), b->GetUFI());
  }
  return integral;
}

double VORNFailureIntensityCurve::GetSojournBetweenUFIValues(double low, double high) const {
  double sojourn = 0;
  DRUVAVLTreeNode* node = points_->GetFirstNode();
  // Same walk as the integral: no points or one point add nothing.
  if (node == nullptr) return sojourn;
  for (DRUVAVLTreeNode* next = node->GetNextNode(); next != nullptr;
       node = next, next = next->GetNextNode()) {
    VORNFailureIntensityPoint* a = PointOf(node);
    VORNFailureIntensityPoint* b = PointOf(next);
    // Each segment adds the part of its date span where its straight UFI lies between low and
    // high.
    sojourn += DRUVCurve::GetSegmentXSojournBetweenYValues(a->GetDate(), a->GetUFI(), b->GetDate(),
                                                           b->GetUFI(), low, high);
  }
  return sojourn;
}
