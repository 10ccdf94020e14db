#include "engine/interpreter/VORNChecker.h"

#include "support/core/DRUVMemoryManager.h"

VORNChecker::VORNChecker(VORNInterpreter* interpreter) : interpreter_(interpreter) {
  DRUVMemoryManager::TraceNew(this, "VORNChecker");
}

VORNChecker::~VORNChecker() { DRUVMemoryManager::TraceDelete(this, "VORNChecker"); }
