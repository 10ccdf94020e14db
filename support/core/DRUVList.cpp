/*
 * Keeps items in doubly linked cells between first_ and last_, with count_ their number. Cells are
 * made only by _LinkAfter and destroyed only by _Unlink, the only two places that change count_.
 * Every insertion and removal goes through them, while Reverse and _Sort relink the existing cells
 * and then set both ends again. The set builders return new lists and leave both inputs unchanged;
 * the linear ones walk containers with cursors to set and then clear the caller's marks.
 */
#include "support/core/DRUVList.h"

#include <cstdarg>
#include <memory>

#include "support/core/DRUVComparator.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "DRUVList";
}

DRUVList::DRUVList() { DRUVMemoryManager::TraceNew(this, kClassName); }

// Each argument must be passed as a pointer; null ones are skipped by InsertItemLast, so the list
// may hold fewer than count items.
DRUVList::DRUVList(int count, ...) {
  DRUVMemoryManager::TraceNew(this, kClassName);
  va_list items;
  va_start(items, count);
  for (int k = 0; k < count; ++k) InsertItemLast(va_arg(items, void*));
  va_end(items);
}

DRUVList::~DRUVList() {
  while (first_ != nullptr) _Unlink(first_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

// Has the DRUVDeleteFunction signature, so a container of lists can pass it to DeleteItems.
void DRUVList::Delete(void* list) { delete static_cast<DRUVList*>(list); }

// ---- Cells -------------------------------------------------------------------

DRUVListCell* DRUVList::_GetNthCell(int n) const {
  // With count_ 5, positions 1 to 5 and -5 to -1 are valid; -1 becomes 5 and -5 becomes 1.
  if (n == 0 || n > count_ || n < -count_) return nullptr;
  if (n < 0) n = count_ + 1 + n;
  // Walk from the nearer end.
  if (n <= count_ / 2 + 1) {
    // With count_ 5, positions 1 to 3 walk forward from first_ and positions 4 and 5 walk back
    // from last_, so no walk takes more than three steps.
    DRUVListCell* cell = first_;
    for (int k = 1; k < n; ++k) cell = cell->next_;
    return cell;
  }
  DRUVListCell* cell = last_;
  for (int k = count_; k > n; --k) cell = cell->previous_;
  return cell;
}

void DRUVList::_LinkAfter(DRUVListCell* after, void* item) {
  auto* cell = new DRUVListCell(item);
  // A null after puts the new cell in front of the old first cell, or alone in an empty list; a
  // non-null after must be a cell of this list.
  DRUVListCell* next = after != nullptr ? after->next_ : first_;
  cell->previous_ = after;
  cell->next_ = next;
  if (after != nullptr) after->next_ = cell;
  else first_ = cell;
  if (next != nullptr) next->previous_ = cell;
  else last_ = cell;
  ++count_;
}

void* DRUVList::_Unlink(DRUVListCell* cell) {
  // Missing neighbours mean the cell is at an end, so first_ or last_ is moved instead. The cell
  // is freed here, so a caller that walks on must read its next_ first.
  if (cell->previous_ != nullptr) cell->previous_->next_ = cell->next_;
  else first_ = cell->next_;
  if (cell->next_ != nullptr) cell->next_->previous_ = cell->previous_;
  else last_ = cell->previous_;
  --count_;
  void* item = cell->item_;
  delete cell;
  return item;
}

// ---- Container operations ----------------------------------------------------

void* DRUVList::GetFirstItem() { return first_ != nullptr ? first_->item_ : nullptr; }

void* DRUVList::GetLastItem() { return last_ != nullptr ? last_->item_ : nullptr; }

void* DRUVList::GetNthItem(int n) {
  DRUVListCell* cell = _GetNthCell(n);
  return cell != nullptr ? cell->item_ : nullptr;
}

bool DRUVList::DoesContainItem(void* item) {
  for (DRUVListCell* cell = first_; cell != nullptr; cell = cell->next_) {
    if (cell->item_ == item) return true;
  }
  return false;
}

void* DRUVList::LookForItem(DRUVCompareFunction compare, void* key) {
  for (DRUVListCell* cell = first_; cell != nullptr; cell = cell->next_) {
    if (compare(cell->item_, key) == 0) return cell->item_;
  }
  return nullptr;
}

void* DRUVList::LookForItem(DRUVComparator* comparator, void* key) {
  for (DRUVListCell* cell = first_; cell != nullptr; cell = cell->next_) {
    if (comparator->CompareItems(cell->item_, key) == 0) return cell->item_;
  }
  return nullptr;
}

void* DRUVList::RemoveItem(void* item) {
  for (DRUVListCell* cell = first_; cell != nullptr; cell = cell->next_) {
    // Only the first identical pointer is taken out; later duplicates stay.
    if (cell->item_ == item) return _Unlink(cell);
  }
  return nullptr;
}

void* DRUVList::RemoveNthItem(int n) {
  DRUVListCell* cell = _GetNthCell(n);
  return cell != nullptr ? _Unlink(cell) : nullptr;
}

void* DRUVList::RemoveFirstItem() { return first_ != nullptr ? _Unlink(first_) : nullptr; }

void* DRUVList::RemoveLastItem() { return last_ != nullptr ? _Unlink(last_) : nullptr; }

// The deleter runs after the cell is unlinked, so it receives an item that is no longer in the
// list.
void DRUVList::DeleteItems(DRUVDeleteFunction deleter) {
  while (first_ != nullptr) deleter(_Unlink(first_));
}

void DRUVList::DeleteItems(DRUVCompareFunction compare, void* key, DRUVDeleteFunction deleter) {
  for (DRUVListCell* cell = first_; cell != nullptr;) {
    // next is saved before the test because _Unlink frees the cell.
    DRUVListCell* next = cell->next_;
    if (compare(cell->item_, key) == 0) deleter(_Unlink(cell));
    cell = next;
  }
}

void DRUVList::DeleteItems(DRUVComparator* comparator, void* key, DRUVDeleteFunction deleter) {
  for (DRUVListCell* cell = first_; cell != nullptr;) {
    DRUVListCell* next = cell->next_;
    if (comparator->CompareItems(cell->item_, key) == 0) deleter(_Unlink(cell));
    cell = next;
  }
}

DRUVListCursor* DRUVList::NewCursor() { return new DRUVListCursor(this); }

// ---- Insertion ---------------------------------------------------------------

void DRUVList::InsertItemFirst(void* item) {
  if (item != nullptr) _LinkAfter(nullptr, item);
}

void DRUVList::InsertItemLast(void* item) {
  if (item != nullptr) _LinkAfter(last_, item);
}

void DRUVList::InsertItemInPosition(void* item, int n) {
  if (item == nullptr) return;
  if (n <= 1) {
    _LinkAfter(nullptr, item);
  } else if (n <= count_) {
    // Linking after the predecessor of the n-th cell makes the item the new n-th: with count_ 3
    // and n 2 it goes after the first cell, while n equal to count_ + 1 takes the last branch and
    // appends.
    _LinkAfter(_GetNthCell(n)->previous_, item);
  } else {
    _LinkAfter(last_, item);
  }
}

void DRUVList::InsertItemAfter(DRUVCompareFunction compare, void* item) {
  if (item == nullptr) return;
  DRUVListCell* after = nullptr;
  // The loop stops at the first cell that compares > 0, so inserting 2 into 1,2,2,3 links it after
  // the second 2.
  for (DRUVListCell* cell = first_; cell != nullptr && compare(cell->item_, item) <= 0;
       cell = cell->next_) {
    after = cell;
  }
  _LinkAfter(after, item);
}

void DRUVList::InsertItemBefore(DRUVCompareFunction compare, void* item) {
  if (item == nullptr) return;
  DRUVListCell* after = nullptr;
  // The loop stops at the first cell that compares >= 0, so inserting 2 into 1,2,2,3 links it
  // after the 1, before both 2s.
  for (DRUVListCell* cell = first_; cell != nullptr && compare(cell->item_, item) < 0;
       cell = cell->next_) {
    after = cell;
  }
  _LinkAfter(after, item);
}

void DRUVList::Append(DRUVList* other) {
  if (other == nullptr) return;
  // Count first: appending a list to itself must stop at its former end.
  int n = other->count_;
  DRUVListCell* cell = other->first_;
  for (int k = 0; k < n; ++k, cell = cell->next_) _LinkAfter(last_, cell->item_);
}

void DRUVList::Reverse() {
  // After the swap previous_ holds the old next_, so stepping by previous_ still walks the
  // original order forward.
  for (DRUVListCell* cell = first_; cell != nullptr; cell = cell->previous_) {
    DRUVListCell* next = cell->next_;
    cell->next_ = cell->previous_;
    cell->previous_ = next;
  }
  DRUVListCell* first = first_;
  first_ = last_;
  last_ = first;
}

// ---- Sorting -----------------------------------------------------------------

// Every sort of the list is this one stable merge sort. It orders exactly as
// a stable quicksort with the first cell as pivot, or a bubble sort of
// adjacent swaps, would (a later item passes an earlier one only when
// compare(earlier, later) > 0), but costs n log n comparisons on any input,
// and needs no recursion: the engine sorts long lists that are often already
// in order, where a first-cell pivot degenerates to quadratic time and a
// recursion as deep as the list.
template <typename Before>
void DRUVList::_Sort(Before before) {
  if (count_ < 2) return;
  DRUVListCell* head = first_;
  // Each bottom-up pass doubles the width (1, 2, 4, ...) until one run covers the list, so 5 cells
  // take three passes. Only next_ links are kept up to date during the passes.
  for (int width = 1; width < count_; width *= 2) {
    DRUVListCell* merged = nullptr;  // head of the merged sequence
    DRUVListCell* tail = nullptr;
    DRUVListCell* rest = head;
    while (rest != nullptr) {
      // Cut two runs of `width` cells off the front of `rest`.
      DRUVListCell* left = rest;
      DRUVListCell* right = left;
      int leftSize = 0;
      while (right != nullptr && leftSize < width) {
        right = right->next_;
        ++leftSize;
      }
      // The last pair of a pass may be short: leftSize can fall below width and rightSize can be
      // 0, and then the left run is passed on unchanged.
      int rightSize = 0;
      rest = right;
      while (rest != nullptr && rightSize < width) {
        rest = rest->next_;
        ++rightSize;
      }
      // Merge them; on a tie the left (earlier) cell goes first.
      while (leftSize > 0 || rightSize > 0) {
        DRUVListCell* taken;
        // A right cell is taken only when before says the later item must pass the earlier one, so
        // equal items keep their order. With 3,1,2, width 1 merges (3,1) into 1,3 and passes (2)
        // on, giving 1,3,2; width 2 merges (1,3) with (2) into 1,2,3.
        if (leftSize == 0 || (rightSize > 0 && before(left->item_, right->item_))) {
          taken = right;
          right = right->next_;
          --rightSize;
        } else {
          taken = left;
          left = left->next_;
          --leftSize;
        }
        if (tail != nullptr) tail->next_ = taken;
        else merged = taken;
        tail = taken;
      }
    }
    // tail is not null here because count_ is at least 2; this ends the merged sequence of the
    // pass.
    tail->next_ = nullptr;
    head = merged;
  }
  // Rebuild the backward links and the ends.
  first_ = head;
  // The passes left previous_ stale, so one forward walk restores it and finds last_.
  DRUVListCell* previous = nullptr;
  for (DRUVListCell* cell = head; cell != nullptr; cell = cell->next_) {
    cell->previous_ = previous;
    previous = cell;
  }
  last_ = previous;
}

void DRUVList::QuickSort(DRUVCompareFunction compare) {
  // A positive compare(earlier, later) is what moves the later item ahead.
  _Sort([&](void* earlier, void* later) { return compare(earlier, later) > 0; });
}

void DRUVList::QuickSort(DRUVComparator* comparator) {
  _Sort([&](void* earlier, void* later) { return comparator->CompareItems(earlier, later) > 0; });
}

void DRUVList::QuickSort(DRUVAccessFunction access, DRUVCompareFunction compare, void* data) {
  _Sort([&](void* earlier, void* later) {
    return compare(access(earlier, data), access(later, data)) > 0;
  });
}

// Same merge sort, so the result matches what a bubble sort of adjacent swaps would give.
void DRUVList::BubbleSort(DRUVCompareFunction compare) { QuickSort(compare); }

void DRUVList::BubbleSort(DRUVAccessFunction access, DRUVCompareFunction compare, void* data) {
  QuickSort(access, compare, data);
}

// ---- New lists ---------------------------------------------------------------

DRUVList* DRUVList::ExtractRange(int from, int to) {
  auto* range = new DRUVList();
  // A from beyond count_ gives a null cell and an empty range; a from still above to after
  // clamping skips the loop.
  if (from < 1) from = 1;
  if (to > count_) to = count_;
  DRUVListCell* cell = _GetNthCell(from);
  for (int k = from; k <= to && cell != nullptr; ++k, cell = cell->next_) {
    range->InsertItemLast(cell->item_);
  }
  return range;
}

DRUVList* DRUVList::Copy() {
  auto* copy = new DRUVList();
  for (DRUVListCell* cell = first_; cell != nullptr; cell = cell->next_) {
    copy->InsertItemLast(cell->item_);
  }
  return copy;
}

DRUVList* DRUVList::CopyWithItems(DRUVCopyFunction copier) {
  auto* copy = new DRUVList();
  for (DRUVListCell* cell = first_; cell != nullptr; cell = cell->next_) {
    // A copier that returns null leaves that item out, since InsertItemLast ignores null, so the
    // copy may be shorter.
    copy->InsertItemLast(copier(cell->item_));
  }
  return copy;
}

DRUVList* DRUVList::BuildUnion(DRUVContainer* other) {
  DRUVList* result = Copy();
  if (other == nullptr) return result;
  std::unique_ptr<DRUVCursor> cursor(other->NewCursor());
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    void* item = cursor->GetItem();
    // Membership is tested against the growing result, so repeats within other are added once,
    // this list's duplicates all stay, and each test is a linear scan.
    if (!result->DoesContainItem(item)) result->InsertItemLast(item);
  }
  return result;
}

DRUVList* DRUVList::BuildIntersection(DRUVContainer* other) {
  auto* result = new DRUVList();
  if (other == nullptr) return result;
  for (DRUVListCell* cell = first_; cell != nullptr; cell = cell->next_) {
    if (other->DoesContainItem(cell->item_)) result->InsertItemLast(cell->item_);
  }
  return result;
}

DRUVList* DRUVList::BuildDifference(DRUVContainer* other) {
  auto* result = new DRUVList();
  for (DRUVListCell* cell = first_; cell != nullptr; cell = cell->next_) {
    // A null other counts as empty, so the result is a copy of this list.
    if (other == nullptr || !other->DoesContainItem(cell->item_)) {
      result->InsertItemLast(cell->item_);
    }
  }
  return result;
}

namespace {

// Sets the mark on every item of the container; the unique_ptr deletes the cursor on return.
void SetMarks(DRUVContainer* container, DRUVSetMarkFunction setMark, bool mark) {
  std::unique_ptr<DRUVCursor> cursor(container->NewCursor());
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    setMark(cursor->GetItem(), mark);
  }
}

}  // namespace

