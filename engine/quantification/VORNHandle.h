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
// parameters its own definition uses), and it loads their values at a
// mission time: the parameters' values, the basic events' probabilities
// (and failure intensities), stored on the model's events and, for a
// minimal-cutset handle, in the manager's entries at the events' MCS
// indices, where an evaluator of the top event reads them.
//
// The computations themselves are analyses that the handle owns, each
// holding its own figures: probability (VORNProbabilityAnalysis),
// importance factors (VORNImportanceAnalysis), Monte Carlo sampling
// (VORNUncertaintyAnalysis) and time curves (VORNCurveAnalysis). They all
// ask one evaluator of the top-event probability (VORNTopEventEvaluator),
// that of the method of quantification in use: a minimal-cutset handle's is
// by default the rare-event sum of its cutsets (VORNRareEventEvaluator), or
// the min-cut upper bound (VORNMCUBEvaluator); a system handle's is the
// exact probability from the decision diagrams of its systems
// (VORNExactEvaluator), which it has only once asked for that method; the
// handle owns the evaluator of each method it was asked for. Without
// evaluator a handle quantifies to 0.
// The quantification operations below are the analyses' computations. They
// also store their results on the model's events: the top-event
// probability (and failure intensity) on the top event, each basic event's
// probability and marginal importance factor on the basic event; a later
// computation through any handle sharing those events overwrites them. The
// readers of the top-event and basic-event probabilities read the events;
// those of the importance factors read the importance analysis (the
// events' stored figures for an event it does not list); see
// VORNImportanceAnalysis for the factors.
//
// Counted as "VORNHandle".

#include <vector>

#include "engine/mcs/VORNMCSResult.h"
#include "engine/quantification/VORNCurveAnalysis.h"

class DRUVList;
class DRUVListCursor;
class DRUVCurve;
class DRUVRandomizer;
class VORNFailureIntensityCurve;
class VORNImportanceAnalysis;
class VORNProbabilityAnalysis;
class VORNRareEventEvaluator;
class VORNStochasticVariable;
class VORNTopEventEvaluator;
class VORNUncertaintyAnalysis;
class VORNEvent;
class VORNExactEvaluator;
class VORNMCSSet;
class VORNMCUBEvaluator;
class VORNSystem;

class VORNHandle final : public VORNMCSResult {
 public:
  enum Type : int {
    SYSTEM = 0,
    MINIMAL_CUTSETS = 1,
  };

  // Both copy the name, take ownership of the result (which may be null),
  // fill the lists of basic events and parameters and make the analyses.
  VORNHandle(VORNEvent* topEvent, const char* name, VORNMCSSet* mcsSet);
  VORNHandle(VORNEvent* topEvent, const char* name, VORNSystem* system);
  // Deletes the analyses, the lists (not their items), the result and the
  // name.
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
  // The same two lists as arrays, for the loops of the analyses.
  const std::vector<VORNStochasticVariable*>& GetParameterArray() const { return parameterArray_; }
  const std::vector<VORNEvent*>& GetBasicEventArray() const { return basicEventArray_; }
  // Empties and refills both lists from the top event's current tree.
  void UpdateBasicEventsAndParameters();

  // ---- Analyses ----------------------------------------------------------------------------
  // Owned by the handle, made with it; each holds the figures of its last
  // computation.
  VORNProbabilityAnalysis* GetProbabilityAnalysis() const { return probability_; }
  VORNImportanceAnalysis* GetImportanceAnalysis() const { return importance_; }
  VORNUncertaintyAnalysis* GetUncertaintyAnalysis() const { return uncertainty_; }
  VORNCurveAnalysis* GetCurveAnalysis() const { return curves_; }
  // The evaluator the analyses ask. By default the handle's own of the
  // rare-event sum of the cutsets, none for a system handle (or a
  // minimal-cutset handle without set). UseEvaluator hands every analysis
  // another method (not owned; it must outlive its use), null the handle's
  // rare-event sum again.
  VORNTopEventEvaluator* GetEvaluator() const { return evaluator_; }
  void UseEvaluator(VORNTopEventEvaluator* evaluator);

