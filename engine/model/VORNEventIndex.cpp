#include "engine/model/VORNEventIndex.h"

#include <cassert>
#include <cstring>

#include "engine/model/VORNEvent.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "VORNEventIndex";
constexpr std::size_t kFirstSize = 64;
}  // namespace

VORNEventIndex::VORNEventIndex() : slots_(kFirstSize, Slot{0, nullptr}) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNEventIndex::~VORNEventIndex() {
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

// FNV-1a: names of generated models differ in their last characters, which
// it mixes into every bit.
std::uint64_t VORNEventIndex::_Hash(const char* name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c != '\0'; ++c) {
    hash = (hash ^ *c) * 1099511628211ull;
  }
  return hash;
}

std::size_t VORNEventIndex::_Find(const char* name, std::uint64_t hash) const {
  std::size_t mask = slots_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(hash) & mask;
  while (slots_[slot].event != nullptr &&
         (slots_[slot].hash != hash || std::strcmp(slots_[slot].event->GetName(), name) != 0)) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

bool VORNEventIndex::Insert(VORNEvent* event) {
  assert(event != nullptr && event->GetName() != nullptr);
  std::uint64_t hash = _Hash(event->GetName());
  std::size_t slot = _Find(event->GetName(), hash);
  if (slots_[slot].event != nullptr) return false;
  slots_[slot] = {hash, event};
  // At most half full: probe runs stay short.
  if (++count_ * 2 > slots_.size()) _Grow();
  return true;
}

VORNEvent* VORNEventIndex::Find(const char* name) const {
  return name != nullptr ? slots_[_Find(name, _Hash(name))].event : nullptr;
}

// Linear probing deletes without tombstones: the entries of the run after
// the freed slot move back into it when their home slot allows, so that
// every entry stays reachable from its home slot.
void VORNEventIndex::Remove(const VORNEvent* event) {
  if (event == nullptr || event->GetName() == nullptr) return;
  std::size_t mask = slots_.size() - 1;
  std::size_t hole = _Find(event->GetName(), _Hash(event->GetName()));
  if (slots_[hole].event != event) return;
  slots_[hole] = {0, nullptr};
  --count_;
  for (std::size_t next = (hole + 1) & mask; slots_[next].event != nullptr;
       next = (next + 1) & mask) {
    std::size_t home = static_cast<std::size_t>(slots_[next].hash) & mask;
    // The entry may fill the hole when its home is not strictly inside
    // (hole, next], cyclically.
    bool homeInside = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (!homeInside) {
      slots_[hole] = slots_[next];
      slots_[next] = {0, nullptr};
      hole = next;
    }
  }
}

void VORNEventIndex::_Grow() {
  std::vector<Slot> old(slots_.size() * 2, Slot{0, nullptr});
  old.swap(slots_);
  std::size_t mask = slots_.size() - 1;
  for (const Slot& entry : old) {
    if (entry.event == nullptr) continue;
    std::size_t slot = static_cast<std::size_t>(entry.hash) & mask;
    while (slots_[slot].event != nullptr) slot = (slot + 1) & mask;
    slots_[slot] = entry;
  }
}
