#pragma once
// The model's events by name, for look-ups in constant time.
//
// The model keeps its events in name order for its walks; a look-up there
// costs a name comparison per halving, and reading a model of a million
// events looks up every reference. The index
// is a flat table with open addressing (linear probing) of event pointers
// beside the hashes of their names: a probe compares hashes, and reads an
// event's name only when they match. It copies no name, so an event must
// be taken out before its name changes.
//
// One event per name: Insert refuses a second event of a name already
// indexed and keeps the first.
//
// Counted as "VORNEventIndex".

#include <cstddef>
#include <cstdint>
#include <vector>

class VORNEvent;

class VORNEventIndex {
 public:
  VORNEventIndex();
  ~VORNEventIndex();
  VORNEventIndex(const VORNEventIndex&) = delete;
  VORNEventIndex& operator=(const VORNEventIndex&) = delete;

  // False, and nothing changes, when an event of that name is indexed.
  bool Insert(VORNEvent* event);
  // Takes out this very event; nothing happens when it is not indexed.
  void Remove(const VORNEvent* event);
  // The indexed event of that name, or null.
  VORNEvent* Find(const char* name) const;
  std::size_t GetNumberOfEvents() const { return count_; }

 private:
  struct Slot {
    std::uint64_t hash;
    VORNEvent* event;  // null when empty
  };
  static std::uint64_t _Hash(const char* name);
  // The slot holding that name (of that hash), or the empty slot where it
  // would go.
  std::size_t _Find(const char* name, std::uint64_t hash) const;
  void _Grow();

  std::vector<Slot> slots_;  // size a power of 2
  std::size_t count_ = 0;
};
