/*
 * Holds items in a block-grown slot array that may have holes, and tracks the count of non-empty
 * slots and the end, one past the last of them. Writes go through _Store, or are followed by
 * _FixEnd and a recount, so both stay exact. _Resize moves the leading slots into a new block.
 * Removals by item or position close the gap, while removals by index leave a hole.
 */
#include "support/core/DRUVArray.h"

#include <algorithm>
#include <cstring>

#include "support/core/DRUVComparator.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "DRUVArray";
const char* const kSlotsName = "void*[]";
constexpr int kDefaultBlockSize = 1024;
}  // namespace

DRUVArray::DRUVArray() : DRUVArray(kDefaultBlockSize) {}

DRUVArray::DRUVArray(int n) : blockSize_(n > 0 ? n : 1) {
  DRUVMemoryManager::TraceNew(this, kClassName);
  _Resize(blockSize_);
}

// Frees only the slot block; items still in it are not deleted.
DRUVArray::~DRUVArray() {
  _Resize(0);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVArray::Delete(void* array) { delete static_cast<DRUVArray*>(array); }

// ---- Slots -----------------------------------------------------------------------
//
// Besides the count, the array keeps the end of its items (one past the last
// non-empty slot): shifts, scans and insertions at the end then cost the
// items, not the whole capacity, which is mostly empty after growth.

void DRUVArray::_Resize(int capacity) {
  // The new block starts all null, so only slots below the end need copying: shrinking to 1024
  // with end 1500 keeps slots 0-1023, recounts them and trims the end.
  void** slots = nullptr;
  if (capacity > 0) {
    slots = new void*[capacity]();
    DRUVMemoryManager::TraceNew(slots, kSlotsName);
    int kept = std::min(capacity, end_);
    if (kept > 0) std::memcpy(slots, slots_, kept * sizeof(void*));
  }
  if (slots_ != nullptr) {
    DRUVMemoryManager::TraceDelete(slots_, kSlotsName);
    delete[] slots_;
  }
  slots_ = slots;
  if (capacity < end_) {
    end_ = capacity;
    count_ = _CountRange(0, end_);
    _FixEnd(end_);
  }
  capacity_ = capacity;
}

// Filling an empty slot adds one to the count and emptying a full one removes one; emptying the
// last item walks the end back over holes, so [a, null, b] with end 3 drops to end 1.
void DRUVArray::_Store(int i, void* item) {
  void* former = slots_[i];
  slots_[i] = item;
  if (former == nullptr && item != nullptr) ++count_;
  if (former != nullptr && item == nullptr) --count_;
  if (item != nullptr && i >= end_) end_ = i + 1;
  if (item == nullptr && i == end_ - 1) _FixEnd(end_);
}

int DRUVArray::_CountRange(int from, int to) const {
  int n = 0;
  for (int k = std::max(from, 0); k < std::min(to, end_); ++k) n += slots_[k] != nullptr;
  return n;
}

void DRUVArray::_FixEnd(int upTo) {
  end_ = std::min(upTo, capacity_);
  while (end_ > 0 && slots_[end_ - 1] == nullptr) --end_;
}

int DRUVArray::_NextIndex(int i) const {
  for (int k = std::max(i + 1, 0); k < end_; ++k) {
    if (slots_[k] != nullptr) return k;
  }
  return -1;
}

int DRUVArray::_PreviousIndex(int i) const {
  for (int k = std::min(i - 1, end_ - 1); k >= 0; --k) {
    if (slots_[k] != nullptr) return k;
  }
  return -1;
}

// Rounds up to the next block multiple strictly above i: with blocks of 1024, i = 1024 gives 2048
// and i = 3000 gives 3072.
void DRUVArray::Expand(int i) {
  if (i < capacity_) return;
  _Resize((i / blockSize_ + 1) * blockSize_);
}

void DRUVArray::Shrink(int i) {
  if (i < 0) i = 0;
  int capacity = (i / blockSize_ + 1) * blockSize_;
  if (capacity < capacity_) _Resize(capacity);
}

// ---- Container operations ----------------------------------------------------------

void* DRUVArray::GetFirstItem() {
  int i = _NextIndex(-1);
  return i >= 0 ? slots_[i] : nullptr;
}

void* DRUVArray::GetLastItem() { return end_ > 0 ? slots_[end_ - 1] : nullptr; }

void* DRUVArray::GetNthItem(int n) {
  if (n <= 0) return nullptr;
  int i = GetIndexOfNthItem(n);
  return i >= 0 ? slots_[i] : nullptr;
}

bool DRUVArray::DoesContainItem(void* item) { return item != nullptr && GetIndexOfItem(item) >= 0; }

void* DRUVArray::LookForItem(DRUVCompareFunction compare, void* key) {
  int i = GetIndexOfItem(compare, key);
  return i >= 0 ? slots_[i] : nullptr;
}

void* DRUVArray::LookForItem(DRUVComparator* comparator, void* key) {
  for (int k = 0; k < end_; ++k) {
    if (slots_[k] != nullptr && comparator->CompareItems(slots_[k], key) == 0) return slots_[k];
  }
  return nullptr;
}

// When there are holes before the end, index count lies among the items, and the slots from there
// shift right.
void DRUVArray::InsertItem(void* item) { InsertItemAtIndex(count_, item); }

void* DRUVArray::RemoveItem(void* item) {
  int i = GetIndexOfItem(item);
  return i >= 0 ? RemoveItemAtIndex(i) : nullptr;
}

void* DRUVArray::RemoveNthItem(int n) {
  if (n <= 0) return nullptr;
  int i = GetIndexOfNthItem(n);
  return i >= 0 ? RemoveItemAtIndex(i) : nullptr;
}

void* DRUVArray::RemoveFirstItem() {
  int i = GetIndexOfFirstItem();
  return i >= 0 ? RemoveItemAtIndex(i) : nullptr;
}

void* DRUVArray::RemoveLastItem() {
  int i = GetIndexOfLastItem();
  return i >= 0 ? RemoveItemAtIndex(i) : nullptr;
}

// Each item goes to the deleter and count and end are reset; the capacity is kept.
void DRUVArray::DeleteItems(DRUVDeleteFunction deleter) {
  int end = end_;
  for (int k = 0; k < end; ++k) {
    void* item = slots_[k];
    slots_[k] = nullptr;
    if (item != nullptr) deleter(item);
  }
  count_ = 0;
  end_ = 0;
}

namespace {

// Takes the matching items out of slots [0, end), closing each gap as a
// removal by RemoveItemAtIndex would (empty slots of the others stay where
// they are relative to them); returns the new end.
template <typename Match>
int TakeOut(void** slots, int end, int& count, Match match, DRUVDeleteFunction deleter) {
  // r reads and w writes back every unmatched slot, holes included, so [a, null, x, b] with x
  // matching becomes [a, null, b, null] and 3 is returned.
  int w = 0;
  for (int r = 0; r < end; ++r) {
    void* item = slots[r];
    if (item != nullptr && match(item)) {
      --count;
      deleter(item);
    } else {
      slots[w++] = item;
    }
  }
  for (int k = w; k < end; ++k) slots[k] = nullptr;
  return w;
}

}  // namespace

void DRUVArray::DeleteItems(DRUVCompareFunction compare, void* key, DRUVDeleteFunction deleter) {
  int end = TakeOut(slots_, end_, count_, [&](void* item) { return compare(item, key) == 0; },
                    deleter);
  _FixEnd(end);
}

void DRUVArray::DeleteItems(DRUVComparator* comparator, void* key, DRUVDeleteFunction deleter) {
  int end = TakeOut(
      slots_, end_, count_, [&](void* item) { return comparator->CompareItems(item, key) == 0; },
      deleter);
  _FixEnd(end);
}

DRUVArrayCursor* DRUVArray::NewCursor() { return new DRUVArrayCursor(this); }

// ---- Index access ----------------------------------------------------------------

void* DRUVArray::GetItem(int i) const { return i >= 0 && i < capacity_ ? slots_[i] : nullptr; }

void DRUVArray::SetItem(int i, void* item) {
  if (i < 0) return;
  Expand(i);
  _Store(i, item);
}

void* DRUVArray::RemoveItem(int i) {
  if (i < 0 || i >= capacity_) return nullptr;
  void* item = slots_[i];
  _Store(i, nullptr);
  return item;
}

void DRUVArray::DeleteItem(int i, DRUVDeleteFunction deleter) {
  void* item = RemoveItem(i);
  if (item != nullptr) deleter(item);
}

void DRUVArray::RemoveItems(int i, int n) {
  for (int k = std::max(i, 0); k < std::min(i + n, end_); ++k) _Store(k, nullptr);
}

void DRUVArray::SwapItems(int i, int j) {
  if (i < 0 || j < 0 || i >= capacity_ || j >= capacity_ || i == j) return;
  void* a = slots_[i];
  void* b = slots_[j];
  // Store the non-empty one last, so that the end never drops below it.
  if (a == nullptr) {
    _Store(j, nullptr);
    _Store(i, b);
  } else {
    _Store(i, b);
    _Store(j, a);
  }
}

// Any slot below the end can be removed, an empty one included (returning null); the following
// slots move down one and the end is re-trimmed, since the new last slot may be a hole.
void* DRUVArray::RemoveItemAtIndex(int i) {
  if (i < 0 || i >= end_) return nullptr;
  void* item = slots_[i];
  std::memmove(slots_ + i, slots_ + i + 1, (end_ - i - 1) * sizeof(void*));
  slots_[end_ - 1] = nullptr;
  if (item != nullptr) --count_;
  _FixEnd(end_ - 1);
  return item;
}

// Example: [a, b], count 2, inserting x at 1 moves b to slot 2 and raises the end to 3, giving [a,
// x, b] with count 3. The two Expand calls leave a free slot after the end for the shift.
void DRUVArray::InsertItemAtIndex(int i, void* item) {
  if (item == nullptr || i < 0 || i > count_) return;
  if (count_ + 1 >= capacity_) Expand(count_ + 1);
  // Room for one more slot after the last item (holes can put it anywhere).
  if (end_ >= capacity_) Expand(end_);
  if (i < end_) {
    std::memmove(slots_ + i + 1, slots_ + i, (end_ - i) * sizeof(void*));
    // Slot i still holds a copy of the shifted item; clearing it makes _Store count the new item
    // instead of seeing a replacement.
    slots_[i] = nullptr;
    ++end_;
  }
  _Store(i, item);
}

void DRUVArray::PushItem(void* item) {
  if (item != nullptr) SetItem(count_, item);
}

void* DRUVArray::PopItem() {
  if (count_ == 0) return nullptr;
  return RemoveItem(count_ - 1);
}

int DRUVArray::GetIndexOfItem(void* item) const {
  if (item == nullptr) return -1;
  for (int k = 0; k < end_; ++k) {
    if (slots_[k] == item) return k;
  }
  return -1;
}

int DRUVArray::GetIndexOfItem(DRUVCompareFunction compare, void* key) const {
  for (int k = 0; k < end_; ++k) {
    if (slots_[k] != nullptr && compare(slots_[k], key) == 0) return k;
  }
  return -1;
}

int DRUVArray::GetIndexOfFirstItem() const { return _NextIndex(-1); }

int DRUVArray::GetIndexOfLastItem() const { return end_ - 1; }

// Counts n down at each non-empty slot: [a, null, b] with n = 2 returns index 2.
int DRUVArray::GetIndexOfNthItem(int n) const {
  if (n < 0 || n > count_) return -1;
  if (n == 0) return 0;
  for (int k = 0; k < end_; ++k) {
    if (slots_[k] != nullptr && --n == 0) return k;
  }
  return -1;
}

// ---- Block moves -----------------------------------------------------------------

void DRUVArray::ShiftBlockLeft(int i, int n, int by) {
  // Example: i = 5, n = 3, by = 2 moves slots 5-7 to 3-5 and empties 6-7, and the recount over [3,
  // 8) drops the items once in 3-4. by is clipped to i.
  if (i < 0 || i >= capacity_ || n <= 0 || by <= 0) return;
  by = std::min(by, i);
  n = std::min(n, capacity_ - i);
  if (by == 0) return;
  int from = i - by, to = i + n;  // every slot touched lies in [from, to)
  count_ -= _CountRange(from, to);
  std::memmove(slots_ + from, slots_ + i, n * sizeof(void*));
  // Only slots the block left and did not land on are emptied; with by > n the slots in between
  // stay as they were.
  for (int k = std::max(from + n, i); k < to; ++k) slots_[k] = nullptr;
  end_ = std::max(end_, to);
  count_ += _CountRange(from, to);
  _FixEnd(end_);
}

void DRUVArray::ShiftBlockRight(int i, int n, int by) {
  if (i < 0 || i >= capacity_ || n <= 0 || by <= 0) return;
  n = std::min(n, capacity_ - i);
  int from = i, to = i + n + by;
  // Expand first so that slot to-1 exists; items in the by slots after the block are overwritten
  // and dropped.
  Expand(to - 1);
  count_ -= _CountRange(from, to);
  std::memmove(slots_ + i + by, slots_ + i, n * sizeof(void*));
  for (int k = i; k < std::min(i + by, i + n); ++k) slots_[k] = nullptr;
  // The end is raised before recounting because _CountRange stops at the end and the block may now
  // lie beyond it; _FixEnd then trims.
  end_ = std::max(end_, to);
  count_ += _CountRange(from, to);
  _FixEnd(end_);
}

void DRUVArray::CompactBlockLeft(int i, int n) {
  int from = std::max(i, 0), to = std::min(i + n, end_);
  int w = from;
  for (int r = from; r < to; ++r) {
    if (slots_[r] != nullptr) slots_[w++] = slots_[r];
  }
  for (int k = w; k < to; ++k) slots_[k] = nullptr;
  _FixEnd(end_);
}

void DRUVArray::CompactBlockRight(int i, int n) {
  int from = std::max(i, 0), to = std::min(i + n, capacity_);
  int w = to;
  // Reads backwards from the last slot holding items and writes from the right end of the range:
  // capacity 8 and [a, null, b] put a in 6 and b in 7.
  for (int r = std::min(to, end_) - 1; r >= from; --r) {
    if (slots_[r] != nullptr) slots_[--w] = slots_[r];
  }
  for (int k = from; k < w; ++k) slots_[k] = nullptr;
  // w < to means at least one item moved; items moved past the end would be missed by _FixEnd
  // unless the end is raised first.
  if (w < to && to > end_) end_ = to;
  _FixEnd(end_);
}

void DRUVArray::CompactLeft() { CompactBlockLeft(0, capacity_); }

void DRUVArray::CompactRight() { CompactBlockRight(0, capacity_); }

void DRUVArray::SortBlock(int i, int n, DRUVCompareFunction compare) {
  int from = std::max(i, 0);
  int to = std::min(i + n, capacity_);
  if (from >= to) return;
  // Counted before packing: afterwards the items fill exactly [from, from + items), and only that
  // part is sorted.
  int items = _CountRange(from, to);
  CompactBlockLeft(from, to - from);
  // A stable sort orders exactly as the adjacent-swap insertion sort that
  // defines the order (an item passes an earlier one only when
  // compare(earlier, item) > 0), in n log n comparisons.
  std::stable_sort(slots_ + from, slots_ + from + items,
                   [&](void* a, void* b) { return compare(b, a) > 0; });
}

void DRUVArray::Sort(DRUVCompareFunction compare) { SortBlock(0, capacity_, compare); }

// ---- Copies ----------------------------------------------------------------------

DRUVArray* DRUVArray::Copy() {
  auto* copy = new DRUVArray(blockSize_);
  // Expand(capacity - 1) gives the same capacity, since capacities are whole blocks; storing slot
  // by slot rebuilds count and end and keeps holes at their indices, with the same item pointers.
  copy->Expand(capacity_ - 1);
  for (int k = 0; k < end_; ++k) copy->_Store(k, slots_[k]);
  return copy;
}

DRUVArray* DRUVArray::CopyWithItems(DRUVCopyFunction copier) {
  auto* copy = new DRUVArray(blockSize_);
  copy->Expand(capacity_ - 1);
  for (int k = 0; k < end_; ++k) {
    if (slots_[k] != nullptr) copy->_Store(k, copier(slots_[k]));
  }
  return copy;
}

void DRUVArray::VisitItems(bool (*visit)(void* item, void* data), void* data) {
  for (int i = 0; i < end_; ++i) {
    // Visits in index order and stops at the first false return.
    if (slots_[i] != nullptr && !visit(slots_[i], data)) return;
  }
}
