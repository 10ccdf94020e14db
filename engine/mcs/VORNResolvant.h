#pragma once
// The resolvant of the cutset search: the internal variables whose
// equation disagrees with their decided value and must still be resolved
// by a choice, in the order they were found. Numbered from 0.
// Counted as "VORNResolvant".

#include "engine/mcs/VORNVariable.h"


class VORNResolvant {
 public:
  static constexpr int INITIAL_SIZE = 1024;

  explicit VORNResolvant(int size = INITIAL_SIZE);
  ~VORNResolvant();
  VORNResolvant(const VORNResolvant&) = delete;
  VORNResolvant& operator=(const VORNResolvant&) = delete;

  int GetSize() const { return size_; }
  int GetOrder() const { return order_; }
  // Grows the capacity to at least size (never shrinks).
  void Resize(int size);
  void Empty() { Pop(0); }

  // While counting, each variable counts the entries that hold it, so that
  // Holds answers at once (the search of a system with negations needs it;
  // the others do without the cost). Set on an empty resolvant.
  void SetCounting(bool counting) { counting_ = counting; }
  // Whether some entry holds the variable (while counting).
  static bool Holds(const VORNVariable* variable) { return variable->resolvantCount_ > 0; }

  // Grows by doubling when full (a walk sizes it to its equations first).
  void Push(VORNVariable* variable) {
    if (order_ == size_) Resize(2 * size_);
    variables_[order_++] = variable;
    if (counting_) ++variable->resolvantCount_;
  }
  // Truncates to that order.
  void Pop(int order) {
    if (order < 0 || order >= order_) return;
    if (counting_) {
      while (order_ > order) --variables_[--order_]->resolvantCount_;
    } else {
      order_ = order;
    }
  }
  // Null out of range.
  VORNVariable* GetVariable(int i) const { return i >= 0 && i < order_ ? variables_[i] : nullptr; }

 private:
  friend class VORNWalker;

  VORNVariable** variables_ = nullptr;  // owned array of size_ slots
  int size_ = 0;                        // capacity
  int order_ = 0;                       // number of variables
  bool counting_ = false;               // whether the variables count their entries
};
