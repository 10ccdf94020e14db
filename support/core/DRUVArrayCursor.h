#pragma once
// Cursor over a DRUVArray: walks the non-empty slots in index order (see
// DRUVCursor for the walking rules). Counted as "DRUVArrayCursor".

#include "support/core/DRUVCursor.h"

class DRUVArray;

class DRUVArrayCursor : public DRUVCursor {
 public:
  // Before the first and after the last item of the array.
  explicit DRUVArrayCursor(DRUVArray* array);
  ~DRUVArrayCursor() override;

  bool IsBeforeFirstItem() override { return beforeFirst_; }
  bool IsAfterLastItem() override { return afterLast_; }
  bool IsOnFirstItem() override;
  bool IsOnLastItem() override;
  void ResetOnFirstItem() override;
  void ResetOnLastItem() override;
  void ResetInPosition(int n) override;
  void ResetOnItem(void* item) override;
  void Increment() override;
  void Decrement() override;
  void* GetItem() override;
  // The removal closes the gap (DRUVArray::RemoveItemAtIndex), and the
  // cursor follows the item it moved to.
  void* RemoveItemAndIncrement() override;
  void* RemoveItemAndDecrement() override;

  DRUVArrayCursor* Copy();
  // Take over the other cursor's array, place and flags.
  void ResetOnCursor(DRUVArrayCursor* other);
  // Index of the current slot; -1 when not on an item.
  int GetIndex() const { return index_; }

 private:
  // Place the cursor on a slot index found by the array (-1: none).
  void _Place(int index, bool forward);

  DRUVArray* array_ = nullptr;
  int index_ = -1;  // current slot, -1 when not on an item
  bool beforeFirst_ = true;
  bool afterLast_ = true;
};