  // ---- Methods of quantification -------------------------------------------------------------
  // The methods by which the analyses compute the top-event probability,
  // and their names in scripts, in the same order (the names end with
  // null). The rare-event sum is the default. The first two read the
  // cutsets of a minimal-cutset handle; the exact one reads the systems of
  // a system handle.
  enum ProbabilityMethod : int {
    RARE_EVENT = 0,
    MCUB = 1,
    EXACT = 2,
  };
  static constexpr const char* PROBABILITY_METHOD_NAMES[] = {"rare-event", "mcub", "exact",
                                                             nullptr};
  // The method of that name, or -1.
  static int FindProbabilityMethod(const char* name);
  // Every analysis asks the evaluator of the method from now on; the
  // handle makes it at the first use and keeps it. Nothing changes for a
  // handle without the result the method reads (a cutset set for the first
  // two, a system for the exact one): it keeps the evaluator it has.
  void UseProbabilityMethod(ProbabilityMethod method);
  // The exact method's evaluator, made by UseProbabilityMethod(EXACT) on a
  // system handle, else null. Its diagrams are built by its Prepare, which
  // the caller runs with its node budget before the analyses.
  VORNExactEvaluator* GetExactEvaluator() const { return exact_; }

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
  // The probability analysis: the probabilities, then the top event's
  // probability by the evaluator in use (by default the rare-event sum of
  // the cutsets clamped to [0, 1]); 0 for a system handle.
  void ComputeTopEventProbability(double t);
  // The importance analysis: as ComputeTopEventProbability, then each basic
  // event's marginal importance factor (0 for an event of no cutset) and
  // conditional probabilities. A system handle only stores 0 on the top
  // event.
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
  // The uncertainty analysis and its measures.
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
  // The curve analysis: as above, then in one walk of the cutset tree the
  // top-event probability and the top event's unconditional failure
  // intensity w = the sum over the basic events of their marginal
  // importance factor times their intensity (the derivative of the
  // evaluator's probability along the intensities), both stored on the top
  // event;
  // the events' own importance factors are left as they are. A system
  // handle stores 0.
  void ComputeTopEventUnconditionalFailureIntensity(double t);
  // w of the curve analysis' last point.
  double GetTopEventUnconditionalFailureIntensity() const;

  // ---- Time curves ---------------------------------------------------------------------
  // The curve analysis on curves given by the caller (see VORNCurveAnalysis).
  static constexpr int MAXIMUM_NUMBER_OF_CURVE_POINTS =
      VORNCurveAnalysis::MAXIMUM_NUMBER_OF_CURVE_POINTS;

  // Each a call of the curve analysis's operation of the same name, whose
  // header states what it computes, its points and its limits.
  void ComputePointOfTopEventProbability(double t, DRUVCurve* curve);
  void ComputeSingularPointsOfTopEventProbability(int& error, double first, double last,
                                                  DRUVCurve* curve);
  void SmoothCurveOfTopEventProbability(int& error, double ratio, DRUVCurve* curve);
  void ComputeCurveOfTopEventProbability(int& error, double first, double last, double step,
                                         bool addSingularPoints, bool smooth, double ratio,
                                         DRUVCurve* curve);

  void ComputePointOfTopEventFailureIntensity(double t, VORNFailureIntensityCurve* curve);
  void ComputeSingularPointsOfTopEventFailureIntensity(int& error, double last,
                                                       VORNFailureIntensityCurve* curve);
  void SmoothCurveOfTopEventFailureIntensity(int& error, double ratio,
                                             VORNFailureIntensityCurve* curve);
  void ComputeCurveOfTopEventFailureIntensity(int& error, double last, double step,
                                              bool addSingularPoints, bool smooth, double ratio,
                                              VORNFailureIntensityCurve* curve);

  // ---- Readers of the results --------------------------------------------------------------
  // The probabilities stored on the events.
  double GetTopEventProbability() const;
  double GetProbabilityOfBasicEvent(const VORNEvent* event) const;
  // The importance analysis' figures.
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
  VORNRareEventEvaluator* rareEvent_ = nullptr;      // owned; null without cutset set
  VORNMCUBEvaluator* mcub_ = nullptr;                // owned; made at its first use
  VORNExactEvaluator* exact_ = nullptr;              // owned; made at its first use
  VORNTopEventEvaluator* evaluator_ = nullptr;       // the one in use: rareEvent_ or not owned
  VORNProbabilityAnalysis* probability_ = nullptr;   // owned
  VORNImportanceAnalysis* importance_ = nullptr;     // owned
  VORNUncertaintyAnalysis* uncertainty_ = nullptr;   // owned
  VORNCurveAnalysis* curves_ = nullptr;              // owned
  void _CreateAnalyses();
};
