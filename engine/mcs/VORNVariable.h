#pragma once
// A variable of a Boolean system: an input variable (a basic event or a
// module, no definition) or an internal variable defined by one equation.
//
// Besides what it stands for (name, event, definition, the equations in
// which it occurs with each polarity, probabilities, MCS index) a variable
// carries the per-walk state of the cutset search:
//   - its candidate value (Value): undecided and taken as false (<>F) or as
//     true (<>T), or decided false ([]F) or true ([]T);
//   - its unit value: the value with which it waits on the unit stack of the
//     search, 0 when it does not wait;
//   - its cutset value: its value under the cutset valuation, in which the
//     inputs of the current cutset are true, the other inputs false, and
//     every internal variable has the value of its equation;
//   - its assignment count since the walk started and its highest event
//     probability (an upper bound of the probability of any cutset that
//     makes it true, computed before each walk).
//
// Variables are created by their system, in one array, which numbers them;
// the event is borrowed. Counted as "VORNVariable".

class DRUVAttributeList;
class VORNEquation;
class VORNEvent;
class VORNSystem;

class VORNVariable {
 public:
  // Candidate values, numbered as stored.
  enum Value : int {
    POSSIBLY_FALSE = 0,  // "<>F": not decided, currently taken as false
    POSSIBLY_TRUE = 1,   // "<>T": not decided, currently taken as true
    DECIDED_FALSE = 2,   // "[]F"
    DECIDED_TRUE = 3,    // "[]T"
  };

  VORNVariable();
  ~VORNVariable();
  VORNVariable(const VORNVariable&) = delete;
  VORNVariable& operator=(const VORNVariable&) = delete;

  // The opposite value swaps <>F and <>T, []F and []T.
  static int GetOppositeValue(int value) { return value ^ 1; }
  // "<>F", "<>T", "[]F", "[]T"; "<>F" for any number outside 1..3.
  static const char* GetCandidateValueString(int value);
  // "[]T" or "[]F".
  static const char* GetCutsetValueString(bool value);
  // A decided value ([]F or []T).
  static bool IsDecided(int value) { return value >= DECIDED_FALSE; }

  // ---- What the variable stands for ----------------------------------------------
  VORNSystem* GetSystem() const { return system_; }
  int GetNumber() const { return number_; }
  // Used by the system that creates the variable.
  void SetSystem(VORNSystem* system, int number) {
    system_ = system;
    number_ = number;
  }
  const char* GetName() const { return name_; }
  // Stores a copy (null for none). Use VORNSystem::SetVariable to name a
  // variable of a system: it also keeps the system's dictionary in order.
  void SetName(const char* name);
  VORNEvent* GetEvent() const { return event_; }
  void SetEvent(VORNEvent* event) { event_ = event; }
  VORNEquation* GetDefinition() const { return definition_; }
  // Normally set through VORNEquation::SetFanout.
  void SetDefinition(VORNEquation* equation) { definition_ = equation; }

  // No definition / a definition / no occurrence of either polarity.
  bool IsInputVariable() const { return definition_ == nullptr; }
  bool IsInternalVariable() const { return definition_ != nullptr; }
  bool IsOutputVariable() const { return positiveCount_ + negativeCount_ == 0; }
  static bool IsInputVariable(void* item);
  static bool IsInternalVariable(void* item);
  static bool IsOutputVariable(void* item);

  // ---- Occurrences: the equations whose literals use the variable ------------------
  int GetNumberOfOccurrences() const { return positiveCount_ + negativeCount_; }
  int GetNumberOfPositiveOccurrences() const { return positiveCount_; }
  int GetNumberOfNegativeOccurrences() const { return negativeCount_; }
  // Set the sizes of the tables that CreateOccurrenceTables makes.
  void SetNumberOfPositiveOccurrences(int n) { positiveCount_ = n; }
  void SetNumberOfNegativeOccurrences(int n) { negativeCount_ = n; }
  // Replaces both tables by tables of the current sizes, filled with null.
  void CreateOccurrenceTables();
  // Null out of range.
  VORNEquation* GetPositiveOccurrence(int i) const {
    return i >= 0 && i < positiveCount_ ? positiveOccurrences_[i] : nullptr;
  }
  VORNEquation* GetNegativeOccurrence(int i) const {
    return i >= 0 && i < negativeCount_ ? negativeOccurrences_[i] : nullptr;
  }
  // Ignored out of range.
  void SetPositiveOccurrence(int i, VORNEquation* equation);
  void SetNegativeOccurrence(int i, VORNEquation* equation);

