/*
 * Holds the resolvant's variables in an array that only grows and keeps the live entries on
 * growth.
 */
#include "engine/mcs/VORNResolvant.h"

#include "support/core/DRUVMemoryManager.h"

VORNResolvant::VORNResolvant(int size) {
  DRUVMemoryManager::TraceNew(this, "VORNResolvant");
  // The size is at least 1, so Push's doubling never stays at 0.
  Resize(size > 0 ? size : 1);
}

VORNResolvant::~VORNResolvant() {
  delete[] variables_;
  DRUVMemoryManager::TraceDelete(this, "VORNResolvant");
}

void VORNResolvant::Resize(int size) {
  if (size <= size_) return;
  auto* variables = new VORNVariable*[size];
  for (int i = 0; i < order_; ++i) variables[i] = variables_[i];
  delete[] variables_;
  variables_ = variables;
  size_ = size;
}
