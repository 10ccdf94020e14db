/*
 * Constructs and destroys a list cell holding an item, reporting each to the memory accounting.
 */
#include "support/core/DRUVListCell.h"

#include "support/core/DRUVMemoryManager.h"

DRUVListCell::DRUVListCell(void* item) : item_(item) {
  DRUVMemoryManager::TraceNew(this, "DRUVListCell");
}

DRUVListCell::~DRUVListCell() { DRUVMemoryManager::TraceDelete(this, "DRUVListCell"); }
