#pragma once
// A named result built for a top event: a Boolean system of equations
// (SYSTEM) or a minimal-cutset set (MINIMAL_CUTSETS), owned by the handle.
// Handles are owned by their top event, which keeps them ordered by name
// (VORNEvent::NewHandle, GetHandle, DeleteHandle) as results of its own
// (VORNResult); the cutset pipeline finds their systems and cutsets as
// VORNMCSResult.
//
// The handle is also the unit of quantification. It lists, once at
// construction, the basic events below its top event (every event without
// definition, in depth-first post-order) and the parameters their
// distributions use (each once, at its first reference, after the
// parameters its own definition uses). Computations at a mission time t
// store their results on the model's events, not in the handle: the
// top-event probability on the top event, each basic event's probability
// and marginal importance factor on the basic event; a later computation
// through any handle sharing those events overwrites them.
//
// Derived factors read those stored values: with P the top event's
// probability, p the basic event's and M its marginal importance factor,
//   Pr|1 = P - p*M + M,  Pr|0 = P - p*M,
//   CIF = p*M / P,  DIF = p*Pr|1 / P,  RAW = Pr|1 / P,  FV = (P - Pr|0) / P
//   (each 0 when P is 0),  RRW = P / Pr|0 (0 when Pr|0 is 0).
// The guards compare with exact zero.
//
// Counted as "VORNHandle".

#include <vector>

#include "engine/mcs/VORNMCSResult.h"

class DRUVList;
class DRUVListCursor;
class DRUVCurve;
class DRUVRandomizer;
class VORNFailureIntensityCurve;
class VORNMCSFlatSum;
class VORNStochasticExpression;
class VORNStochasticVariable;
class VORNEvent;
class VORNMCSSet;
class VORNSystem;

class VORNHandle final : public VORNMCSResult {
 public:
  enum Type : int {
    SYSTEM = 0,
    MINIMAL_CUTSETS = 1,
  };

  // Both copy the name, take ownership of the result (which may be null)
  // and fill the lists of basic events and parameters.
  VORNHandle(VORNEvent* topEvent, const char* name, VORNMCSSet* mcsSet);
  VORNHandle(VORNEvent* topEvent, const char* name, VORNSystem* system);
  // Deletes the lists (not their items), the result and the name.
  ~VORNHandle() override;
  VORNHandle(const VORNHandle&) = delete;
  VORNHandle& operator=(const VORNHandle&) = delete;
  // Deleter for containers.
  static void Delete(void* item);
  // The system builder's keeper (VORNSystemBuilder::SetSystemKeeper): a new
  // system handle `name` on the event, replacing one of that name.
  static void KeepSystem(VORNEvent* event, const char* name, VORNSystem* system);
  // The cutset pipeline's keeper (VORNCutsetPipeline::SetCutsetKeeper): a
  // new minimal-cutset handle `name` on the event, replacing one of that
  // name.
  static void KeepMCSSet(VORNEvent* event, const char* name, VORNMCSSet* set);

  VORNEvent* GetTopEvent() const { return topEvent_; }
  const char* GetName() const override { return name_; }
  int GetType() const { return type_; }
  // The system of a SYSTEM handle, else null.
  VORNSystem* GetSystem() const override { return type_ == SYSTEM ? system_ : nullptr; }
  // The set of a MINIMAL_CUTSETS handle, else null.
  VORNMCSSet* GetMCSSet() const override {
    return type_ == MINIMAL_CUTSETS ? mcsSet_ : nullptr;
  }

  // The parameters (VORNStochasticVariable) and basic events (VORNEvent);
  // the lists belong to the handle, their items to the model.
  DRUVList* GetParameters() const { return parameters_; }
  DRUVList* GetBasicEvents() const { return basicEvents_; }
  // The caller deletes the cursors.
  DRUVListCursor* NewCursorOnParameters() const;
  DRUVListCursor* NewCursorOnBasicEvents() const;
  // Empties and refills both lists from the top event's current tree.
  void UpdateBasicEventsAndParameters();

