#pragma once
// Parent counts of a top event's cone: how many times the formulas of the
// cone refer to each of its events. Owned by the interpreter, which prints
// the counts for the "print numbers-of-parents" command. Counted as
// "VORNAnalyzer".
//
// The counts live on the events, as the integer attribute
// NUMBER_OF_PARENTS (VORNEvent::GetNumberOfParents, which the printer
// reads); an event without the attribute counts 0. Only formulas
// of events inside the cone count, so the top event itself always counts 0,
// and a reference written twice in one formula counts twice.

#include "engine/model/VORNEvent.h"

class DRUVAVLTree;
class VORNGate;
class VORNInterpreter;

class VORNAnalyzer {
 public:
  static constexpr const char* NUMBER_OF_PARENTS = VORNEvent::NUMBER_OF_PARENTS;

  explicit VORNAnalyzer(VORNInterpreter* interpreter);
  ~VORNAnalyzer();
  VORNAnalyzer(const VORNAnalyzer&) = delete;
  VORNAnalyzer& operator=(const VORNAnalyzer&) = delete;

  VORNInterpreter* GetInterpreter() const { return interpreter_; }

  // Counts the parents of every event of the top event's cone (the top
  // included) from scratch, and returns a new tree, owned by the caller
  // (its events are not), holding those events by decreasing count; events
  // of equal count keep the post-order of the cone, in which every event
  // comes after the events its formula refers to. The counts stay on the
  // events. Uses the visit marks of the events and clears them.
  void SortDescendantsByDecreasingNumbersOfParents(VORNEvent* top, DRUVAVLTree*& sorted);

  static int GetNumberOfParents(VORNEvent* event);
  static void IncrementNumberOfParents(VORNEvent* event);
  // Removes the attribute.
  static void ResetNumberOfParents(VORNEvent* event);
  // Adds 1 to the count of the event of each reference in the formula (the
  // formula itself included when it is a reference). Any depth of nesting.
  static void _IncrementNumbersOfParents(VORNGate* formula);

  // Container callbacks over events: the count of an item, returned as
  // the integer it is; the count of the second item minus that of the
  // first, which orders a tree by decreasing count.
  static int GetNumberOfParents(void* item);
  static int CompareNumbersOfParents(void* a, void* b);

 private:
  VORNInterpreter* interpreter_ = nullptr;  // not owned
};
