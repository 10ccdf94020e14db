#pragma once
// The assignment stack of the cutset search. Entries are numbered from 1;
// entry 0 is a sentinel with no variable, value 0 and branching 2. Each
// entry holds a variable, the candidate value it had before the entry was
// pushed, the size of the resolvant at the time of the push and the kind of
// assignment (Branching). The last choice point is an order below which
// backtracking does not go.
//
// Getters by entry number take -1 for the top entry and return no
// variable, value 0, resolvant size 0 and branching 2 out of range.
// Push doubles the capacity when the next entry would fill it; nothing else
// allocates. Counted as "VORNStack".

#include <cstdint>

class VORNVariable;

class VORNStack {
 public:
  enum Branching : int {
    OPEN_CHOICE = 0,    // a choice whose alternative is still open
    ALTERNATIVE = 1,    // the alternative of a choice
    IMPLIED = 2,        // an implied assignment
    CUTOFF = 3,         // a cutoff assignment
    GUESS = 4,          // an undecided internal variable following its equation's guess
  };
  static constexpr int INITIAL_SIZE = 4096;

  explicit VORNStack(int size = INITIAL_SIZE);
  ~VORNStack();
  VORNStack(const VORNStack&) = delete;
  VORNStack& operator=(const VORNStack&) = delete;

  // Capacity, in entries (the sentinel included).
  int GetSize() const { return size_; }
  // Number of entries above the sentinel.
  int GetOrder() const { return order_; }
  int GetLastChoicePoint() const { return lastChoicePoint_; }
  void SetLastChoicePoint(int order) { lastChoicePoint_ = order; }

  // Grows the capacity to at least size entries (never shrinks).
  void Resize(int size);
  // No entry above the sentinel, last choice point 0.
  void Empty() {
    order_ = 0;
    lastChoicePoint_ = 0;
  }

  void Push(VORNVariable* variable, int value, int resolvantSize, int branching) {
    if (order_ + 1 >= size_) Resize(2 * size_);
    Entry& entry = entries_[++order_];
    entry.variable = variable;
    entry.resolvantSize = resolvantSize;
    entry.value = static_cast<int8_t>(value);
    entry.branching = static_cast<int8_t>(branching);
  }
  // Removes the top entry (nothing on the sentinel).
  void Pop() {
    if (order_ > 0) --order_;
  }

  VORNVariable* GetVariable(int i) const { return _Get(i) ? entries_[_At(i)].variable : nullptr; }
  int GetValue(int i) const { return _Get(i) ? entries_[_At(i)].value : 0; }
  int GetResolvantSize(int i) const { return _Get(i) ? entries_[_At(i)].resolvantSize : 0; }
  int GetBranching(int i) const {
    return _Get(i) ? static_cast<int>(entries_[_At(i)].branching) : static_cast<int>(IMPLIED);
  }

 private:
  friend class VORNWalker;

  struct Entry {
    VORNVariable* variable;  // the assigned variable
    int resolvantSize;       // size of the resolvant at the push
    int8_t value;            // candidate value before the push
    int8_t branching;        // Branching
  };

  int _At(int i) const { return i == -1 ? order_ : i; }
  bool _Get(int i) const { return _At(i) >= 0 && _At(i) <= order_; }

  Entry* entries_ = nullptr;  // owned array of size_ entries; entry 0 is the sentinel
  int size_ = 0;              // capacity
  int order_ = 0;             // entries above the sentinel
  int lastChoicePoint_ = 0;   // backtracking stops at this order
};
