#pragma once
// Statistics of the last cutset search. The walker resets the observer at
// the start of each walk and counts; the build command fills in what the
// walker does not know (the model figures, the cutoff and the running
// time) once the computation is over.
//
// Counters are 64-bit: the number of assignments of a large search exceeds
// the range of an int. Counted as "VORNWalkObserver".

class VORNSystem;

class VORNWalkObserver {
 public:
  VORNWalkObserver();
  ~VORNWalkObserver();
  VORNWalkObserver(const VORNWalkObserver&) = delete;
  VORNWalkObserver& operator=(const VORNWalkObserver&) = delete;

  // Every counter and figure back to 0, the top event name to "?", the
  // running time to "0.0" and no system.
  void Reset();

  // ---- Filled by the caller after the walk ---------------------------------------------
  int GetNumberOfGates() const { return numberOfGates_; }
  void SetNumberOfGates(int n) { numberOfGates_ = n; }
  int GetNumberOfBasicEvents() const { return numberOfBasicEvents_; }
  void SetNumberOfBasicEvents(int n) { numberOfBasicEvents_ = n; }
  int GetNumberOfModules() const { return numberOfModules_; }
  void SetNumberOfModules(int n) { numberOfModules_ = n; }
  int GetMaximumOrder() const { return maximumOrder_; }
  void SetMaximumOrder(int order) { maximumOrder_ = order; }
  double GetMinimumProbability() const { return minimumProbability_; }
  void SetMinimumProbability(double p) { minimumProbability_ = p; }
  // "?" when unset. Stores a copy.
  const char* GetTopEventName() const;
  void SetTopEventName(const char* name);
  // "0.0" when unset. Stores a copy.
  const char* GetRunningTime() const;
  void SetRunningTime(const char* seconds);
  VORNSystem* GetSystem() const { return system_; }
  void SetSystem(VORNSystem* system) { system_ = system; }

  // ---- Counted by the walker ----------------------------------------------------------------
  long GetNumberOfUnitPropagations() const { return unit_; }           // "#unit"
  long GetNumberOfCutoffAssignments() const { return cutoff_; }        // "#cutoff"
  long GetNumberOfBranchings() const { return branching_; }            // "#branching"
  long GetNumberOfDeadEnds() const { return deadEnds_; }               // "#dead-ends"
  long GetNumberOfCutoffs() const { return cutoffs_; }                 // "#cutoffs"
  long GetNumberOfNonMinimalCutsets() const { return nonMinimalCutsets_; }  // "#non-minimal-cutsets"
  long GetNumberOfMinimalCutsets() const { return minimalCutsets_; }   // "#minimal-cutsets"
  long GetNumberOfAlreadyPresentCutsets() const { return alreadyPresent_; }
  long GetNumberOfAssignments() const { return assignments_; }         // "#assignments"

 private:
  friend class VORNWalker;

  int numberOfGates_ = 0;
  int numberOfBasicEvents_ = 0;
  int numberOfModules_ = 0;
  int maximumOrder_ = 0;
  double minimumProbability_ = 0;
  long unit_ = 0;               // unit propagations
  long cutoff_ = 0;             // cutoff assignments
  long branching_ = 0;          // choices
  long deadEnds_ = 0;           // falsified branches
  long cutoffs_ = 0;            // pruned branches
  long nonMinimalCutsets_ = 0;  // satisfied branches whose cutset is not minimal
  long minimalCutsets_ = 0;     // minimal cutsets stored
  long alreadyPresent_ = 0;     // minimal cutsets found already in the tree
  long assignments_ = 0;        // candidate values set
  char* topEventName_ = nullptr;  // owned copy; null reads "?"
  char* runningTime_ = nullptr;   // owned copy; null reads "0.0"
  VORNSystem* system_ = nullptr;  // borrowed
};
