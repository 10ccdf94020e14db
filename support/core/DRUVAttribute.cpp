/*
 * Builds and compares named attributes. Each valued constructor delegates to the name-only one,
 * which keeps the name (inline in shortName_ when DRUVRawString::Keep puts it there) and registers
 * the object, and then sets value_. The destructor hands the same buffer back to Release, and the
 * static comparators cast container items to attributes.
 */
#include "support/core/DRUVAttribute.h"

#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {
const char* const kClassName = "DRUVAttribute";
}

DRUVAttribute::DRUVAttribute(const char* name)
    : name_(DRUVRawString::Keep(name, shortName_, kShortName)) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVAttribute::DRUVAttribute(const char* name, bool b) : DRUVAttribute(name) { value_.Set(b); }
DRUVAttribute::DRUVAttribute(const char* name, int i) : DRUVAttribute(name) { value_.Set(i); }
DRUVAttribute::DRUVAttribute(const char* name, double x) : DRUVAttribute(name) { value_.Set(x); }
DRUVAttribute::DRUVAttribute(const char* name, const char* text) : DRUVAttribute(name) {
  value_.Set(text);
}
DRUVAttribute::DRUVAttribute(const char* name, DRUVConstant* value) : DRUVAttribute(name) {
  value_.Set(value);
}
DRUVAttribute::DRUVAttribute(const char* name, void* pointer, DRUVDeleteFunction deleter, int code)
    : DRUVAttribute(name) {
  value_.Set(pointer, deleter, code);
  // Pointer values are the only ones made private at creation.
  privacy_ = PRIVATE;
}

DRUVAttribute::~DRUVAttribute() {
  // Release is given shortName_ so that it can tell an inline name from an owned one.
  DRUVRawString::Release(name_, shortName_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVAttribute::Delete(void* attribute) { delete static_cast<DRUVAttribute*>(attribute); }

char* DRUVAttribute::CopyName() const { return DRUVRawString::Copy(name_); }

int DRUVAttribute::CompareValues(DRUVAttribute* other) const {
  // A null other is compared as a null constant, for which DRUVConstant::Compare returns this
  // value's type.
  return value_.Compare(other != nullptr ? other->GetValue() : nullptr);
}

int DRUVAttribute::CompareName(const char* name) const { return DRUVRawString::Compare(name_, name); }

int DRUVAttribute::CompareNames(DRUVAttribute* other) const {
  return DRUVRawString::Compare(name_, other != nullptr ? other->name_ : nullptr);
}

int DRUVAttribute::Compare(DRUVAttribute* other) const {
  int byName = CompareNames(other);
  return byName != 0 ? byName : CompareValues(other);
}

// The second argument is a name, not an attribute, so that containers can find attributes by name.
int DRUVAttribute::CompareName(void* attribute, void* name) {
  return static_cast<DRUVAttribute*>(attribute)->CompareName(static_cast<const char*>(name));
}

int DRUVAttribute::CompareNames(void* a, void* b) {
  return static_cast<DRUVAttribute*>(a)->CompareNames(static_cast<DRUVAttribute*>(b));
}

int DRUVAttribute::CompareValues(void* a, void* b) {
  return static_cast<DRUVAttribute*>(a)->CompareValues(static_cast<DRUVAttribute*>(b));
}

int DRUVAttribute::Compare(void* a, void* b) {
  return static_cast<DRUVAttribute*>(a)->Compare(static_cast<DRUVAttribute*>(b));
}