DRUVList* DRUVList::BuildLinearUnion(DRUVContainer* other, DRUVIsMarkedFunction isMarked,
                                     DRUVSetMarkFunction setMark) {
  DRUVList* result = Copy();
  if (other == nullptr) return result;
  // Marking the copy first makes isMarked mean already in the result; each appended item is marked
  // too, so a repeated item of other is appended once.
  SetMarks(result, setMark, true);
  std::unique_ptr<DRUVCursor> cursor(other->NewCursor());
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    void* item = cursor->GetItem();
    if (!isMarked(item)) {
      setMark(item, true);
      result->InsertItemLast(item);
    }
  }
  // Every marked item is now in result, so clearing result's marks clears them all.
  SetMarks(result, setMark, false);
  return result;
}

DRUVList* DRUVList::BuildLinearIntersection(DRUVContainer* other, DRUVIsMarkedFunction isMarked,
                                            DRUVSetMarkFunction setMark) {
  auto* result = new DRUVList();
  if (other == nullptr) return result;
  // Marks stand for membership in other, and each of this list's marked items is kept, duplicates
  // included.
  SetMarks(other, setMark, true);
  for (DRUVListCell* cell = first_; cell != nullptr; cell = cell->next_) {
    if (isMarked(cell->item_)) result->InsertItemLast(cell->item_);
  }
  SetMarks(other, setMark, false);
  return result;
}

DRUVList* DRUVList::BuildLinearDifference(DRUVContainer* other, DRUVIsMarkedFunction isMarked,
                                          DRUVSetMarkFunction setMark) {
  auto* result = new DRUVList();
  // With a null other no mark is set, so when marks are clear on entry every item is kept.
  if (other != nullptr) SetMarks(other, setMark, true);
  for (DRUVListCell* cell = first_; cell != nullptr; cell = cell->next_) {
    if (!isMarked(cell->item_)) result->InsertItemLast(cell->item_);
  }
  if (other != nullptr) SetMarks(other, setMark, false);
  return result;
}

void DRUVList::VisitItems(bool (*visit)(void* item, void* data), void* data) {
  for (DRUVListCell* cell = first_; cell != nullptr; cell = cell->next_) {
    if (!visit(cell->item_, data)) return;
  }
}
