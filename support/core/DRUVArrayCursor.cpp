/*
 * Walks a DRUVArray's occupied slots by index, asking the array for the first, last, next and
 * previous indices. Its state is the slot index, -1 when off the items, plus before-first and
 * after-last flags, which are both set only on an empty array; _Place updates all three after
 * every move.
 */
#include "support/core/DRUVArrayCursor.h"

#include "support/core/DRUVArray.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "DRUVArrayCursor";
}

DRUVArrayCursor::DRUVArrayCursor(DRUVArray* array) : array_(array) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVArrayCursor::~DRUVArrayCursor() { DRUVMemoryManager::TraceDelete(this, kClassName); }

// A negative index means a forward step ran off the end or a backward step ran off the start; the
// flag for the other side is left as the caller set it.
void DRUVArrayCursor::_Place(int index, bool forward) {
  index_ = index;
  if (index >= 0) {
    beforeFirst_ = afterLast_ = false;
  } else if (array_->count_ == 0) {
    beforeFirst_ = afterLast_ = true;
  } else if (forward) {
    afterLast_ = true;
  } else {
    beforeFirst_ = true;
  }
}

bool DRUVArrayCursor::IsOnFirstItem() {
  return index_ >= 0 && index_ == array_->GetIndexOfFirstItem();
}

bool DRUVArrayCursor::IsOnLastItem() { return index_ >= 0 && index_ == array_->GetIndexOfLastItem(); }

void DRUVArrayCursor::ResetOnFirstItem() {
  // _Place sets only one flag for a missing index, so a stale flag is cleared first.
  beforeFirst_ = afterLast_ = false;
  _Place(array_->GetIndexOfFirstItem(), true);
}

void DRUVArrayCursor::ResetOnLastItem() {
  beforeFirst_ = afterLast_ = false;
  _Place(array_->GetIndexOfLastItem(), false);
}

void DRUVArrayCursor::ResetInPosition(int n) {
  // Positions count from 1: n = 3 gives the first item plus two steps, and n <= 1 stays on the
  // first item.
  ResetOnFirstItem();
  for (int k = 1; k < n && index_ >= 0; ++k) Increment();
}

void DRUVArrayCursor::ResetOnItem(void* item) {
  beforeFirst_ = afterLast_ = false;
  _Place(array_->GetIndexOfItem(item), true);
}

// Off the items, only a cursor before the first item of a non-empty array moves, and it moves onto
// that first item.
void DRUVArrayCursor::Increment() {
  if (index_ >= 0) {
    _Place(array_->_NextIndex(index_), true);
  } else if (beforeFirst_ && !afterLast_) {
    ResetOnFirstItem();
  }
}

void DRUVArrayCursor::Decrement() {
  if (index_ >= 0) {
    _Place(array_->_PreviousIndex(index_), false);
  } else if (afterLast_ && !beforeFirst_) {
    ResetOnLastItem();
  }
}

void* DRUVArrayCursor::GetItem() { return array_->GetItem(index_); }

void* DRUVArrayCursor::RemoveItemAndIncrement() {
  int former = index_;
  if (former < 0) return nullptr;
  // Stepping while the slot still exists lets the array find its neighbour: with items in slots 0
  // to 3 and the cursor on 1, it moves to 2, and after the removal index 1 holds that same item.
  Increment();
  void* item = array_->RemoveItemAtIndex(former);
  // The slots after the removed one moved one to the left.
  if (index_ > former) --index_;
  // An emptied array gets both flags, as _Place gives an empty array.
  if (array_->count_ == 0) beforeFirst_ = afterLast_ = true;
  return item;
}

void* DRUVArrayCursor::RemoveItemAndDecrement() {
  int former = index_;
  if (former < 0) return nullptr;
  Decrement();
  void* item = array_->RemoveItemAtIndex(former);
  if (array_->count_ == 0) beforeFirst_ = afterLast_ = true;
  return item;
}

DRUVArrayCursor* DRUVArrayCursor::Copy() {
  auto* copy = new DRUVArrayCursor(array_);
  copy->ResetOnCursor(this);
  return copy;
}

void DRUVArrayCursor::ResetOnCursor(DRUVArrayCursor* other) {
  array_ = other->array_;
  index_ = other->index_;
  beforeFirst_ = other->beforeFirst_;
  afterLast_ = other->afterLast_;
}
