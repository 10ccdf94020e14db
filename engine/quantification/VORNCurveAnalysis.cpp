#include "engine/quantification/VORNCurveAnalysis.h"

#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/model/VORNEvent.h"
#include "engine/model/VORNStochasticExpression.h"
#include "engine/model/VORNStochasticVariable.h"
#include "engine/quantification/VORNFailureIntensityCurve.h"
#include "engine/quantification/VORNFailureIntensityPoint.h"
#include "engine/quantification/VORNHandle.h"
#include "engine/quantification/VORNProbabilityAnalysis.h"
#include "engine/quantification/VORNTopEventEvaluator.h"
#include "support/core/DRUVAVLTree.h"
#include "support/core/DRUVAVLTreeNode.h"
#include "support/core/DRUVConstant.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/statistics/DRUVCurve.h"
#include "support/statistics/DRUVCurvePoint.h"

namespace {

using S = VORNStochasticExpression;

const char* const kClassName = "VORNCurveAnalysis";

// Arguments of a periodic test are read as reals bounded to the positive
// normal doubles, so that 0 and negative values read as the smallest one.
constexpr double kMin = 2.2250738585072014e-308;
constexpr double kMax = 1.7976931348623157e308;
// Intervals this short are never split by the smoothing.
constexpr double kShortestInterval = 0.1;

double Bounded(double x) { return x < kMin ? kMin : (x > kMax ? kMax : x); }

// A point of a curve, as the smoothing reads it: its date and probability.
struct Sample {
  double date;
  double probability;
};

// The refinement shared by both curves. Each interval between consecutive
// points longer than 0.1 is examined once: evaluate(m) computes the curve
// at its middle m, adds the point when its probability P is above 0 and
// returns P. When P differs from the middle of the chord by more than the
// ratio (relative to P), the half [x0, m] is examined, then [m, x1];
// otherwise the walk moves on to the next original interval. An explicit
// stack keeps the depth out of the call stack; pointCount() is checked
// against the limit before every evaluation.
template <typename Evaluate, typename Count>
void Refine(int& error, const std::vector<Sample>& samples, double ratio, long limit,
            Evaluate evaluate, Count pointCount) {
  struct Interval {
    Sample low, high;
  };
  std::vector<Interval> pending;
  for (size_t i = 0; i + 1 < samples.size() && error == 0; ++i) {
    pending.push_back({samples[i], samples[i + 1]});
    while (!pending.empty()) {
      Interval interval = pending.back();
      pending.pop_back();
      double x0 = interval.low.date;
      double x1 = interval.high.date;
      if (!(x1 - x0 > kShortestInterval)) continue;
      double m = (x0 + x1) * 0.5;
      // Far out on the dates, the middle may round onto an end: nothing
      // lies between, and splitting again would never end.
      if (!(m > x0 && m < x1)) continue;
      if (pointCount() >= limit) {
        error = 1;
        return;
      }
      double p = evaluate(m);
      if (!(p > 0)) continue;
      double chord = (interval.low.probability + interval.high.probability) * 0.5;
      if (std::fabs((chord - p) / p) > ratio) {
        pending.push_back({{m, p}, interval.high});
        pending.push_back({interval.low, {m, p}});
      }
    }
  }
}

template <typename Point>
std::vector<Sample> SamplesOf(DRUVAVLTree* points, double (Point::*probability)() const,
                              double (Point::*date)() const) {
  std::vector<Sample> samples;
  samples.reserve(static_cast<size_t>(points->GetNumberOfItems()));
  for (DRUVAVLTreeNode* node = points->GetFirstNode(); node != nullptr;
       node = node->GetNextNode()) {
    auto* point = static_cast<Point*>(node->GetItem());
    samples.push_back({(point->*date)(), (point->*probability)()});
  }
  return samples;
}

}  // namespace

