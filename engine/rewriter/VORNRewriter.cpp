#include "engine/rewriter/VORNRewriter.h"

#include "support/core/DRUVMemoryManager.h"

VORNRewriter::VORNRewriter(VORNInterpreter* interpreter) : interpreter_(interpreter) {
  DRUVMemoryManager::TraceNew(this, "VORNRewriter");
}

VORNRewriter::~VORNRewriter() { DRUVMemoryManager::TraceDelete(this, "VORNRewriter"); }
