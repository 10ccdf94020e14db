/*
 * Keeps a model's events sorted by name lazily. Add only appends to pending_, and every reader
 * (Get, Find, Remove) first calls _Merge, which sorts the pending batch and merges it into
 * ordered_. The batch sort compares precomputed order keys and falls back to names only when the
 * keys are equal. The merge and the searches compare full names through NameBefore. Find returns
 * the first event of a name, and Remove picks the exact pointer among events of equal name.
 */
#include "engine/model/VORNEventOrder.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "engine/model/VORNEvent.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {
const char* const kClassName = "VORNEventOrder";

struct Keyed {
  // Computed once per event by DRUVRawString::GetOrderKey in _Merge, so the sort does not
  // recompute it per comparison.
  std::uint64_t key;
  VORNEvent* event;
};

bool Before(const Keyed& a, const Keyed& b) {
  return DRUVRawString::CompareWithOrderKeys(a.key, a.event->GetName(), b.key,
                                             b.event->GetName()) < 0;
}

bool NameBefore(const VORNEvent* a, const VORNEvent* b) {
  return DRUVRawString::Compare(a->GetName(), b->GetName()) < 0;
}
}  // namespace

VORNEventOrder::VORNEventOrder() { DRUVMemoryManager::TraceNew(this, kClassName); }

VORNEventOrder::~VORNEventOrder() { DRUVMemoryManager::TraceDelete(this, kClassName); }

void VORNEventOrder::Add(VORNEvent* event) { pending_.push_back(event); }

bool VORNEventOrder::Remove(VORNEvent* event) {
  // Merging first lets an event added but not yet ordered be found and removed.
  _Merge();
  // Events of one name form a contiguous range, and pointer identity within it picks this very
  // event, so other events of the same name stay.
  auto range = std::equal_range(ordered_.begin(), ordered_.end(), event, NameBefore);
  auto found = std::find(range.first, range.second, event);
  if (found == range.second) return false;
  ordered_.erase(found);
  return true;
}

const std::vector<VORNEvent*>& VORNEventOrder::Get() {
  _Merge();
  return ordered_;
}

VORNEvent* VORNEventOrder::Find(const char* name) {
  _Merge();
  auto first = std::lower_bound(ordered_.begin(), ordered_.end(), name,
                                [](const VORNEvent* event, const char* key) {
                                  return DRUVRawString::Compare(event->GetName(), key) < 0;
                                });
  // lower_bound gives the first event whose name is not less than the key; the end or an unequal
  // name means none of that name.
  if (first == ordered_.end() || DRUVRawString::Compare((*first)->GetName(), name) != 0) {
    return nullptr;
  }
  return *first;
}

// The keys are computed once per event: the sort then reads the names only
// to settle equal keys.
void VORNEventOrder::_Merge() {
  if (pending_.empty()) return;
  std::vector<Keyed> keyed;
  keyed.reserve(pending_.size());
  for (VORNEvent* event : pending_) {
    keyed.push_back({DRUVRawString::GetOrderKey(event->GetName()), event});
  }
  // Stable, so events of equal name keep the order in which they were added.
  std::stable_sort(keyed.begin(), keyed.end(), Before);
  // The end of the already ordered prefix, which is the first range for the merge.
  std::size_t middle = ordered_.size();
  ordered_.reserve(middle + keyed.size());
  for (const Keyed& item : keyed) ordered_.push_back(item.event);
  pending_.clear();
  // Equal names: std::inplace_merge takes from the first range first, so
  // the events added later stay after those already in order.
  std::inplace_merge(ordered_.begin(), ordered_.begin() + static_cast<std::ptrdiff_t>(middle),
                     ordered_.end(), NameBefore);
  // Holds only if Before orders as NameBefore does; inplace_merge needs both ranges sorted by
  // NameBefore.
  assert(std::is_sorted(ordered_.begin(), ordered_.end(), NameBefore));
}
