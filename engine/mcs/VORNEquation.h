#pragma once
// An equation of a Boolean system: its left member, the fanout variable, is
// true exactly when at least k (the min) of its literals are true. "and",
// "or", "atleast" and a single literal all take this one form.
//
// Besides its definition the equation keeps the counters that the cutset
// search updates incrementally, in this order:
//   - the number of literals whose candidate value is <>F, <>T, []F and []T
//     (indexed by VORNVariable::Value);
//   - k (a copy of the min) and kbar = size - k + 1, the number of false
//     literals that falsify the equation;
//   - the cutset count: k minus the number of literals that are true under
//     the cutset valuation; the fanout is true in that valuation exactly
//     when the count is <= 0;
//   - for the choice of a literal: the number of literals whose variable is
//     undecided but was assigned before in the walk, and a position before
//     which every literal is decided (kept by the walker, which undoes its
//     moves when it backtracks).
//
// The literal table is owned; literals are numbered from 0. Accessors by
// position ignore positions out of range (see each one). Equations are
// created by their system, which numbers them. Counted as "VORNEquation".

#include "engine/mcs/VORNLiteral.h"

class DRUVAttributeList;
class VORNSystem;
class VORNVariable;

class VORNEquation {
 public:
  VORNEquation();
  ~VORNEquation();
  VORNEquation(const VORNEquation&) = delete;
  VORNEquation& operator=(const VORNEquation&) = delete;

  VORNSystem* GetSystem() const { return system_; }
  int GetNumber() const { return number_; }
  // Used by the system that creates the equation.
  void SetSystem(VORNSystem* system, int number) {
    system_ = system;
    number_ = number;
  }

  VORNVariable* GetFanout() const { return fanout_; }
  // Makes the variable the left member and the equation its definition
  // (a previous fanout loses its definition).
  void SetFanout(VORNVariable* variable);

  // ---- Literals (numbered from 0) --------------------------------------------
  int GetSize() const { return size_; }
  // Replaces the table by n literals without variable, of negative polarity.
  void CreateFaninTable(int n);
  VORNLiteral* GetFirstLiteral() const { return literals_; }
  VORNLiteral* GetLastLiteral() const { return size_ > 0 ? literals_ + size_ - 1 : nullptr; }
  // Null out of range.
  VORNLiteral* GetLiteral(int i) const { return i >= 0 && i < size_ ? literals_ + i : nullptr; }
  // Null out of range.
  VORNVariable* GetFaninVariable(int i) const;
  // True out of range.
  bool GetFaninPolarity(int i) const;
  // Null and true out of range.
  void GetFanin(int i, VORNVariable*& variable, bool& polarity) const;
  // Ignored out of range.
  void SetFanin(int i, VORNVariable* variable, bool polarity);
  // Exchanges two literals; ignored when either is out of range.
  void SwapFanins(int i, int j);

  int GetMin() const { return min_; }
  void SetMin(int min) { min_ = min; }

  // ---- Counters of the search ---------------------------------------------------
  // The number of literals of that candidate value (0 for another number).
  int GetNumberOfLiterals(int value) const { return value >= 0 && value < 4 ? counts_[value] : 0; }
  int GetK() const { return k_; }
  int GetKBar() const { return kbar_; }
  int GetCutsetCount() const { return cutsetCount_; }
  int GetNumberOfReassignableLiterals() const { return reassignable_; }
  // The four value counters from the literals' current values; k from the
  // min, kbar = size - k + 1; the reassignable literals (undecided, with an
  // assignment count above 0) counted, the decided prefix back to 0.
  void ResetCandidateCounts();
  // The value of the right member from the counters: []T when the true
  // literals reach k; else <>T when the true and possibly true ones do;
  // else []F when even the undecided ones cannot; else <>F.
  int GetRightMemberCandidateValue() const {
    if (counts_[3] >= k_) return 3;
    if (counts_[3] + counts_[1] >= k_) return 1;
    if (counts_[3] + counts_[1] + counts_[0] < k_) return 2;
    return 0;
  }
  // k minus the literals true under the cutset valuation (a positive
  // literal of a variable whose cutset value is true, or a negative literal
  // of one whose cutset value is false).
  void ResetCutsetCount();

  // ---- Attributes (created on first use; owned) ---------------------------------
  DRUVAttributeList* GetAttributes();

  // Clears the counters of the search (the definition stays).
  void Reset();

 private:
  friend class VORNSystem;
  friend class VORNVariable;
  friend class VORNWalker;

  // Hot state of the search first.
  int counts_[4] = {0, 0, 0, 0};          // literals per candidate value <>F, <>T, []F, []T
  int k_ = 0;                             // threshold copied from min_
  int kbar_ = 0;                          // size - k + 1: false literals that falsify
  int cutsetCount_ = 0;                   // k - literals true in the cutset valuation
  long pushedGeneration_ = -1;            // unit-stack generation of the last full push of the fanins
  int pushedValue_ = 0;                   // the value of that push
  int reassignable_ = 0;                  // literals of undecided variables assigned before in the walk
  int decidedPrefix_ = 0;                 // literals 0 .. decidedPrefix_ - 1 are decided
  int size_ = 0;                          // number of literals
  VORNLiteral* literals_ = nullptr;       // owned table of size_ literals
  VORNVariable* fanout_ = nullptr;        // the variable this equation defines
  int min_ = 0;                           // the threshold k of the definition
  int number_ = 0;                        // index in the system
  VORNSystem* system_ = nullptr;          // the owning system
  DRUVAttributeList* attributes_ = nullptr;  // owned; null until asked for
};
