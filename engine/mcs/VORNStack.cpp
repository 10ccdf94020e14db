/*
 * Holds the search's assignment entries in an array that only grows, with entry 0 as the sentinel.
 */
#include "engine/mcs/VORNStack.h"

#include "support/core/DRUVMemoryManager.h"

VORNStack::VORNStack(int size) {
  DRUVMemoryManager::TraceNew(this, "VORNStack");
  Resize(size > 1 ? size : 2);
}

VORNStack::~VORNStack() {
  delete[] entries_;
  DRUVMemoryManager::TraceDelete(this, "VORNStack");
}

void VORNStack::Resize(int size) {
  if (size <= size_) return;
  auto* entries = new Entry[size];
  for (int i = 0; i <= order_ && i < size_; ++i) entries[i] = entries_[i];
  // The sentinel is rewritten each time, which also sets it on the first allocation, when nothing
  // is copied.
  entries[0] = Entry{nullptr, 0, 0, IMPLIED};
  delete[] entries_;
  entries_ = entries;
  size_ = size;
}
