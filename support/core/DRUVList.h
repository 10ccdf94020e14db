#pragma once
// Doubly linked list of item pointers, in insertion order.
//
// Also a stack (Push/Pop/GetTop) and a queue (EnQueue/DeQueue/GetHead).
// GetNthItem and RemoveNthItem accept negative positions counted from the
// end (-1 is the last item). Items are never freed by the list (see
// DRUVContainer). Counted as "DRUVList"; each cell as "DRUVListCell".
//
// Sorting is ascending and stable: a later item goes before an earlier one
// only when compare(earlier, later) is positive.

#include "support/core/DRUVContainer.h"
#include "support/core/DRUVListCursor.h"

class DRUVListCell;

class DRUVList : public DRUVContainer {
 public:
  DRUVList();
  // A list of the count items that follow, in that order (each a pointer).
  explicit DRUVList(int count, ...);
  ~DRUVList() override;
  // For containers of lists: destroys the list (not its items).
  static void Delete(void* list);

  using DRUVContainer::DeleteItems;
  using DRUVContainer::RemoveItems;

  int GetNumberOfItems() override { return count_; }
  void* GetFirstItem() override;
  void* GetLastItem() override;
  void* GetNthItem(int n) override;
  bool DoesContainItem(void* item) override;
  void* LookForItem(DRUVCompareFunction compare, void* key) override;
  void* LookForItem(DRUVComparator* comparator, void* key) override;
  // Appends (same as InsertItemLast).
  void InsertItem(void* item) override { InsertItemLast(item); }
  void* RemoveItem(void* item) override;
  void* RemoveNthItem(int n) override;
  void* RemoveFirstItem() override;
  void* RemoveLastItem() override;
  void DeleteItems(DRUVDeleteFunction deleter) override;
  void DeleteItems(DRUVCompareFunction compare, void* key, DRUVDeleteFunction deleter) override;
  void DeleteItems(DRUVComparator* comparator, void* key, DRUVDeleteFunction deleter) override;
  DRUVListCursor* NewCursor() override;
  void VisitItems(bool (*visit)(void* item, void* data), void* data) override;

  // Null items are ignored by every insertion.
  void InsertItemFirst(void* item);
  void InsertItemLast(void* item);
  void Push(void* item) { InsertItemFirst(item); }
  void EnQueue(void* item) { InsertItemLast(item); }
  void* Pop() { return RemoveFirstItem(); }
  void* DeQueue() { return RemoveFirstItem(); }
  void* GetTop() { return GetFirstItem(); }
  void* GetHead() { return GetFirstItem(); }

  // n <= 1: first; n <= count: the item becomes the n-th; otherwise last.
  void InsertItemInPosition(void* item, int n);
  // Ordered insertion into a list kept ascending by compare(existing, item):
  // InsertItemAfter places the item after the leading run of items that
  // compare <= 0 against it (so after existing equal items);
  // InsertItemBefore places it before the first item that compares >= 0
  // (so before existing equal items).
  void InsertItemAfter(DRUVCompareFunction compare, void* item);
  void InsertItemBefore(DRUVCompareFunction compare, void* item);
  // Append the other list's items in order (the list itself: doubled).
  void Append(DRUVList* other);
  void Reverse();

  void QuickSort(DRUVCompareFunction compare);
  void QuickSort(DRUVComparator* comparator);
  // Compares access(item, data) values.
  void QuickSort(DRUVAccessFunction access, DRUVCompareFunction compare, void* data);
  void BubbleSort(DRUVCompareFunction compare);
  void BubbleSort(DRUVAccessFunction access, DRUVCompareFunction compare, void* data);

  // New list of the items at the 1-based positions from..to (clamped to the
  // list; empty when from > to).
  DRUVList* ExtractRange(int from, int to);
  // New list of the same items.
  DRUVList* Copy();
  // New list of copier(item) for each item.
  DRUVList* CopyWithItems(DRUVCopyFunction copier);

  // New lists in this list's order; membership by other->DoesContainItem.
  // Union: a copy of this list followed by the other's items that are not
  // yet in the result.
  DRUVList* BuildUnion(DRUVContainer* other);
  DRUVList* BuildIntersection(DRUVContainer* other);
  DRUVList* BuildDifference(DRUVContainer* other);
  // The same in linear time, using a mark that the caller's items carry.
  // Marks must be clear on entry and are clear again on return.
  DRUVList* BuildLinearUnion(DRUVContainer* other, DRUVIsMarkedFunction isMarked,
                             DRUVSetMarkFunction setMark);
  DRUVList* BuildLinearIntersection(DRUVContainer* other, DRUVIsMarkedFunction isMarked,
                                    DRUVSetMarkFunction setMark);
  DRUVList* BuildLinearDifference(DRUVContainer* other, DRUVIsMarkedFunction isMarked,
                                  DRUVSetMarkFunction setMark);

  DRUVListCell* GetFirstCell() const { return first_; }
  DRUVListCell* GetLastCell() const { return last_; }

 private:
  friend class DRUVListCursor;

  // The cell at a position (negative from the end); null outside.
  DRUVListCell* _GetNthCell(int n) const;
  // New cell for item linked right after `after` (first when null).
  void _LinkAfter(DRUVListCell* after, void* item);
  // Unlink and destroy the cell; returns its item.
  void* _Unlink(DRUVListCell* cell);
  // Stable merge sort of the cells; `before(a, b)` tells whether the later
  // item b must go before the earlier item a.
  template <typename Before>
  void _Sort(Before before);

  DRUVListCell* first_ = nullptr;
  DRUVListCell* last_ = nullptr;
  int count_ = 0;
};
