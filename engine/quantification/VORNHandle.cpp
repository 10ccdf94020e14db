#include "engine/quantification/VORNHandle.h"

#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {
const char* const kClassName = "VORNHandle";
}  // namespace

VORNHandle::VORNHandle(VORNEvent* topEvent, const char* name, VORNMCSSet* mcsSet)
    : topEvent_(topEvent),
      name_(DRUVRawString::Copy(name)),
      type_(MINIMAL_CUTSETS),
      mcsSet_(mcsSet) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNHandle::VORNHandle(VORNEvent* topEvent, const char* name, VORNSystem* system)
    : topEvent_(topEvent), name_(DRUVRawString::Copy(name)), type_(SYSTEM), system_(system) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNHandle::~VORNHandle() {
  DRUVRawString::Delete(name_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void VORNHandle::Delete(void* item) {
  delete static_cast<VORNHandle*>(item);
}

int VORNHandle::CompareName(const char* name) const {
  return DRUVRawString::Compare(name_, name);
}

int VORNHandle::CompareNames(const VORNHandle* other) const {
  return DRUVRawString::Compare(name_, other->name_);
}

int VORNHandle::CompareName(void* item, void* name) {
  return static_cast<VORNHandle*>(item)->CompareName(static_cast<const char*>(name));
}

int VORNHandle::CompareNames(void* a, void* b) {
  return static_cast<VORNHandle*>(a)->CompareNames(static_cast<VORNHandle*>(b));
}

int VORNHandle::CompareType(void* item, void* type) {
  return static_cast<VORNHandle*>(item)->CompareType(*static_cast<int*>(type));
}

int VORNHandle::CompareTypes(void* a, void* b) {
  return static_cast<VORNHandle*>(a)->CompareTypes(static_cast<VORNHandle*>(b));
}
