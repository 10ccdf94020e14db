#pragma once
// Block-grown vector of item slots, any of which may be empty (null).
//
// Indices (GetItem, SetItem, ...) are 0-based slot numbers; positions
// (GetNthItem, RemoveNthItem, cursors) are 1-based ranks among the non-empty
// slots only. The capacity is always a whole number of blocks; all slots
// start empty. The count is the number of non-empty slots.
//
// Removing an item by identity or by position closes the gap by shifting
// the following slots one to the left; removing by index only empties the
// slot. InsertItem, InsertItemLast and PushItem write at index "count",
// which is the end of the items as long as the non-empty slots are packed
// at the front.
//
// Counted as "DRUVArray"; its slot block as "void*[]".

#include "support/core/DRUVArrayCursor.h"
#include "support/core/DRUVContainer.h"

class DRUVArray : public DRUVContainer {
 public:
  // Block size and initial capacity 1024.
  DRUVArray();
  // Block size and initial capacity n (at least 1).
  explicit DRUVArray(int n);
  ~DRUVArray() override;
  static void Delete(void* array);

  using DRUVContainer::DeleteItems;
  using DRUVContainer::RemoveItems;

  int GetNumberOfItems() override { return count_; }
  void* GetFirstItem() override;
  void* GetLastItem() override;
  // n counts non-empty slots; null for n <= 0 or beyond the count.
  void* GetNthItem(int n) override;
  bool DoesContainItem(void* item) override;
  void* LookForItem(DRUVCompareFunction compare, void* key) override;
  void* LookForItem(DRUVComparator* comparator, void* key) override;
  // At index count (InsertItemAtIndex).
  void InsertItem(void* item) override;
  // Closes the gap.
  void* RemoveItem(void* item) override;
  void* RemoveNthItem(int n) override;
  void* RemoveFirstItem() override;
  void* RemoveLastItem() override;
  void DeleteItems(DRUVDeleteFunction deleter) override;
  // Each matching item is taken out as RemoveItem would: the gap it leaves
  // is closed.
  void DeleteItems(DRUVCompareFunction compare, void* key, DRUVDeleteFunction deleter) override;
  void DeleteItems(DRUVComparator* comparator, void* key, DRUVDeleteFunction deleter) override;
  DRUVArrayCursor* NewCursor() override;
  void VisitItems(bool (*visit)(void* item, void* data), void* data) override;

  // ---- Index access ----------------------------------------------------------
  // Null outside the capacity.
  void* GetItem(int i) const;
  // Grows the capacity when i is beyond it; null empties the slot. Negative
  // indices are ignored.
  void SetItem(int i, void* item);
  // Empties slot i (no shift); returns its former item.
  void* RemoveItem(int i);
  void DeleteItem(int i, DRUVDeleteFunction deleter);
  // Empties the n slots from i (no shift).
  void RemoveItems(int i, int n);
  void SwapItems(int i, int j);
  // Returns the item of slot i and shifts the following slots one left.
  void* RemoveItemAtIndex(int i);
  // Only for 0 <= i <= count (else nothing): shifts the slots from i one
  // right and stores the item at i, growing the capacity when needed.
  void InsertItemAtIndex(int i, void* item);
  void InsertItemFirst(void* item) { InsertItemAtIndex(0, item); }
  void InsertItemLast(void* item) { InsertItemAtIndex(count_, item); }
  // Stores the item at slot count (no shift); a null item is ignored.
  void PushItem(void* item);
  // Takes out and returns the item of slot count-1 (null when empty).
  void* PopItem();

  // -1 when there is none.
  int GetIndexOfItem(void* item) const;
  int GetIndexOfItem(DRUVCompareFunction compare, void* key) const;
  int GetIndexOfFirstItem() const;
  int GetIndexOfLastItem() const;
  // Index of the n-th non-empty slot; -1 when n is negative or above the
  // count; 0 for n = 0.
  int GetIndexOfNthItem(int n) const;

  // Move the n slots from i by `by` slots left (right); the slots they
  // leave become empty and the items of the slots they cover are dropped
  // (not freed). Shifting left stops at index 0; shifting right grows the
  // capacity when needed.
  void ShiftBlockLeft(int i, int n, int by);
  void ShiftBlockRight(int i, int n, int by);
  // Move the non-empty slots among the n slots from i together at the left
  // (right) end of that range, keeping their order.
  void CompactBlockLeft(int i, int n);
  void CompactBlockRight(int i, int n);
  // The same over the whole capacity.
  void CompactLeft();
  void CompactRight();
  // Grow the capacity by whole blocks to the smallest multiple of the block
  // size above i (nothing when i is below the capacity).
  void Expand(int i);
  // Reduce the capacity to the smallest multiple of the block size above i,
  // when that is below the capacity; the items beyond are dropped.
  void Shrink(int i);
  // Pack the range (the whole array) to the left, then sort it ascending
  // and stably: an item passes an earlier one only when compare(earlier,
  // item) > 0.
  void SortBlock(int i, int n, DRUVCompareFunction compare);
  void Sort(DRUVCompareFunction compare);

  int GetSize() const { return capacity_; }
  int GetBlockSize() const { return blockSize_; }

  // New array, same block size and slots.
  DRUVArray* Copy();
  // The same with copier(item) in each non-empty slot.
  DRUVArray* CopyWithItems(DRUVCopyFunction copier);

 private:
  friend class DRUVArrayCursor;

  // Index of the next (previous) non-empty slot after (before) i; -1 when
  // there is none.
  int _NextIndex(int i) const;
  int _PreviousIndex(int i) const;
  // Store into slot i < capacity, keeping the count and the end.
  void _Store(int i, void* item);
  // Replace the slot block by one of the given capacity, keeping the
  // leading slots that fit.
  void _Resize(int capacity);
  // Non-empty slots among [from, to).
  int _CountRange(int from, int to) const;
  // Lower the end from `upTo` to one past the last non-empty slot.
  void _FixEnd(int upTo);

  void** slots_ = nullptr;  // capacity_ slots; null means empty
  int capacity_ = 0;
  int count_ = 0;           // non-empty slots
  int end_ = 0;             // one past the last non-empty slot (0: empty)
  int blockSize_ = 0;
};
