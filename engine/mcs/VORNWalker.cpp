#include "engine/mcs/VORNWalker.h"

#include "support/core/DRUVMemoryManager.h"

VORNWalker::VORNWalker(VORNMCSManager* manager) : manager_(manager) {
  DRUVMemoryManager::TraceNew(this, "VORNWalker");
}

VORNWalker::~VORNWalker() { DRUVMemoryManager::TraceDelete(this, "VORNWalker"); }
