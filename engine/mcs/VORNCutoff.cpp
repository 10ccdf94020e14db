/*
 * Each cutoff's construction and destruction are reported to the memory manager's trace under
 * "VORNCutoff".
 */
#include "engine/mcs/VORNCutoff.h"

#include "support/core/DRUVMemoryManager.h"

VORNCutoff::VORNCutoff() { DRUVMemoryManager::TraceNew(this, "VORNCutoff"); }

VORNCutoff::~VORNCutoff() { DRUVMemoryManager::TraceDelete(this, "VORNCutoff"); }
