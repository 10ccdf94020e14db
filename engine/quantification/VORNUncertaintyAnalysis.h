#pragma once
// Monte Carlo sampling of a handle's top-event probability at a mission
// time: each try draws new deviates for the distributions of the handle's
// parameters and basic events, computes the top-event probability through
// the probability analysis, and adds the values to the measures. The
// analysis holds the measures (DRUVMeasure, named after what they measure):
// one for the top event, with the quantilizer and bin table asked for, and
// when asked one per parameter and one per basic event of the handle's
// lists (in their order), without either.
//
// The randomizer is not reseeded: consecutive analyses continue its stream.
// Afterwards the events and parameters hold the values of the last try. A
// try costs the draws, the evaluations of the parameters and distributions
// and one evaluation of the top event; it allocates nothing beyond what the
// measures' tables take.
//
// Counted as "VORNUncertaintyAnalysis".

#include <cstddef>
#include <vector>

class DRUVMeasure;
class DRUVRandomizer;
class VORNHandle;
class VORNProbabilityAnalysis;

class VORNUncertaintyAnalysis {
 public:
  // Neither is owned; both must outlive the analysis.
  VORNUncertaintyAnalysis(VORNHandle* handle, VORNProbabilityAnalysis* probability);
  // Deletes the measures.
  ~VORNUncertaintyAnalysis();
  VORNUncertaintyAnalysis(const VORNUncertaintyAnalysis&) = delete;
  VORNUncertaintyAnalysis& operator=(const VORNUncertaintyAnalysis&) = delete;

  VORNHandle* GetHandle() const { return handle_; }

  // The measures are reset (the parameters' and basic events' only when
  // asked; those not asked for keep what they held), then each of the tries
  // (none when tries <= 0) samples the top-event probability at t.
  void Perform(double t, int tries, DRUVRandomizer* randomizer, int quantiles, int bins,
               bool withParameters, bool withBasicEvents);

  // The top event's measure, emptied, with a quantilizer for that many
  // quantiles and a bin table for that many bins (none for 0). Both counts
  // lie in [0, DRUVMeasure::MAXIMUM_SIZE].
  void ResetTopEventMeasure(int quantiles, int bins);
  // One measure per basic event, or parameter, of the handle's list,
  // emptied, without quantilizer or bin table.
  void ResetBasicEventMeasures();
  void ResetParameterMeasures();
  // The top event's current probability, each basic event's current
  // probability, or each parameter's current value (as a real) into the
  // measures reset above (which must exist and match the lists).
  void AddCurrentTopEventProbability();
  void AddCurrentProbabilitiesOfBasicEvents();
  void AddCurrentValuesOfParameters();

  // Null before the first reset.
  DRUVMeasure* GetTopEventMeasure() const { return topEventMeasure_; }
  // By position in the handle's list at the last reset.
  int GetNumberOfParameterMeasures() const { return static_cast<int>(parameterMeasures_.size()); }
  DRUVMeasure* GetParameterMeasure(int i) const { return parameterMeasures_[static_cast<size_t>(i)]; }
  int GetNumberOfBasicEventMeasures() const { return static_cast<int>(basicEventMeasures_.size()); }
  DRUVMeasure* GetBasicEventMeasure(int i) const {
    return basicEventMeasures_[static_cast<size_t>(i)];
  }

 private:
  VORNHandle* handle_ = nullptr;                     // not owned
  VORNProbabilityAnalysis* probability_ = nullptr;   // not owned
  DRUVMeasure* topEventMeasure_ = nullptr;           // owned
  std::vector<DRUVMeasure*> parameterMeasures_;      // owned measures
  std::vector<DRUVMeasure*> basicEventMeasures_;     // owned measures
};
