/*
 * Keeps DRUVAttributes in a DRUVList that owns them, and finds them by name with a linear scan
 * from the first cell. Every setter goes through UpdateOrAppend. It either changes an existing
 * attribute in place, keeping its position, privacy and locality, or appends a newly built one.
 * Readers fall back to a default only when the name is absent. Removal destroys the attribute, and
 * the destructor destroys whatever is left.
 */
#include "support/core/DRUVAttributeList.h"

#include "support/core/DRUVListCell.h"
#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "DRUVAttributeList";

// Items of this list are taken to be DRUVAttributes.
DRUVAttribute* AttributeOf(DRUVListCell* cell) { return static_cast<DRUVAttribute*>(cell->GetItem()); }
}  // namespace

DRUVAttributeList::DRUVAttributeList() { DRUVMemoryManager::TraceNew(this, kClassName); }

DRUVAttributeList::~DRUVAttributeList() {
  // DeleteItems with the attribute deleter destroys each remaining attribute before the list
  // itself goes.
  DeleteItems(DRUVAttribute::Delete);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVAttributeList::Delete(void* list) { delete static_cast<DRUVAttributeList*>(list); }

DRUVAttribute* DRUVAttributeList::FindAttribute(const char* name) {
  for (DRUVListCell* cell = GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
    // The first match from the front wins, so when two attributes share a name the later one is
    // never found.
    if (AttributeOf(cell)->CompareName(name) == 0) return AttributeOf(cell);
  }
  return nullptr;
}

// ---- Setting values ------------------------------------------------------------

namespace {

// Updates the attribute of that name, or appends the one that make() builds
// from the value (so that an attribute created with a pointer is private).
template <typename Update, typename Make>
DRUVAttribute* UpdateOrAppend(DRUVAttributeList* list, const char* name, Update update, Make make) {
  // An existing attribute is changed in place, so its position, privacy and locality stay as they
  // were.
  if (DRUVAttribute* a = list->FindAttribute(name)) {
    update(a);
    return a;
  }
  // The new attribute goes to the end, and from here on the list owns it.
  DRUVAttribute* a = make();
  list->InsertItemLast(a);
  return a;
}

}  // namespace

DRUVAttribute* DRUVAttributeList::SetValueOfAttribute(const char* name) {
  return UpdateOrAppend(
      this, name, [](DRUVAttribute* a) { a->SetValue(); },
      [&] { return new DRUVAttribute(name); });
}

DRUVAttribute* DRUVAttributeList::SetValueOfAttribute(const char* name, bool b) {
  return UpdateOrAppend(
      this, name, [&](DRUVAttribute* a) { a->SetValue(b); },
      [&] { return new DRUVAttribute(name, b); });
}

DRUVAttribute* DRUVAttributeList::SetValueOfAttribute(const char* name, int i) {
  return UpdateOrAppend(
      this, name, [&](DRUVAttribute* a) { a->SetValue(i); },
      [&] { return new DRUVAttribute(name, i); });
}

DRUVAttribute* DRUVAttributeList::SetValueOfAttribute(const char* name, double x) {
  return UpdateOrAppend(
      this, name, [&](DRUVAttribute* a) { a->SetValue(x); },
      [&] { return new DRUVAttribute(name, x); });
}

DRUVAttribute* DRUVAttributeList::SetValueOfAttribute(const char* name, const char* text) {
  return UpdateOrAppend(
      this, name, [&](DRUVAttribute* a) { a->SetValue(text); },
      [&] { return new DRUVAttribute(name, text); });
}

// The value is copied by DRUVConstant::Set; a null value gives nil.
DRUVAttribute* DRUVAttributeList::SetValueOfAttribute(const char* name, DRUVConstant* value) {
  return UpdateOrAppend(
      this, name, [&](DRUVAttribute* a) { a->SetValue(value); },
      [&] { return new DRUVAttribute(name, value); });
}

// Only a newly built attribute becomes private; an existing one keeps its privacy.
DRUVAttribute* DRUVAttributeList::SetValueOfAttribute(const char* name, void* pointer,
                                                      DRUVDeleteFunction deleter, int code) {
  return UpdateOrAppend(
      this, name, [&](DRUVAttribute* a) { a->SetValue(pointer, deleter, code); },
      [&] { return new DRUVAttribute(name, pointer, deleter, code); });
}

// An absent attribute is created with x itself, for decrements as well: a
// counter kept this way starts from its first contribution.

DRUVAttribute* DRUVAttributeList::IncrementValueOfAttribute(const char* name, int i) {
  // DRUVConstant::Inc changes only int and double values, so an existing attribute of another type
  // stays as it was. As a counter: absent, +5 gives 5, and then +3 gives 8.
  return UpdateOrAppend(
      this, name, [&](DRUVAttribute* a) { a->IncrementValue(i); },
      [&] { return new DRUVAttribute(name, i); });
}

DRUVAttribute* DRUVAttributeList::IncrementValueOfAttribute(const char* name, double x) {
  // On an int value the double increment turns the value into a double: 2 plus 0.5 gives 2.5.
  return UpdateOrAppend(
      this, name, [&](DRUVAttribute* a) { a->IncrementValue(x); },
      [&] { return new DRUVAttribute(name, x); });
}

// A null x leaves an existing attribute unchanged and makes a new one nil.
DRUVAttribute* DRUVAttributeList::IncrementValueOfAttribute(const char* name, DRUVConstant* x) {
  return UpdateOrAppend(
      this, name, [&](DRUVAttribute* a) { a->IncrementValue(x); },
      [&] { return new DRUVAttribute(name, x); });
}

DRUVAttribute* DRUVAttributeList::DecrementValueOfAttribute(const char* name, int i) {
  // When the attribute is absent, decrementing by 2 gives 2, not -2; a second decrement by 2 then
  // gives 0.
  return UpdateOrAppend(
      this, name, [&](DRUVAttribute* a) { a->DecrementValue(i); },
      [&] { return new DRUVAttribute(name, i); });
}

DRUVAttribute* DRUVAttributeList::DecrementValueOfAttribute(const char* name, double x) {
  return UpdateOrAppend(
      this, name, [&](DRUVAttribute* a) { a->DecrementValue(x); },
      [&] { return new DRUVAttribute(name, x); });
}

DRUVAttribute* DRUVAttributeList::DecrementValueOfAttribute(const char* name, DRUVConstant* x) {
  return UpdateOrAppend(
      this, name, [&](DRUVAttribute* a) { a->DecrementValue(x); },
      [&] { return new DRUVAttribute(name, x); });
}

// ---- Reading values --------------------------------------------------------------

DRUVConstant* DRUVAttributeList::GetValueOfAttribute(const char* name) {
  // The returned constant belongs to the attribute: writing through it changes the attribute, and
  // it dies when the attribute is removed.
  DRUVAttribute* a = FindAttribute(name);
  return a != nullptr ? a->GetValue() : nullptr;
}

bool DRUVAttributeList::GetValueOfAttributeAsBool(const char* name, bool defaultValue) {
  DRUVAttribute* a = FindAttribute(name);
  // A present attribute is converted even when its type does not fit, so a nil attribute gives
  // false, not the default.
  return a != nullptr ? a->GetValueAsBool() : defaultValue;
}

int DRUVAttributeList::GetValueOfAttributeAsInt(const char* name, int defaultValue) {
  // DRUVConstant::ToInt floors and saturates doubles: 2.7 gives 2 and -2.5 gives -3.
  DRUVAttribute* a = FindAttribute(name);
  return a != nullptr ? a->GetValueAsInt() : defaultValue;
}

double DRUVAttributeList::GetValueOfAttributeAsDouble(const char* name, double defaultValue) {
  DRUVAttribute* a = FindAttribute(name);
  return a != nullptr ? a->GetValueAsDouble() : defaultValue;
}

const char* DRUVAttributeList::GetValueOfAttributeAsString(const char* name,
                                                           const char* defaultValue) {
  DRUVAttribute* a = FindAttribute(name);
  // A present attribute that is not a string gives null, not the default.
  return a != nullptr ? a->GetValueAsString() : defaultValue;
}

void* DRUVAttributeList::GetValueOfAttributeAsPointer(const char* name, void* defaultValue) {
  DRUVAttribute* a = FindAttribute(name);
  // For a bool, int or double value the pointer is the address of the stored value inside the
  // attribute's constant.
  return a != nullptr ? a->GetValueAsPointer() : defaultValue;
}

void* DRUVAttributeList::GetValueOfAttributeAsPointerOfCode(const char* name, int code,
                                                            void* defaultValue) {
  DRUVAttribute* a = FindAttribute(name);
  // A present value that fails IsPointerOfCode(code) gives null, not the default.
  return a != nullptr ? a->GetValueAsPointerOfCode(code) : defaultValue;
}

bool DRUVAttributeList::IsNilAttribute(const char* name) {
  DRUVAttribute* a = FindAttribute(name);
  return a != nullptr && a->IsNil();
}

bool DRUVAttributeList::IsBoolAttribute(const char* name) {
  DRUVAttribute* a = FindAttribute(name);
  return a != nullptr && a->IsBool();
}

bool DRUVAttributeList::IsIntAttribute(const char* name) {
  DRUVAttribute* a = FindAttribute(name);
  return a != nullptr && a->IsInt();
}

bool DRUVAttributeList::IsDoubleAttribute(const char* name) {
  DRUVAttribute* a = FindAttribute(name);
  return a != nullptr && a->IsDouble();
}

bool DRUVAttributeList::IsStringAttribute(const char* name) {
  DRUVAttribute* a = FindAttribute(name);
  return a != nullptr && a->IsString();
}

bool DRUVAttributeList::IsPointerAttribute(const char* name) {
  DRUVAttribute* a = FindAttribute(name);
  return a != nullptr && a->IsPointer();
}

// ---- Removing, collecting, copying ------------------------------------------------

void DRUVAttributeList::ResetValueOfAttribute(const char* name) {
  if (DRUVAttribute* a = FindAttribute(name)) {
    // Unlinking before destroying leaves no cell pointing at freed memory.
    RemoveItem(a);
    DRUVAttribute::Delete(a);
  }
}

void DRUVAttributeList::ResetValuesOfAttributes(int privacyMask, int localityMask) {
  // RemoveItemAndIncrement keeps the walk going across removals; this method creates the cursor
  // and destroys it at the end.
  DRUVListCursor* cursor = NewCursor();
  cursor->ResetOnFirstItem();
  while (!cursor->IsAfterLastItem()) {
    auto* a = static_cast<DRUVAttribute*>(cursor->GetItem());
    // Both masks must match: privacy mask 2 with locality mask 7 removes every private attribute,
    // whatever its locality.
    if (a->DoesPrivacyMatch(privacyMask) && a->DoesLocalityMatch(localityMask)) {
      DRUVAttribute::Delete(cursor->RemoveItemAndIncrement());
    } else {
      cursor->Increment();
    }
  }
  delete cursor;
}

void DRUVAttributeList::CollectAttributes(DRUVList* list, int privacyMask, int localityMask) {
  // This list already holds them, and owns them: adding them twice would
  // destroy them twice.
  if (list == nullptr || list == this) return;
  for (DRUVListCell* cell = GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
    DRUVAttribute* a = AttributeOf(cell);
    if (a->DoesPrivacyMatch(privacyMask) && a->DoesLocalityMatch(localityMask)) {
      list->InsertItemLast(a);
    }
  }
}

void DRUVAttributeList::SetValuesOfAttributes(DRUVAttributeList* other) {
  // A null source is skipped, and so is copying from itself, which would change nothing.
  if (other == nullptr || other == this) return;
  for (DRUVListCell* cell = other->GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
    DRUVAttribute* source = AttributeOf(cell);
    // The name lookup keeps an existing attribute in its place here; new names are appended in the
    // other list's order.
    DRUVAttribute* target = SetValueOfAttribute(source->GetName(), source->GetValue());
    // Privacy is copied after the set, so it overrides both the private default of a pointer-built
    // attribute and the old privacy of an existing one.
    target->SetPrivacy(source->GetPrivacy());
    target->SetLocality(source->GetLocality());
  }
}

bool DRUVAttributeList::HasPublicAttribute() {
  for (DRUVListCell* cell = GetFirstCell(); cell != nullptr; cell = cell->GetNextCell()) {
    // IsPublic needs the privacy to be exactly PUBLIC, so an attribute with privacy 3, both bits
    // set, does not count.
    if (AttributeOf(cell)->IsPublic()) return true;
  }
  return false;
}
