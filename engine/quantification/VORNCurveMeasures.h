#pragma once
// The measures derived from the time curves, for the tables that show
// them: the running average of the unavailability (PFDavg); the
// conditional failure intensity with its running average, the
// unreliability and the probability of failure per hour; and the time a
// curve spends in each band of the safety integrity levels.
//
// Averages are taken over the time elapsed since the first date, with the
// trapezoidal rule between consecutive points (DRUVCurve::GetSegmentIntegral),
// so that a walk over the points in date order carries them along as sums:
// each walk costs time in proportion to the number of points and allocates
// nothing. No division by a zero length or a zero total reaches a result.

#include <functional>

class DRUVCurve;
class VORNFailureIntensityCurve;

class VORNCurveMeasures {
 public:
  // One point of the unavailability curve: its date, Q, and the mean of Q
  // from the first date to this one (Q itself at the first date).
  struct UnavailabilityRow {
    double date;
    double unavailability;
    double averageUnavailability;
  };
  // One point of the failure-intensity curve: C its conditional failure
  // intensity (VORNFailureIntensityPoint::GetCFI), I the integral of C from
  // the first date to this one, the average I over the time elapsed (C at
  // the first date), the unreliability 1 - (1 - Q0) exp(-I) with Q0 the
  // probability at the first date bounded to [0, 1] (Q0 at the first
  // date), and the probability of failure per hour, the point's UFI.
  struct FailureIntensityRow {
    double date;
    double conditionalFailureIntensity;
    double averageConditionalFailureIntensity;
    double unreliability;
    double probabilityOfFailurePerHour;
  };

  // Calls row for each point of the curve in date order.
  static void ComputeUnavailability(const DRUVCurve* curve,
                                    const std::function<void(const UnavailabilityRow&)>& row);
  static void ComputeFailureIntensity(const VORNFailureIntensityCurve* curve,
                                      const std::function<void(const FailureIntensityRow&)>& row);

  // ---- Safety integrity levels ---------------------------------------------------------
  static constexpr int NUMBER_OF_SAFETY_INTEGRITY_LEVELS = 5;
  // The bands of a quantity of the curve, from the highest (level 0) down:
  // band 0 reaches down from a first upper bound U to U * 0.1, each next
  // band from the lower bound of the previous one to that bound times 0.1;
  // then the upper bound of band 0 is raised to 1. The bounds are the
  // doubles those products give, not their decimal roundings (0.1 * 0.1
  // lies just above 0.01). The sojourn of a band is the length of dates over
  // which the interpolated quantity lies in [lower, upper]: a date on a
  // bound shared by two bands counts in both, a quantity outside every band
  // in none. The ratio is the sojourn over the sum of the five sojourns, 0
  // when that sum is 0. The average is the mean of the quantity from the
  // first to the last date: the value of the only point for a curve of one
  // point, 0 for an empty curve.
  struct SafetyIntegrityBand {
    double lowerBound;
    double upperBound;
    double sojourn;
    double ratio;
  };
  struct SafetyIntegrityLevels {
    SafetyIntegrityBand bands[NUMBER_OF_SAFETY_INTEGRITY_LEVELS];
    double average;
  };
  // The first upper bounds of the two modes.
  static constexpr double LOW_DEMAND_FIRST_UPPER_BOUND = 0.1;
  static constexpr double HIGH_DEMAND_FIRST_UPPER_BOUND = 1e-05;
  // Low demand: the quantity is Q, bands [0.01, 1], [0.001, 0.01],
  // [0.0001, 0.001], [1e-05, 0.0001], [1e-06, 1e-05].
  static SafetyIntegrityLevels ComputeLowDemandSafetyIntegrityLevels(const DRUVCurve* curve);
  // High demand: the quantity is the UFI, bands [1e-06, 1], [1e-07, 1e-06],
  // [1e-08, 1e-07], [1e-09, 1e-08], [1e-10, 1e-09].
  static SafetyIntegrityLevels ComputeHighDemandSafetyIntegrityLevels(
      const VORNFailureIntensityCurve* curve);
  // The bands from the first upper bound, the time sojourn(lower, upper)
  // spent in each, and the given average.
  static SafetyIntegrityLevels ComputeSafetyIntegrityLevels(
      double firstUpperBound, const std::function<double(double, double)>& sojourn,
      double average);

  // The mean of a piecewise-linear quantity over [first, last] given its
  // integral there; a range of no length has no time to average over, and
  // its mean is valueAtFirst.
  static double ComputeMeanOverDates(double integral, double first, double last,
                                     double valueAtFirst);
};
