#pragma once
// A system of Boolean equations: the flat form of a fault tree on which the
// cutset search works.
//
// Each variable (VORNVariable) stands for an event: input variables (basic
// events, modules) have no definition, every other variable is the fanout
// of exactly one equation (VORNEquation), a threshold formula over literals.
// The top variable is the one that occurs in no equation.
//
// The variables and the equations are each one array of a fixed count,
// created with the system (every variable and equation knows its system and
// its index); the system owns them, with their literal and occurrence
// tables. A dictionary orders the named variables by name: its order is the
// alphabetical order in which the search and the build command go through
// input variables.
//
// The system also keeps the cutset valuation (see VORNVariable): setting
// the cutset value of an input variable propagates to every internal
// variable above it, so the valuation always agrees with the equations.
//
// Walks from the top variable mark variables with their flag and clear the
// marks before returning. Counted as "VORNSystem".

class DRUVAVLTree;
class DRUVAVLTreeCursor;
class VORNEquation;
class VORNVariable;

class VORNSystem {
 public:
  // Creates that many variables and equations (none for a count below 1).
  VORNSystem(int variables, int equations);
  ~VORNSystem();
  VORNSystem(const VORNSystem&) = delete;
  VORNSystem& operator=(const VORNSystem&) = delete;

  const char* GetName() const { return name_; }
  // A number that no other system of this run bears, given at construction
  // (an address may serve again once a system is deleted; this number not):
  // whoever keeps what it derived from a system tells by it whether the
  // system it finds is still that one.
  unsigned long long GetSerialNumber() const { return serialNumber_; }
  // Stores a copy.
  void SetName(const char* name);

  // ---- Variables ---------------------------------------------------------------
  int GetNumberOfVariables() const { return numberOfVariables_; }
  // Null out of range.
  VORNVariable* GetVariable(int index) const;
  // Null when no variable has that name.
  VORNVariable* GetVariable(const char* name) const;
  // Names the variable of that index and enters it in the dictionary
  // (ignored out of range).
  void SetVariable(int index, const char* name);
  // A cursor on the named variables in name order; the caller deletes it.
  DRUVAVLTreeCursor* NewCursorOnDictionary() const;
  DRUVAVLTree* GetDictionary() const { return dictionary_; }
  // Set by BuildListsOfOccurrences; null before.
  VORNVariable* GetTopVariable() const { return topVariable_; }
  // Variables without definition.
  int GetNumberOfAtomicVariables() const;
  // Input variables that stand for a module: an input variable whose event
  // has a definition (the builder makes an event with a definition an input
  // variable only when it is a module).
  int GetNumberOfModules() const;
  static bool IsModuleVariable(const VORNVariable* variable);

  // ---- Equations -----------------------------------------------------------------
  int GetNumberOfEquations() const { return numberOfEquations_; }
  // Null out of range.
  VORNEquation* GetEquation(int index) const;

  // ---- Preparation for the search ------------------------------------------------
  // Counts, for each variable and polarity, the literals of all equations
  // that use it, makes its occurrence tables of exactly those sizes and
  // fills them in equation order, then literal order. The top variable
  // becomes the variable that occurs nowhere (the last in index order when
  // there are several). Literals without a variable are skipped.
  void BuildListsOfOccurrences();
  // For every variable reachable from the top: an input variable gets <>F,
  // no unit value and cutset value false; an internal variable, after the
  // variables of its equation, gets fresh candidate counts, the value of its
  // right member, no unit value, a fresh cutset count and the cutset value
  // of its equation.
  void ResetWalkValuations();
  // For every variable reachable from the top, its highest event
  // probability: for an input variable its highest cutset probability; for
  // an internal variable 1 when k = 0 or one of its literals is negative,
  // else the largest value among the variables of its literals (0 with no
  // literal). It bounds the probability of any cutset that makes the
  // variable true.
  void ComputeHighestEventProbabilities();

  // ---- Cutset valuation ------------------------------------------------------------
  bool GetVariableCutsetValue(const VORNVariable* variable) const;
  // For input variables: VORNVariable::SetCutsetValue.
  void SetVariableCutsetValue(VORNVariable* variable, bool value);
  // The cutset value the top variable would have with the variable's
  // cutset value false; the valuation is left as it is.
  bool IsTopTrueWithout(VORNVariable* variable);
  // No negative literal (known once the occurrence tables are built).
  bool IsMonotone() const { return monotone_; }

  // Every variable (VORNVariable::Reset) and equation (VORNEquation::Reset)
  // back to the state before any walk.
  void Reset();

  // Fills the post-order table with the variables reachable from the top
  // variable, each after the variables of its equation, and returns their
  // number (0 without a top variable). The table stays valid until the next
  // call. Uses the flags and clears them.
  int _CollectVariablesFromTop();
  VORNVariable** _GetPostOrder() const { return postOrder_; }

 private:
  friend class VORNVariable;

  // Gives the variable the new cutset value and updates every equation
  // above it; each internal variable whose equation changes value is
  // changed in turn (pending ones wait on an explicit stack, so tall
  // systems do not exhaust the call stack).
  void _ChangeCutsetValue(VORNVariable* variable, bool value);
  // One variable's change: the counts of its equations, the fanouts that
  // cross their threshold pushed on the pending stack (order is its size).
  // True when the top's equation fell in a system without negations.
  bool _ApplyCutsetValue(VORNVariable* variable, bool value, int& order);
  // Doubles the pending stack / the trail.
  void _GrowPending();
  void _GrowTrail();

  char* name_ = nullptr;                  // owned copy
  unsigned long long serialNumber_ = 0;
  DRUVAVLTree* dictionary_ = nullptr;     // named variables by name; owned, items not
  VORNVariable* variables_ = nullptr;     // owned array of numberOfVariables_
  int numberOfVariables_ = 0;
  VORNEquation* equations_ = nullptr;     // owned array of numberOfEquations_
  int numberOfEquations_ = 0;
  VORNVariable* topVariable_ = nullptr;   // one of variables_; null until occurrences are built
  VORNVariable** postOrder_ = nullptr;    // owned scratch of _CollectVariablesFromTop
  VORNVariable** pending_ = nullptr;      // owned stack of _ChangeCutsetValue
  int pendingCapacity_ = 0;
  VORNVariable** trail_ = nullptr;      // owned: variables changed by IsTopTrueWithout
  int trailCapacity_ = 0;
  bool monotone_ = false;               // no negative literal: values only fall together
};
