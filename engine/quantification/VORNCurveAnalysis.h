#pragma once
// The time curves of a handle: the top event's probability Q(t) (a
// DRUVCurve) and its failure-intensity curve, points (t, Q, w) with w the
// top event's unconditional failure intensity (a
// VORNFailureIntensityCurve), over a range of dates in the unit of the
// mission time. A curve is sampled at regular dates, at the dates where
// periodically tested components change state, and where it bends.
//
// Each point asks the evaluator once: the probability through the
// probability analysis, or the probability with its derivative along the
// basic events' unconditional failure intensities, which is w. The whole
// curve runs between Begin- and EndRepeatedEvaluations of the evaluator.
//
// The analysis holds the curves of its last computations
// (ComputeProbabilityCurve, ComputeFailureIntensityCurve) and the Q and w
// of its last failure-intensity point, which it also stores on the top event
// (VORNEvent::GetProbability, GetUnconditionalFailureIntensity). The
// operations on a curve given by the caller fill that curve instead. The
// measures derived from a curve (averages, unreliability, safety integrity
// levels) are VORNCurveMeasures'.
//
// Counted as "VORNCurveAnalysis".

#include <vector>

class DRUVCurve;
class VORNFailureIntensityCurve;
class VORNHandle;
class VORNProbabilityAnalysis;
class VORNStochasticExpression;
class VORNTopEventEvaluator;

class VORNCurveAnalysis {
 public:
  // None is owned; all must outlive the analysis (evaluator may be null:
  // every probability and intensity is then 0).
  VORNCurveAnalysis(VORNHandle* handle, VORNTopEventEvaluator* evaluator,
                    VORNProbabilityAnalysis* probability);
  // Deletes the curves it holds.
  ~VORNCurveAnalysis();
  VORNCurveAnalysis(const VORNCurveAnalysis&) = delete;
  VORNCurveAnalysis& operator=(const VORNCurveAnalysis&) = delete;

  VORNHandle* GetHandle() const { return handle_; }
  void SetEvaluator(VORNTopEventEvaluator* evaluator) { evaluator_ = evaluator; }

  // A curve computation fails, setting error and leaving the curve with the
  // points made so far, when the curve would hold more than this many
  // points (regular, singular and refined together): a step or a test
  // interval far too small for the range would otherwise run without end
  // or exhaust the memory. The counts are checked before any point is
  // computed, except for the refinement, which stops at the limit.
  static constexpr int MAXIMUM_NUMBER_OF_CURVE_POINTS = 10000000;

  // ---- Curves held by the analysis ------------------------------------------------------
  // A new curve replaces the one held (see the forms on a given curve).
  void ComputeProbabilityCurve(int& error, double first, double last, double step,
                               bool addSingularPoints, bool smooth, double ratio);
  void ComputeFailureIntensityCurve(int& error, double last, double step, bool addSingularPoints,
                                    bool smooth, double ratio);
  // Null before the first computation and after DeleteCurves.
  DRUVCurve* GetProbabilityCurve() const { return probabilityCurve_; }
  VORNFailureIntensityCurve* GetFailureIntensityCurve() const { return failureIntensityCurve_; }
  // Frees the curves held, once their tables are written.
  void DeleteCurves();

  // ---- Failure intensity at one date ---------------------------------------------------------
  // The basic events' probabilities and intensities at t, then Q and w.
  void ComputeFailureIntensity(double t);
  double GetTopEventProbability() const { return probability_; }
  double GetTopEventUnconditionalFailureIntensity() const { return intensity_; }

  // ---- Probability curve on a given curve --------------------------------------------------
  // Nothing when the curve has a point at t; otherwise the top-event
  // probability at t becomes a new point.
  void ComputePointOfTopEventProbability(double t, DRUVCurve* curve);
  // A point at each date in [first, last] where a periodically tested
  // component changes state (see _VisitSingularDates).
  void ComputeSingularPointsOfTopEventProbability(int& error, double first, double last,
                                                  DRUVCurve* curve);
  // Refines the curve where it bends: each interval longer than 0.1 gets a
  // point at its middle when the probability there is above 0; when that
  // probability differs from the middle of the chord by more than ratio
  // (relative), the first half is examined in turn, then the second.
  void SmoothCurveOfTopEventProbability(int& error, double ratio, DRUVCurve* curve);
  // Points at first and last, at first + k step below last (when last >
  // first and step > 0), then the singular points and the smoothing when
  // asked.
  void ComputeCurveOfTopEventProbability(int& error, double first, double last, double step,
                                         bool addSingularPoints, bool smooth, double ratio,
                                         DRUVCurve* curve);

  // ---- Failure-intensity curve on a given curve ---------------------------------------------
  // The same for (Q, w) points, from date 0.
  void ComputePointOfTopEventFailureIntensity(double t, VORNFailureIntensityCurve* curve);
  void ComputeSingularPointsOfTopEventFailureIntensity(int& error, double last,
                                                       VORNFailureIntensityCurve* curve);
  void SmoothCurveOfTopEventFailureIntensity(int& error, double ratio,
                                             VORNFailureIntensityCurve* curve);
  void ComputeCurveOfTopEventFailureIntensity(int& error, double last, double step,
                                              bool addSingularPoints, bool smooth, double ratio,
                                              VORNFailureIntensityCurve* curve);

 private:
  VORNHandle* handle_ = nullptr;                     // not owned
  VORNTopEventEvaluator* evaluator_ = nullptr;       // not owned
  VORNProbabilityAnalysis* probabilityAnalysis_ = nullptr;  // not owned
  DRUVCurve* probabilityCurve_ = nullptr;            // owned
  VORNFailureIntensityCurve* failureIntensityCurve_ = nullptr;  // owned
  double probability_ = 0;  // Q of the last failure-intensity point
  double intensity_ = 0;    // w of the last failure-intensity point
  // Intensities of the basic events by the evaluator's leaf index, kept from one point of a
  // failure-intensity curve to the next.
  std::vector<double> intensities_;

  void _BeginRepeatedEvaluations();
  void _EndRepeatedEvaluations();
  // Calls visit(date) for every date in [first, last] at which a
  // periodically tested component reached from the handle's parameters and
  // basic events changes state; returns the number of such dates, or -1
  // as soon as it would exceed limit (visit is then not called at all when
  // counting first). See the source for the dates of each form.
  template <typename Visit>
  long _VisitSingularDates(double first, double last, long limit, Visit visit);
  template <typename Visit>
  long _VisitSingularDatesOf(VORNStochasticExpression* expression, double first, double last,
                             long limit, long count, Visit& visit);
  // The singular points, after checking that the curve, holding present
  // points, can take them all (error set otherwise).
  template <typename Point>
  void _AddSingularPoints(int& error, double first, double last, long present, Point point);
  // A whole curve from first to last: point(date) adds a point, count() the
  // points held, smoothCurve() refines.
  template <typename Point, typename Count, typename Smooth>
  void _ComputeCurve(int& error, double first, double last, double step, bool addSingularPoints,
                     bool smooth, Point point, Count count, Smooth smoothCurve);
  // The number of regular dates of a curve (first, last and the steps
  // between), or -1 above the limit.
  static long _CountRegularDates(double first, double last, double step, long limit);
};
