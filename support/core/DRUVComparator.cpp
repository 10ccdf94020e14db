/*
 * The constructor and destructor only register and unregister each comparator with
 * DRUVMemoryManager.
 */
#include "support/core/DRUVComparator.h"

#include "support/core/DRUVMemoryManager.h"

DRUVComparator::DRUVComparator() { DRUVMemoryManager::TraceNew(this, "DRUVComparator"); }

DRUVComparator::~DRUVComparator() { DRUVMemoryManager::TraceDelete(this, "DRUVComparator"); }
