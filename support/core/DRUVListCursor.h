#pragma once
// Cursor over a DRUVList (see DRUVCursor for the walking rules).
// Counted as "DRUVListCursor".

#include "support/core/DRUVCursor.h"

class DRUVList;
class DRUVListCell;

class DRUVListCursor : public DRUVCursor {
 public:
  // Before the first and after the last item of the list.
  explicit DRUVListCursor(DRUVList* list);
  ~DRUVListCursor() override;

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
  void* RemoveItemAndIncrement() override;
  void* RemoveItemAndDecrement() override;

  // A new cursor on the same list at the same place.
  DRUVListCursor* Copy();
  // Take over the other cursor's list, place and flags.
  void ResetOnCursor(DRUVListCursor* other);
  DRUVList* GetList() const { return list_; }

  // Swap the current items of the two cursors (both must be on an item).
  void ExchangeItems(DRUVListCursor* other);
  // Put the item in place of the current one and return the former (null,
  // and nothing done, when not on an item).
  void* SubstituteItemForItem(void* item);
  // Insert right after the current item; last when after the last item,
  // first when before the first. The cursor does not move.
  void InsertItemAfter(void* item);
  // The mirror: right before the current item; first when before the first
  // item, last when after the last.
  void InsertItemBefore(void* item);

 private:
  DRUVList* list_ = nullptr;
  DRUVListCell* cell_ = nullptr;  // current cell; null when not on an item
  bool beforeFirst_ = true;
  bool afterLast_ = true;
};
