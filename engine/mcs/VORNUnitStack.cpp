/*
 * Allocates, grows and frees the unit stack's owned slot array, tracing each stack's life.
 */
#include "engine/mcs/VORNUnitStack.h"

#include "support/core/DRUVMemoryManager.h"

VORNUnitStack::VORNUnitStack(int size) {
  DRUVMemoryManager::TraceNew(this, "VORNUnitStack");
  // At least one slot, so the doubling in Push always grows the capacity.
  Resize(size > 0 ? size : 1);
}

VORNUnitStack::~VORNUnitStack() {
  delete[] variables_;
  DRUVMemoryManager::TraceDelete(this, "VORNUnitStack");
}

void VORNUnitStack::Resize(int size) {
  if (size <= size_) return;
  auto* variables = new VORNVariable*[size];
  for (int i = 0; i < order_; ++i) variables[i] = variables_[i];
  delete[] variables_;
  variables_ = variables;
  size_ = size;
}