  // ---- Probabilities --------------------------------------------------------------
  // 1.0 at creation.
  double GetProbability() const { return probability_; }
  void SetProbability(double p) { probability_ = p; }
  // 1.0 at creation.
  double GetHighestCutsetProbability() const { return highestCutsetProbability_; }
  void SetHighestCutsetProbability(double p) { highestCutsetProbability_ = p; }
  double GetHighestEventProbability() const { return highestEventProbability_; }
  void SetHighestEventProbability(double p) { highestEventProbability_ = p; }

  // ---- Walk state -------------------------------------------------------------------
  int GetFlag() const { return flag_; }
  void SetFlag(int flag) { flag_ = flag; }
  int GetCandidateValue() const { return candidateValue_; }
  void SetCandidateValue(int value) { candidateValue_ = value; }
  int GetUnitValue() const { return unitValue_; }
  void SetUnitValue(int value) { unitValue_ = value; }
  bool GetCutsetValue() const { return cutsetValue_; }
  long GetAssignmentCount() const { return assignmentCount_; }
  void SetAssignmentCount(long count) { assignmentCount_ = count; }
  // 0 until the search gives the variable the index of its event.
  int GetMCSIndex() const { return mcsIndex_; }
  void SetMCSIndex(int index) { mcsIndex_ = index; }

  // Flag this variable and every variable its equations reach (going down
  // through literals), or every variable whose equations reach it (going up
  // through occurrences); each walk stops at variables that already carry
  // the flag.
  void SetFlagsOfDescendants(int flag);
  void SetFlagsOfAncestors(int flag);

  // ---- Cutset valuation ---------------------------------------------------------------
  // Make the cutset value true (false) and update the cutset counts of the
  // equations in which the variable occurs, so that every internal variable
  // above keeps the value of its equation. Nothing when the value is
  // already the one asked for. Meant for input variables.
  void SatisfyInCutset();
  void FalsifyInCutset();
  // SatisfyInCutset or FalsifyInCutset.
  void SetCutsetValue(bool value);
  // Sets the value alone, without updating any equation.
  void ResetCutsetValue(bool value) { cutsetValue_ = value; }

  // ---- Names, for the system's dictionary ------------------------------------------------
  // Raw-string order of names (a missing name first).
  static int CompareNames(void* a, void* b);
  // (variable, name) for look-ups.
  static int CompareName(void* item, void* name);

  // ---- Attributes (created on first use; owned) -------------------------------------------
  DRUVAttributeList* GetAttributes();

  // Back to the state of a new walk: <>F, no unit value, cutset value false,
  // no assignment, flag 0.
  void Reset();

 private:
  friend class VORNEquation;
  friend class VORNSystem;
  friend class VORNWalker;
  friend class VORNCutset;
  friend class VORNUnitStack;
  friend class VORNResolvant;

  // Hot state of the search first.
  int candidateValue_ = POSSIBLY_FALSE;         // Value of the current branch
  int unitValue_ = 0;                           // pending value on the unit stack, 0 if none
  bool cutsetValue_ = false;                    // value under the cutset valuation
  int flag_ = 0;                                // visit mark, 0 between walks
  int resolvantCount_ = 0;                      // entries of the resolvant that hold it
  VORNEquation* definition_ = nullptr;          // the defining equation; null for an input
  int positiveCount_ = 0;                       // equations using the variable positively
  int negativeCount_ = 0;                       // equations using it negatively
  VORNEquation** positiveOccurrences_ = nullptr;  // owned table of positiveCount_ equations
  VORNEquation** negativeOccurrences_ = nullptr;  // owned table of negativeCount_ equations
  double highestEventProbability_ = 0;          // bound computed before each walk
  long assignmentCount_ = 0;                    // candidate values set since the walk began
  int mcsIndex_ = 0;                            // index of the event in the MCS entry table
  double probability_ = 1.0;                    // probability of an input variable
  double highestCutsetProbability_ = 1.0;       // highest probability of its cutsets
  VORNSystem* system_ = nullptr;                // the owning system
  int number_ = 0;                              // index in the system
  char* name_ = nullptr;                        // owned copy
  VORNEvent* event_ = nullptr;                  // borrowed
  DRUVAttributeList* attributes_ = nullptr;     // owned; null until asked for
};
