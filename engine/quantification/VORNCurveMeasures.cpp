#include "engine/quantification/VORNCurveMeasures.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/quantification/VORNFailureIntensityCurve.h"
#include "engine/quantification/VORNFailureIntensityPoint.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeNode.h"
#include "support/statistics/DRUVCurve.h"
#include "support/statistics/DRUVCurvePoint.h"

void VORNCurveMeasures::ComputeUnavailability(
    const DRUVCurve* curve, const std::function<void(const UnavailabilityRow&)>& row) {
  const DRUVCurvePoint* first = curve->GetFirstPoint();
  const DRUVCurvePoint* previous = nullptr;
  double integral = 0;  // of Q from the first date to the previous point's
  for (DRUVAVLTreeNode* node = curve->GetPoints()->GetFirstNode(); node != nullptr;
       node = node->GetNextNode()) {
    const auto* point = static_cast<DRUVCurvePoint*>(node->GetItem());
    if (previous == nullptr) {
      row({point->GetX(), point->GetY(), point->GetY()});
    } else {
      integral += DRUVCurve::GetSegmentIntegral(previous->GetX(), previous->GetY(), point->GetX(),
                                                point->GetY());
      // Dates are distinct and increasing, so the elapsed time is positive.
      double elapsed = point->GetX() - first->GetX();
      assert(elapsed > 0);
      row({point->GetX(), point->GetY(), integral / elapsed});
    }
    previous = point;
  }
}

// The first point has a conditional failure intensity of its own, and the
// integral starts from it: taking it as 0 would halve the integral over the
// first interval, so that a single component of constant rate would show
// 1 - exp(-rate * T / 2) instead of 1 - exp(-rate * T) at the date T.
// A top event already down at the first date has failed by then: the
// unreliability is 1 - (1 - Q(first)) exp(-I), written so that it is the
// plain 1 - exp(-I) when Q(first) is 0, and with 1 - exp(-I) computed as
// -expm1(-I): for the small integrals of reliable systems the subtraction
// from 1 would lose the digits shown.
void VORNCurveMeasures::ComputeFailureIntensity(
    const VORNFailureIntensityCurve* curve,
    const std::function<void(const FailureIntensityRow&)>& row) {
  const VORNFailureIntensityPoint* first = curve->GetFirstPoint();
  if (first == nullptr) return;
  double failedAtStart = std::clamp(first->GetQ(), 0.0, 1.0);
  auto unreliability = [failedAtStart](double integral) {
    return failedAtStart + (1 - failedAtStart) * -std::expm1(-integral);
  };
  const VORNFailureIntensityPoint* previous = nullptr;
  double previousCFI = 0;
  double integral = 0;  // of the CFI from the first date to the previous point's
  for (DRUVAVLTreeNode* node = curve->GetPoints()->GetFirstNode(); node != nullptr;
       node = node->GetNextNode()) {
    const auto* point = static_cast<VORNFailureIntensityPoint*>(node->GetItem());
    double cfi = point->GetCFI();
    if (previous == nullptr) {
      row({point->GetDate(), cfi, cfi, failedAtStart, point->GetUFI()});
    } else {
      integral += DRUVCurve::GetSegmentIntegral(previous->GetDate(), previousCFI, point->GetDate(),
                                                cfi);
      double elapsed = point->GetDate() - first->GetDate();
      assert(elapsed > 0);
      row({point->GetDate(), cfi, integral / elapsed, unreliability(integral), point->GetUFI()});
    }
    previous = point;
    previousCFI = cfi;
  }
}

// ---- Safety integrity levels -----------------------------------------------------------------

// Each band asks for its sojourn: five walks over the points.
VORNCurveMeasures::SafetyIntegrityLevels VORNCurveMeasures::ComputeSafetyIntegrityLevels(
    double firstUpperBound, const std::function<double(double, double)>& sojourn,
    double average) {
  SafetyIntegrityLevels levels = {};
  double total = 0;
  double bound = firstUpperBound;
  for (int i = 0; i < NUMBER_OF_SAFETY_INTEGRITY_LEVELS; ++i) {
    SafetyIntegrityBand& band = levels.bands[i];
    band.upperBound = i == 0 ? 1.0 : bound;
    band.lowerBound = bound * 0.1;
    bound = band.lowerBound;
    band.sojourn = sojourn(band.lowerBound, band.upperBound);
    total += band.sojourn;
  }
  // No time in any band (a curve of fewer than two points, or one that
  // stays outside every band) leaves nothing to share out.
  for (SafetyIntegrityBand& band : levels.bands) {
    band.ratio = total > 0 ? band.sojourn / total : 0.0;
  }
  levels.average = average;
  return levels;
}

VORNCurveMeasures::SafetyIntegrityLevels VORNCurveMeasures::ComputeLowDemandSafetyIntegrityLevels(
    const DRUVCurve* curve) {
  const DRUVCurvePoint* first = curve->GetFirstPoint();
  double average = ComputeMeanOverDates(curve->GetIntegral(), curve->GetFirstX(0),
                                        curve->GetLastX(0), first != nullptr ? first->GetY() : 0.0);
  return ComputeSafetyIntegrityLevels(
      LOW_DEMAND_FIRST_UPPER_BOUND,
      [curve](double low, double high) { return curve->GetXSojournBetweenYValues(low, high); },
      average);
}

VORNCurveMeasures::SafetyIntegrityLevels
VORNCurveMeasures::ComputeHighDemandSafetyIntegrityLevels(const VORNFailureIntensityCurve* curve) {
  const VORNFailureIntensityPoint* first = curve->GetFirstPoint();
  double average =
      ComputeMeanOverDates(curve->GetUFIIntegral(), curve->GetFirstDate(0), curve->GetLastDate(0),
                           first != nullptr ? first->GetUFI() : 0.0);
  return ComputeSafetyIntegrityLevels(
      HIGH_DEMAND_FIRST_UPPER_BOUND,
      [curve](double low, double high) { return curve->GetSojournBetweenUFIValues(low, high); },
      average);
}

// An empty curve passes 0 for its dates and its value.
double VORNCurveMeasures::ComputeMeanOverDates(double integral, double first, double last,
                                               double valueAtFirst) {
  if (!(last > first)) return valueAtFirst;
  return integral / (last - first);
}
