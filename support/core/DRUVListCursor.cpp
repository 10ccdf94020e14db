/*
 * Walks a DRUVList through its chain of cells: cell_ is the current cell, and when it is null the
 * two flags tell whether the cursor stands before the first item, after the last, or at both ends
 * of an empty list. The Reset methods start from the list's first_ and last_. Increment and
 * Decrement follow the cells' next_ and previous_ links. The edit methods change the list through
 * _Unlink and _LinkAfter, and they move the cursor off a cell before taking it out. Several
 * cursors may share one list, and each holds only a pointer to it.
 */
#include "support/core/DRUVListCursor.h"

#include "support/core/DRUVList.h"
#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "DRUVListCursor";
}

DRUVListCursor::DRUVListCursor(DRUVList* list) : list_(list) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVListCursor::~DRUVListCursor() { DRUVMemoryManager::TraceDelete(this, kClassName); }

bool DRUVListCursor::IsOnFirstItem() { return cell_ != nullptr && cell_ == list_->first_; }

bool DRUVListCursor::IsOnLastItem() { return cell_ != nullptr && cell_ == list_->last_; }

void DRUVListCursor::ResetOnFirstItem() {
  cell_ = list_->first_;
  // Both flags follow from emptiness: on an empty list the cursor is at both ends, and otherwise
  // it is on an item with neither flag set.
  beforeFirst_ = afterLast_ = cell_ == nullptr;
}

void DRUVListCursor::ResetOnLastItem() {
  cell_ = list_->last_;
  beforeFirst_ = afterLast_ = cell_ == nullptr;
}

// Positions count from 1, so n = 3 lands on the third item and n <= 1 on the first. On a two-item
// list, n = 5 stops after the last, because the second Increment leaves cell_ null and ends the
// loop.
void DRUVListCursor::ResetInPosition(int n) {
  ResetOnFirstItem();
  for (int k = 1; k < n && cell_ != nullptr; ++k) Increment();
}

// Compares pointers, not contents, and stops at the first match. Not found, the cursor is after
// the last item, and also before the first only when the list is empty.
void DRUVListCursor::ResetOnItem(void* item) {
  for (DRUVListCell* cell = list_->first_; cell != nullptr; cell = cell->next_) {
    if (cell->item_ == item) {
      cell_ = cell;
      beforeFirst_ = afterLast_ = false;
      return;
    }
  }
  cell_ = nullptr;
  beforeFirst_ = list_->first_ == nullptr;
  afterLast_ = true;
}

// From a cell, stepping off the end sets afterLast_. From before the first item of a non-empty
// list, it moves onto the first item. With both flags set it does nothing.
void DRUVListCursor::Increment() {
  if (cell_ != nullptr) {
    cell_ = cell_->next_;
    afterLast_ = cell_ == nullptr;
  } else if (beforeFirst_ && !afterLast_) {
    ResetOnFirstItem();
  }
}

void DRUVListCursor::Decrement() {
  if (cell_ != nullptr) {
    cell_ = cell_->previous_;
    beforeFirst_ = cell_ == nullptr;
  } else if (afterLast_ && !beforeFirst_) {
    ResetOnLastItem();
  }
}

void* DRUVListCursor::GetItem() { return cell_ != nullptr ? cell_->item_ : nullptr; }

// Steps to the next cell before unlinking, so cell_ never refers to the removed cell. Removing the
// last item leaves the cursor after the last.
void* DRUVListCursor::RemoveItemAndIncrement() {
  DRUVListCell* former = cell_;
  if (former == nullptr) return nullptr;
  Increment();
  void* item = list_->_Unlink(former);
  // The list may have become empty: then the cursor is at both ends.
  if (list_->first_ == nullptr) beforeFirst_ = afterLast_ = true;
  return item;
}

void* DRUVListCursor::RemoveItemAndDecrement() {
  DRUVListCell* former = cell_;
  if (former == nullptr) return nullptr;
  Decrement();
  void* item = list_->_Unlink(former);
  if (list_->first_ == nullptr) beforeFirst_ = afterLast_ = true;
  return item;
}

DRUVListCursor* DRUVListCursor::Copy() {
  auto* copy = new DRUVListCursor(list_);
  copy->ResetOnCursor(this);
  return copy;
}

void DRUVListCursor::ResetOnCursor(DRUVListCursor* other) {
  list_ = other->list_;
  cell_ = other->cell_;
  beforeFirst_ = other->beforeFirst_;
  afterLast_ = other->afterLast_;
}

// Only the item pointers move and the cells keep their links, so each cursor stays on its cell and
// now sees the other's item.
void DRUVListCursor::ExchangeItems(DRUVListCursor* other) {
  if (cell_ == nullptr || other == nullptr || other->cell_ == nullptr) return;
  void* item = cell_->item_;
  cell_->item_ = other->cell_->item_;
  other->cell_->item_ = item;
}

void* DRUVListCursor::SubstituteItemForItem(void* item) {
  if (cell_ == nullptr || item == nullptr) return nullptr;
  void* former = cell_->item_;
  cell_->item_ = item;
  return former;
}

// A null item is never inserted. Otherwise the item is linked after the current cell, after the
// list's last cell, or with no preceding cell when the cursor is before the first.
void DRUVListCursor::InsertItemAfter(void* item) {
  if (item == nullptr) return;
  if (cell_ != nullptr) {
    list_->_LinkAfter(cell_, item);
  } else if (afterLast_) {
    list_->_LinkAfter(list_->last_, item);
  } else {
    list_->_LinkAfter(nullptr, item);
  }
}

void DRUVListCursor::InsertItemBefore(void* item) {
  if (item == nullptr) return;
  if (cell_ != nullptr) {
    // On the first cell previous_ is null, which is the same link as in the before-the-first case.
    list_->_LinkAfter(cell_->previous_, item);
  } else if (beforeFirst_) {
    list_->_LinkAfter(nullptr, item);
  } else {
    list_->_LinkAfter(list_->last_, item);
  }
}
