/*
 * Holds one XML attribute as a name and a text value, both managed through DRUVRawString. The
 * typed constructors and setters turn ints, doubles and bools into text with ToString. The typed
 * getters parse the text back, and the Is checks say whether the text parses. Each stored string
 * is released with the in-object buffer it is tied to before it is replaced, and again in the
 * destructor. The name and value comparisons come in member forms and in untyped static forms, so
 * containers can sort attributes or look them up by name or by value.
 */
#include "support/xml/DRUVXMLAttribute.h"

#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {
const char* const kClassName = "DRUVXMLAttribute";
}

// Keep is given each string together with its in-object buffer and that buffer's size.
DRUVXMLAttribute::DRUVXMLAttribute(const char* name, const char* value)
    : name_(DRUVRawString::Keep(name, shortName_, kShortName)),
      value_(DRUVRawString::Keep(value, shortValue_, kShortValue)) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVXMLAttribute::DRUVXMLAttribute(const char* name, int value)
    : name_(DRUVRawString::Keep(name, shortName_, kShortName)), value_(DRUVRawString::ToString(value)) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVXMLAttribute::DRUVXMLAttribute(const char* name, double value)
    : name_(DRUVRawString::Keep(name, shortName_, kShortName)), value_(DRUVRawString::ToString(value)) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVXMLAttribute::DRUVXMLAttribute(const char* name, bool value)
    : name_(DRUVRawString::Keep(name, shortName_, kShortName)), value_(DRUVRawString::ToString(value)) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVXMLAttribute::~DRUVXMLAttribute() {
  // Each string is released together with the buffer it was kept with.
  DRUVRawString::Release(name_, shortName_);
  DRUVRawString::Release(value_, shortValue_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVXMLAttribute::Delete(void* attribute) { delete static_cast<DRUVXMLAttribute*>(attribute); }

void DRUVXMLAttribute::SetValue(const char* value) {
  // Replace takes the current value, the new text and the buffer, and its result becomes the
  // stored value.
  value_ = DRUVRawString::Replace(value_, value, shortValue_, kShortValue);
}

void DRUVXMLAttribute::SetValueAsInt(int value) {
  // The Release comes first because value_ is overwritten on the next line; the typed setters
  // differ only in the ToString overload they call.
  DRUVRawString::Release(value_, shortValue_);
  value_ = DRUVRawString::ToString(value);
}

void DRUVXMLAttribute::SetValueAsDouble(double value) {
  DRUVRawString::Release(value_, shortValue_);
  value_ = DRUVRawString::ToString(value);
}

void DRUVXMLAttribute::SetValueAsBool(bool value) {
  DRUVRawString::Release(value_, shortValue_);
  value_ = DRUVRawString::ToString(value);
}

int DRUVXMLAttribute::GetValueAsInt() const { return DRUVRawString::ToInt(value_); }

bool DRUVXMLAttribute::IsInt() const { return DRUVRawString::IsInt(value_); }

double DRUVXMLAttribute::GetValueAsDouble() const { return DRUVRawString::ToDouble(value_); }

bool DRUVXMLAttribute::IsDouble() const { return DRUVRawString::IsDouble(value_); }

// Only a value equal to "true" gives true, so "false" and any other text, such as "1", give false.
bool DRUVXMLAttribute::GetValueAsBool() const { return DRUVRawString::IsEqual(value_, "true"); }

bool DRUVXMLAttribute::IsBool() const {
  // The text is accepted as a bool only when it is exactly one of these two words.
  return DRUVRawString::IsEqual(value_, "true") || DRUVRawString::IsEqual(value_, "false");
}

bool DRUVXMLAttribute::HasName(const char* name) const { return DRUVRawString::IsEqual(name_, name); }

bool DRUVXMLAttribute::HasValue(const char* value) const {
  return DRUVRawString::IsEqual(value_, value);
}

int DRUVXMLAttribute::CompareName(const char* name) const { return DRUVRawString::Compare(name_, name); }

int DRUVXMLAttribute::CompareNames(const DRUVXMLAttribute* other) const {
  return DRUVRawString::Compare(name_, other->name_);
}

int DRUVXMLAttribute::CompareValue(const char* value) const {
  return DRUVRawString::Compare(value_, value);
}

int DRUVXMLAttribute::CompareValues(const DRUVXMLAttribute* other) const {
  return DRUVRawString::Compare(value_, other->value_);
}

// The static forms cast their untyped arguments back; a name or value key is passed as a const
// char*.
int DRUVXMLAttribute::CompareName(void* attribute, void* name) {
  return static_cast<DRUVXMLAttribute*>(attribute)->CompareName(static_cast<const char*>(name));
}

int DRUVXMLAttribute::CompareNames(void* a, void* b) {
  return static_cast<DRUVXMLAttribute*>(a)->CompareNames(static_cast<DRUVXMLAttribute*>(b));
}

int DRUVXMLAttribute::CompareValue(void* attribute, void* value) {
  return static_cast<DRUVXMLAttribute*>(attribute)->CompareValue(static_cast<const char*>(value));
}

int DRUVXMLAttribute::CompareValues(void* a, void* b) {
  return static_cast<DRUVXMLAttribute*>(a)->CompareValues(static_cast<DRUVXMLAttribute*>(b));
}