  // Raw-string order of the names (a missing name first).
  int CompareName(const char* name) const;
  int CompareNames(const VORNHandle* other) const;
  // Container forms: (handle, name) and (handle, handle).
  static int CompareName(void* item, void* name);
  static int CompareNames(void* a, void* b);
  // Difference of the kinds.
  int CompareType(int type) const { return type_ - type; }
  int CompareTypes(const VORNHandle* other) const { return type_ - other->type_; }
  static int CompareType(void* item, void* type);
  static int CompareTypes(void* a, void* b);

  // ---- Quantification at mission time t -------------------------------------------------
  // Each parameter, in list order, takes the value of its definition at t.
  void ComputeValuesOfParameters(double t);
  // The parameters, then each basic event's probability: its distribution
  // evaluated as a probability at t, or 1 without distribution. For a
  // minimal-cutset handle the probabilities are also written into the
  // manager's entries at the events' MCS indices (events without an index
  // have no entry to write).
  void ComputeProbabilitiesOfBasicEvents(double t);
  // The probabilities, then the top event's probability: the rare-event sum
  // of the cutsets clamped to [0, 1]; 0 for a system handle.
  void ComputeTopEventProbability(double t);
  // As ComputeTopEventProbability, then each basic event's marginal
  // importance factor (0 for an event of no cutset). A system handle only
  // stores 0 on the top event.
  void ComputeImportanceFactorsOfBasicEvents(double t);

  // ---- Random deviates --------------------------------------------------------------------
  // Draws the deviates of every parameter's definition, in list order (each
  // parameter once, however many events use it).
  void DrawRandomDeviatesOfParameters(DRUVRandomizer* randomizer);
  // The parameters as above, then the distribution of each basic event that
  // has one, in list order.
  void DrawRandomDeviatesOfBasicEvents(DRUVRandomizer* randomizer);
  // The same walks setting every deviate to its central value; the second
  // resets the parameters, then the basic events. Every single computation
  // starts from here, so a sampling leaves no trace in later results.
  void ResetRandomDeviatesOfParameters();
  void ResetRandomDeviatesOfBasicEvents();

  // ---- Sensitivity analysis ---------------------------------------------------------------
  // The top event's measure, emptied, with a quantilizer for that many
  // quantiles and a bin table for that many bins (none for 0). Both counts
  // lie in [0, DRUVMeasure::MAXIMUM_SIZE].
  void ResetSensitivityMeasureOfTopEvent(int quantiles, int bins);
  // The measure of each basic event, or each parameter, of the lists,
  // emptied, without quantilizer or bin table.
  void ResetSensitivityMeasuresOfBasicEvents();
  void ResetSensitivityMeasuresOfParameters();
  // The current top-event probability, each basic event's current
  // probability, or each parameter's current value (as a real) into the
  // measure reset above.
  void AddCurrentTopEventProbabilityToItsSensitivityMeasure();
  void AddCurrentProbabilitiesOfBasicEventsToTheirSensitivityMeasures();
  void AddCurrentValuesOfParametersToTheirSensitivityMeasures();
  // Monte Carlo sampling of the top-event probability at t: the measures
  // are reset (parameters' and basic events' only when asked), then each of
  // the tries (none when tries <= 0) draws new deviates, computes the
  // top-event probability and adds the values to the measures. The
  // randomizer is not reseeded: consecutive analyses continue its stream.
  // Afterwards the events and parameters hold the values of the last try.
  // A try costs the draws, the parameter and event evaluations and one walk
  // of the cutset tree; it allocates nothing.
  void PerformSensitivityAnalysisOnTopEventProbability(double t, int tries,
                                                       DRUVRandomizer* randomizer, int quantiles,
                                                       int bins, bool withParameters,
                                                       bool withBasicEvents);

  // ---- Failure intensity ------------------------------------------------------------------
  // The parameters at t, then each basic event's probability and
  // unconditional failure intensity from its distribution (probability 1
  // and intensity 0 without one), the probabilities loaded into the
  // manager.
  void ComputeProbabilitiesAndUnconditionalFailureIntensitiesOfBasicEvents(double t);
  // As above, then in one walk of the cutset tree the top-event probability
  // and the top event's unconditional failure intensity w = the sum over
  // the basic events of their marginal importance factor times their
  // intensity (the derivative of the rare-event sum along the intensities),
  // both stored on the top event; the events' own importance factors are
  // left as they are. A system handle stores 0.
  void ComputeTopEventUnconditionalFailureIntensity(double t);
  double GetTopEventUnconditionalFailureIntensity() const;

