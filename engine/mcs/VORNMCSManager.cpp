#include "engine/mcs/VORNMCSManager.h"

#include "support/core/DRUVMemoryManager.h"

VORNMCSManager::VORNMCSManager() { DRUVMemoryManager::TraceNew(this, "VORNMCSManager"); }

VORNMCSManager::~VORNMCSManager() { DRUVMemoryManager::TraceDelete(this, "VORNMCSManager"); }