VORNCurveAnalysis::VORNCurveAnalysis(VORNHandle* handle, VORNTopEventEvaluator* evaluator,
                                     VORNProbabilityAnalysis* probability)
    : handle_(handle), evaluator_(evaluator), probabilityAnalysis_(probability) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNCurveAnalysis::~VORNCurveAnalysis() {
  DeleteCurves();
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void VORNCurveAnalysis::DeleteCurves() {
  delete probabilityCurve_;
  probabilityCurve_ = nullptr;
  delete failureIntensityCurve_;
  failureIntensityCurve_ = nullptr;
}

void VORNCurveAnalysis::ComputeProbabilityCurve(int& error, double first, double last,
                                                double step, bool addSingularPoints, bool smooth,
                                                double ratio) {
  delete probabilityCurve_;
  probabilityCurve_ = new DRUVCurve();
  ComputeCurveOfTopEventProbability(error, first, last, step, addSingularPoints, smooth, ratio,
                                    probabilityCurve_);
}

void VORNCurveAnalysis::ComputeFailureIntensityCurve(int& error, double last, double step,
                                                     bool addSingularPoints, bool smooth,
                                                     double ratio) {
  delete failureIntensityCurve_;
  failureIntensityCurve_ = new VORNFailureIntensityCurve();
  ComputeCurveOfTopEventFailureIntensity(error, last, step, addSingularPoints, smooth, ratio,
                                         failureIntensityCurve_);
}

void VORNCurveAnalysis::_BeginRepeatedEvaluations() {
  if (evaluator_ != nullptr) evaluator_->BeginRepeatedEvaluations();
}

void VORNCurveAnalysis::_EndRepeatedEvaluations() {
  if (evaluator_ != nullptr) evaluator_->EndRepeatedEvaluations();
}

// ---- Failure intensity -----------------------------------------------------------------------

// The top event's failure intensity is the derivative of its probability
// with respect to time: the sum, over the basic events, of the derivative
// with respect to the event's probability (the marginal importance factor)
// times the event's rate of failure, which the evaluator carries beside the
// probability.
void VORNCurveAnalysis::ComputeFailureIntensity(double t) {
  handle_->ComputeProbabilitiesAndUnconditionalFailureIntensitiesOfBasicEvents(t);
  if (evaluator_ == nullptr) {
    probability_ = 0;
    intensity_ = 0;
  } else {
    int size = evaluator_->GetNumberOfLeafIndices();
    intensities_.assign(static_cast<size_t>(size), 0.0);
    for (VORNEvent* event : handle_->GetBasicEventArray()) {
      int index = evaluator_->GetLeafIndex(event);
      if (index >= 0 && index < size) {
        intensities_[static_cast<size_t>(index)] = event->GetUnconditionalFailureIntensity();
      }
    }
    double w = 0;
    probability_ = evaluator_->ComputeProbabilityAndDerivative(intensities_.data(), w);
    intensity_ = w;
  }
  handle_->GetTopEvent()->SetProbability(probability_);
  handle_->GetTopEvent()->SetUnconditionalFailureIntensity(intensity_);
}

// ---- Dates ---------------------------------------------------------------------------------

long VORNCurveAnalysis::_CountRegularDates(double first, double last, double step, long limit) {
  if (!(last > first) || !(step > 0)) return first == last ? 1 : 2;
  double steps = (last - first) / step;
  if (!(steps < static_cast<double>(limit))) return -1;
  return static_cast<long>(std::ceil(steps)) + 1;
}

template <typename Visit>
long VORNCurveAnalysis::_VisitSingularDates(double first, double last, long limit, Visit visit) {
  // The arguments of the tests are read at date 0, parameters included.
  handle_->ComputeValuesOfParameters(0);
  long count = 0;
  for (VORNStochasticVariable* parameter : handle_->GetParameterArray()) {
    if (parameter->GetDefinition() == nullptr) continue;
    count = _VisitSingularDatesOf(parameter->GetDefinition(), first, last, limit, count, visit);
    if (count < 0) return -1;
  }
  for (VORNEvent* event : handle_->GetBasicEventArray()) {
    if (event->GetProbabilityDistribution() == nullptr) continue;
    count = _VisitSingularDatesOf(event->GetProbabilityDistribution(), first, last, limit, count,
                                  visit);
    if (count < 0) return -1;
  }
  return count;
}

// A test of the first forms (4 or 5 arguments) renews the component at
// each test date g = theta + k tau: the dates g and g + delta, delta =
// min(0.1, tau / 1000). The full form (11 arguments) also has a test
// duration pi: g, g + delta, g + pi - delta, g + pi and g + pi + delta,
// delta = min(0.1, pi / 100). Only dates in [first, last] count; the cycles
// whose dates all fall before first are skipped. A test interval of 0 or
// below (before bounding) gives no date.
template <typename Visit>
long VORNCurveAnalysis::_VisitSingularDatesOf(VORNStochasticExpression* expression, double first,
                                       double last, long limit, long count, Visit& visit) {
  for (int i = 1; i <= expression->GetNumberOfChildren() && count >= 0; ++i) {
    count = _VisitSingularDatesOf(expression->GetChild(i), first, last, limit, count, visit);
  }
  if (count < 0 || expression->GetType() != S::PERIODIC_TEST) return count;
  int thetaArgument = 0;
  int tauArgument = 0;
  int piArgument = 0;
  switch (expression->GetNumberOfChildren()) {
    case 4: thetaArgument = 3; tauArgument = 2; break;
    case 5: thetaArgument = 4; tauArgument = 3; break;
    case 11: thetaArgument = 5; tauArgument = 4; piArgument = 7; break;
    default: return count;
  }
  auto argument = [expression](int n) {
    return expression->ComputeValueOfChild(n, 0, false)->ToDouble();
  };
  double tauRead = argument(tauArgument);
  if (!(tauRead > 0)) return count;
  double tau = Bounded(tauRead);
  double theta = Bounded(argument(thetaArgument));
  double pi = piArgument != 0 ? Bounded(argument(piArgument)) : 0;
  if (!std::isfinite(theta) || !std::isfinite(pi) || !(theta <= last)) return count;
  double delta = piArgument != 0 ? std::fmin(0.1, pi / 100) : std::fmin(0.1, tau / 1000);
  double offsets[5] = {0, delta, pi - delta, pi, pi + delta};
  int dates = piArgument != 0 ? 5 : 2;
  double skipped = std::floor((first - theta - pi - delta) / tau);
  double start = skipped > 0 ? skipped : 0;
  double cycles = std::floor((last - theta) / tau);
  if (!(cycles - start < static_cast<double>(limit))) return -1;
  for (double k = start; k <= cycles; ++k) {
    double g = S::GetTestDate(theta, tau, k);
    if (g > last) break;
    for (int j = 0; j < dates; ++j) {
      double d = g + offsets[j];
      if (d < first || d > last) continue;
      if (++count > limit) return -1;
      visit(d);
    }
  }
  return count;
}

// ---- Both curves ------------------------------------------------------------------------------

template <typename Point>
void VORNCurveAnalysis::_AddSingularPoints(int& error, double first, double last, long present,
                                   Point point) {
  long room = MAXIMUM_NUMBER_OF_CURVE_POINTS - present;
  if (_VisitSingularDates(first, last, room, [](double) {}) < 0) {
    error = 1;
    return;
  }
  _VisitSingularDates(first, last, room, point);
}

// The counts are checked before the first point is computed; the cutset
// tree is copied flat for the whole computation.
template <typename Point, typename Count, typename Smooth>
void VORNCurveAnalysis::_ComputeCurve(int& error, double first, double last, double step,
                               bool addSingularPoints, bool smooth, Point point, Count count,
                               Smooth smoothCurve) {
  const long limit = MAXIMUM_NUMBER_OF_CURVE_POINTS;
  long regular = _CountRegularDates(first, last, step, limit);
  long singular = addSingularPoints ? _VisitSingularDates(first, last, limit, [](double) {}) : 0;
  if (regular < 0 || singular < 0 || regular + singular > limit) {
    error = 1;
    return;
  }
  _BeginRepeatedEvaluations();
  point(first);
  point(last);
  if (last > first && step > 0) {
    for (long k = 1;; ++k) {
      double date = first + static_cast<double>(k) * step;
      if (!(date < last)) break;
      point(date);
    }
  }
  if (addSingularPoints) _AddSingularPoints(error, first, last, count(), point);
  if (smooth && error == 0) smoothCurve();
  _EndRepeatedEvaluations();
}

// ---- Unavailability curve -------------------------------------------------------------------

void VORNCurveAnalysis::ComputePointOfTopEventProbability(double t, DRUVCurve* curve) {
  if (curve->LookForPointAtX(t) != nullptr) return;
  curve->NewPoint(t, probabilityAnalysis_->Compute(t));
}

void VORNCurveAnalysis::ComputeSingularPointsOfTopEventProbability(int& error, double first, double last,
                                                            DRUVCurve* curve) {
  _AddSingularPoints(error, first, last, curve->GetNumberOfPoints(),
                     [this, curve](double d) { ComputePointOfTopEventProbability(d, curve); });
}

void VORNCurveAnalysis::SmoothCurveOfTopEventProbability(int& error, double ratio, DRUVCurve* curve) {
  if (curve->GetNumberOfPoints() < 2) return;
  std::vector<Sample> samples =
      SamplesOf(curve->GetPoints(), &DRUVCurvePoint::GetY, &DRUVCurvePoint::GetX);
  Refine(
      error, samples, ratio, MAXIMUM_NUMBER_OF_CURVE_POINTS,
      [this, curve](double m) {
        double p = probabilityAnalysis_->Compute(m);
        if (p > 0) curve->NewPoint(m, p);
        return p;
      },
      [curve]() { return static_cast<long>(curve->GetNumberOfPoints()); });
}

void VORNCurveAnalysis::ComputeCurveOfTopEventProbability(int& error, double first, double last,
                                                   double step, bool addSingularPoints,
                                                   bool smooth, double ratio, DRUVCurve* curve) {
  _ComputeCurve(
      error, first, last, step, addSingularPoints, smooth,
      [this, curve](double d) { ComputePointOfTopEventProbability(d, curve); },
      [curve]() { return static_cast<long>(curve->GetNumberOfPoints()); },
      [this, &error, ratio, curve]() { SmoothCurveOfTopEventProbability(error, ratio, curve); });
}

// ---- Failure-intensity curve ------------------------------------------------------------------

void VORNCurveAnalysis::ComputePointOfTopEventFailureIntensity(double t,
                                                        VORNFailureIntensityCurve* curve) {
  if (curve->LookForPointAtDate(t) != nullptr) return;
  ComputeFailureIntensity(t);
  curve->NewPoint(t, probability_, intensity_);
}

void VORNCurveAnalysis::ComputeSingularPointsOfTopEventFailureIntensity(
    int& error, double last, VORNFailureIntensityCurve* curve) {
  _AddSingularPoints(error, 0, last, curve->GetNumberOfPoints(), [this, curve](double d) {
    ComputePointOfTopEventFailureIntensity(d, curve);
  });
}

void VORNCurveAnalysis::SmoothCurveOfTopEventFailureIntensity(int& error, double ratio,
                                                       VORNFailureIntensityCurve* curve) {
  if (curve->GetNumberOfPoints() < 2) return;
  std::vector<Sample> samples = SamplesOf(
      curve->GetPoints(), &VORNFailureIntensityPoint::GetQ, &VORNFailureIntensityPoint::GetDate);
  Refine(
      error, samples, ratio, MAXIMUM_NUMBER_OF_CURVE_POINTS,
      [this, curve](double m) {
        ComputeFailureIntensity(m);
        double q = probability_;
        if (q > 0) curve->NewPoint(m, q, intensity_);
        return q;
      },
      [curve]() { return static_cast<long>(curve->GetNumberOfPoints()); });
}

void VORNCurveAnalysis::ComputeCurveOfTopEventFailureIntensity(int& error, double last, double step,
                                                        bool addSingularPoints, bool smooth,
                                                        double ratio,
                                                        VORNFailureIntensityCurve* curve) {
  _ComputeCurve(
      error, 0, last, step, addSingularPoints, smooth,
      [this, curve](double d) { ComputePointOfTopEventFailureIntensity(d, curve); },
      [curve]() { return static_cast<long>(curve->GetNumberOfPoints()); },
      [this, &error, ratio, curve]() {
        SmoothCurveOfTopEventFailureIntensity(error, ratio, curve);
      });
}
