#pragma once
// The events of a model in name order (events of one name in the order they
// were added), for the walks that check, report or write in that order.
//
// Adding an event only appends it: the order is made when it is first asked
// for, by sorting what was added since and merging it after the events
// already in order (an event added later goes after the events of its name).
// Reading a model adds every event before any walk, and sorting a million
// names at once costs a fraction of keeping a search tree balanced through a
// million insertions (no node per event, no rotations, a name comparison
// only when the first eight bytes of two names agree).
//
// The order holds pointers only: it neither copies names nor owns events,
// so an event must be taken out before its name changes.
//
// Counted as "VORNEventOrder".

#include <vector>

class VORNEvent;

class VORNEventOrder {
 public:
  VORNEventOrder();
  ~VORNEventOrder();
  VORNEventOrder(const VORNEventOrder&) = delete;
  VORNEventOrder& operator=(const VORNEventOrder&) = delete;

  void Add(VORNEvent* event);
  // Takes out this very event; false when it is not kept.
  bool Remove(VORNEvent* event);
  int GetNumberOfEvents() const { return static_cast<int>(ordered_.size() + pending_.size()); }
  // The events in order; valid until the next Add or Remove.
  const std::vector<VORNEvent*>& Get();
  // The first event of that name in the order, or null.
  VORNEvent* Find(const char* name);

 private:
  // Sorts the pending events and merges them after the ordered ones.
  void _Merge();

  std::vector<VORNEvent*> ordered_;  // in name order
  std::vector<VORNEvent*> pending_;  // added since the last merge, in the order added
};
