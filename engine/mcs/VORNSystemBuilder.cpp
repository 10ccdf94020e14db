#include "engine/mcs/VORNSystemBuilder.h"

#include "support/core/DRUVMemoryManager.h"

VORNSystemBuilder::VORNSystemBuilder(VORNInterpreter* interpreter) : interpreter_(interpreter) {
  DRUVMemoryManager::TraceNew(this, "VORNSystemBuilder");
}

VORNSystemBuilder::~VORNSystemBuilder() { DRUVMemoryManager::TraceDelete(this, "VORNSystemBuilder"); }
