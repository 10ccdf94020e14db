#pragma once
// The unit stack of the cutset search: variables waiting for an implied
// value, last in first out. The pending value is kept in the variable's
// unit value (0 when it does not wait), so a variable waits at most once:
// pushing it again with the same value does nothing, with the opposite
// decided value is a conflict. Counted as "VORNUnitStack".

#include <cassert>

#include "engine/mcs/VORNVariable.h"

class VORNUnitStack {
 public:
  static constexpr int INITIAL_SIZE = 1024;

  explicit VORNUnitStack(int size = INITIAL_SIZE);
  ~VORNUnitStack();
  VORNUnitStack(const VORNUnitStack&) = delete;
  VORNUnitStack& operator=(const VORNUnitStack&) = delete;

  int GetSize() const { return size_; }
  int GetOrder() const { return order_; }
  bool IsEmpty() const { return order_ == 0; }
  // Grows the capacity to at least size (never shrinks).
  void Resize(int size);
  // Forgets the entries without touching their variables (for a new walk).
  void Empty() {
    order_ = 0;
    ++generation_;
  }
  // The generation changes whenever entries are dropped or a decided value
  // is taken back (NewGeneration). Within one generation a variable once
  // pushed stays pending or becomes decided with the value it waited for,
  // so pushing the same variables again would change nothing.
  long GetGeneration() const { return generation_; }
  void NewGeneration() { ++generation_; }

  // value is []F or []T. Returns true on a conflict: the variable already
  // waits with the other decided value. Nothing is pushed when it already
  // waits.
  bool Push(VORNVariable* variable, int value) {
    int pending = variable->unitValue_;
    if (pending == VORNVariable::DECIDED_FALSE) return value == VORNVariable::DECIDED_TRUE;
    if (pending == VORNVariable::DECIDED_TRUE) return value == VORNVariable::DECIDED_FALSE;
    if (order_ == size_) Resize(2 * size_);
    variable->unitValue_ = value;
    variables_[order_++] = variable;
    return false;
  }
  // Takes the last variable and its pending value, clearing the unit
  // value. The stack must not be empty.
  VORNVariable* Pop(int& value) {
    assert(order_ > 0 && "pop of an empty unit stack");
    VORNVariable* variable = variables_[--order_];
    value = variable->unitValue_;
    variable->unitValue_ = 0;
    return variable;
  }
  // Drops every pending entry, clearing the unit values.
  void Flush() {
    while (order_ > 0) variables_[--order_]->unitValue_ = 0;
    ++generation_;
  }

 private:
  VORNVariable** variables_ = nullptr;  // owned array of size_ slots
  int size_ = 0;                        // capacity
  int order_ = 0;                       // number of waiting variables
  long generation_ = 0;                 // see GetGeneration
};
