#include "engine/interpreter/VORNAnalyzer.h"

#include "support/core/DRUVMemoryManager.h"

VORNAnalyzer::VORNAnalyzer(VORNInterpreter* interpreter) : interpreter_(interpreter) {
  DRUVMemoryManager::TraceNew(this, "VORNAnalyzer");
}

VORNAnalyzer::~VORNAnalyzer() { DRUVMemoryManager::TraceDelete(this, "VORNAnalyzer"); }
