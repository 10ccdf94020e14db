#pragma once
// The results of one basic event within a minimal-cutset set: how many of
// the set's cutsets contain it, its probability (a copy of the manager's
// entry probability) and its marginal importance factor. Owned by the
// set's basic-event table. Counted as "VORNMCSBasicEvent".

class VORNEvent;
class VORNMCSManager;
class VORNMCSSet;

class VORNMCSBasicEvent {
 public:
  // No occurrence, probability and factor 0.
  VORNMCSBasicEvent(VORNMCSManager* manager, VORNMCSSet* set, VORNEvent* basicEvent);
  ~VORNMCSBasicEvent();
  VORNMCSBasicEvent(const VORNMCSBasicEvent&) = delete;
  VORNMCSBasicEvent& operator=(const VORNMCSBasicEvent&) = delete;

  VORNMCSManager* GetManager() const { return manager_; }
  VORNMCSSet* GetSet() const { return set_; }
  VORNEvent* GetBasicEvent() const { return basicEvent_; }

  int GetNumberOfOccurrences() const { return numberOfOccurrences_; }
  void ResetNumberOfOccurrences() { numberOfOccurrences_ = 0; }
  void IncrementNumberOfOccurrences(int n) { numberOfOccurrences_ += n; }

  double GetProbability() const { return probability_; }
  // The manager's entry probability at the event's MCS index.
  void UpdateProbability();

  double GetMarginalImportanceFactor() const { return marginalImportanceFactor_; }
  void ResetMarginalImportanceFactor() { marginalImportanceFactor_ = 0; }
  void IncreaseMarginalImportanceFactor(double x) { marginalImportanceFactor_ += x; }

  // The owning set's top-event probability.
  double GetTopEventProbability() const;

 private:
  VORNMCSManager* manager_ = nullptr;  // borrowed
  VORNEvent* basicEvent_ = nullptr;    // borrowed
  VORNMCSSet* set_ = nullptr;          // the owning set
  int numberOfOccurrences_ = 0;        // cutsets of the set that contain the event
  double probability_ = 0;
  double marginalImportanceFactor_ = 0;
};
