/*
 * Supplies the container forms over results: name comparisons in raw-string order and a deleter
 * that reaches the derived destructor through the virtual base.
 */
#include "engine/model/VORNResult.h"

#include "support/core/DRUVRawString.h"

VORNResult::~VORNResult() = default;

// The key is a bare name, not a result, so a lookup needs no result to compare against.
int VORNResult::CompareName(void* item, void* name) {
  return DRUVRawString::Compare(static_cast<VORNResult*>(item)->GetName(),
                                static_cast<const char*>(name));
}

int VORNResult::CompareNames(void* a, void* b) {
  return DRUVRawString::Compare(static_cast<VORNResult*>(a)->GetName(),
                                static_cast<VORNResult*>(b)->GetName());
}

// The derived class's destructor runs: the base's is virtual.
void VORNResult::Delete(void* item) { delete static_cast<VORNResult*>(item); }
