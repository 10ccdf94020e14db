/*
 * Constructs and destroys an MCS entry, reporting each to the memory manager's tracing.
 */
#include "engine/mcs/VORNMCSEntry.h"

#include "support/core/DRUVMemoryManager.h"

VORNMCSEntry::VORNMCSEntry(VORNMCSEntryTable* table) : table_(table) {
  DRUVMemoryManager::TraceNew(this, "VORNMCSEntry");
}

VORNMCSEntry::~VORNMCSEntry() { DRUVMemoryManager::TraceDelete(this, "VORNMCSEntry"); }