  // ---- Time curves ---------------------------------------------------------------------
  // Dates are in the unit of the mission time. A curve computation fails,
  // setting error and leaving the curve with the points made so far, when
  // the curve would hold more than MAXIMUM_NUMBER_OF_CURVE_POINTS points
  // (regular, singular and refined together): a step or a test interval
  // far too small for the range would otherwise run without end or
  // exhaust the memory. The counts are checked before any point is
  // computed, except for the refinement, which stops at the limit.
  static constexpr int MAXIMUM_NUMBER_OF_CURVE_POINTS = 10000000;

  // Nothing when the curve has a point at t; otherwise the top-event
  // probability at t becomes a new point. One walk of the cutset tree.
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

  // The same for (Q, w) points, from date 0. Two walks of the cutset tree
  // per point at most (the intensities of the basic events may evaluate
  // their distributions more than once).
  void ComputePointOfTopEventFailureIntensity(double t, VORNFailureIntensityCurve* curve);
  void ComputeSingularPointsOfTopEventFailureIntensity(int& error, double last,
                                                       VORNFailureIntensityCurve* curve);
  void SmoothCurveOfTopEventFailureIntensity(int& error, double ratio,
                                             VORNFailureIntensityCurve* curve);
  void ComputeCurveOfTopEventFailureIntensity(int& error, double last, double step,
                                              bool addSingularPoints, bool smooth, double ratio,
                                              VORNFailureIntensityCurve* curve);

  // ---- Readers of the stored results ----------------------------------------------------
  double GetTopEventProbability() const;
  double GetProbabilityOfBasicEvent(const VORNEvent* event) const;
  double GetMarginalImportanceFactorOfBasicEvent(const VORNEvent* event) const;
  // The number of cutsets containing the event, as counted by the last
  // importance computation; 0 for a system handle.
  int GetNumberOfOccurrencesOfBasicEvent(const VORNEvent* event) const;
  // Pr|1 (value true) or Pr|0 (value false).
  double GetConditionalProbabilityOfBasicEvent(const VORNEvent* event, bool value) const;
  double GetCriticalImportanceFactorOfBasicEvent(const VORNEvent* event) const;
  double GetDiagnosisImportanceFactorOfBasicEvent(const VORNEvent* event) const;
  double GetRiskAchievementWorthOfBasicEvent(const VORNEvent* event) const;
  double GetRiskReductionWorthOfBasicEvent(const VORNEvent* event) const;
  double GetFusselVeselyImportanceFactorOfBasicEvent(const VORNEvent* event) const;

 private:
  VORNEvent* topEvent_ = nullptr;     // not owned
  char* name_ = nullptr;              // owned raw string
  int type_ = SYSTEM;
  VORNSystem* system_ = nullptr;      // owned result of a SYSTEM handle
  VORNMCSSet* mcsSet_ = nullptr;      // owned result of a MINIMAL_CUTSETS handle
  DRUVList* parameters_ = nullptr;    // owned list; parameters not owned
  DRUVList* basicEvents_ = nullptr;   // owned list; events not owned
  // The same two lists as flat arrays, for the loops that run once per
  // computation or per sampling try.
  std::vector<VORNStochasticVariable*> parameterArray_;
  std::vector<VORNEvent*> basicEventArray_;
  // Intensities of the basic events by MCS index, kept from one point of a
  // failure-intensity curve to the next.
  std::vector<double> intensities_;
  // A flat copy of the cutset tree while a computation of many top-event
  // probabilities runs (between _BeginRepeatedSums and _EndRepeatedSums);
  // null otherwise. Owned.
  VORNMCSFlatSum* flatSum_ = nullptr;
  void _BeginRepeatedSums();
  void _EndRepeatedSums();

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
