#pragma once
// An ordered list of named values (DRUVAttribute), owning them.
//
// Attributes stay in insertion order, so that list cursors walk them in that
// order. Names are looked up by a linear scan from the front;
// SetValueOfAttribute never adds a second attribute of an existing name.
// Destroying the list destroys its attributes. Counted as
// "DRUVAttributeList" (and, being a list, as "DRUVList").

#include "support/core/DRUVAttribute.h"
#include "support/core/DRUVList.h"

class DRUVAttributeList : public DRUVList {
 public:
  DRUVAttributeList();
  ~DRUVAttributeList() override;
  static void Delete(void* list);

  // First attribute of that name, or null.
  DRUVAttribute* FindAttribute(const char* name);
  bool HasAttribute(const char* name) { return FindAttribute(name) != nullptr; }

  // Set the value of the attribute of that name, appending a new attribute
  // when there is none; returns the attribute.
  DRUVAttribute* SetValueOfAttribute(const char* name);  // nil
  DRUVAttribute* SetValueOfAttribute(const char* name, bool b);
  DRUVAttribute* SetValueOfAttribute(const char* name, int i);
  DRUVAttribute* SetValueOfAttribute(const char* name, double x);
  DRUVAttribute* SetValueOfAttribute(const char* name, const char* text);
  DRUVAttribute* SetValueOfAttribute(const char* name, DRUVConstant* value);
  DRUVAttribute* SetValueOfAttribute(const char* name, void* pointer, DRUVDeleteFunction deleter,
                                     int code);

  // Increment (decrement) the value of the attribute of that name
  // (DRUVConstant::Inc / Dec). When there is none, a new attribute whose
  // value is x itself (for both operations) is appended.
  DRUVAttribute* IncrementValueOfAttribute(const char* name, int i);
  DRUVAttribute* IncrementValueOfAttribute(const char* name, double x);
  DRUVAttribute* IncrementValueOfAttribute(const char* name, DRUVConstant* x);
  DRUVAttribute* DecrementValueOfAttribute(const char* name, int i);
  DRUVAttribute* DecrementValueOfAttribute(const char* name, double x);
  DRUVAttribute* DecrementValueOfAttribute(const char* name, DRUVConstant* x);

  // The attribute's own constant, or null.
  DRUVConstant* GetValueOfAttribute(const char* name);
  // The attribute's value converted by the DRUVConstant rules, whatever its
  // type; the default only when there is no attribute of that name.
  bool GetValueOfAttributeAsBool(const char* name, bool defaultValue);
  int GetValueOfAttributeAsInt(const char* name, int defaultValue);
  double GetValueOfAttributeAsDouble(const char* name, double defaultValue);
  const char* GetValueOfAttributeAsString(const char* name, const char* defaultValue);
  void* GetValueOfAttributeAsPointer(const char* name, void* defaultValue);
  void* GetValueOfAttributeAsPointerOfCode(const char* name, int code, void* defaultValue);

  // Type tests; false when there is no attribute of that name.
  bool IsNilAttribute(const char* name);
  bool IsBoolAttribute(const char* name);
  bool IsIntAttribute(const char* name);
  bool IsDoubleAttribute(const char* name);
  bool IsStringAttribute(const char* name);
  bool IsPointerAttribute(const char* name);

  // Remove and destroy the attribute of that name, if any.
  void ResetValueOfAttribute(const char* name);
  // Remove and destroy every attribute matching both masks (3 and 7 remove
  // them all).
  void ResetValuesOfAttributes(int privacyMask, int localityMask);
  // Append the attributes matching both masks, in order, to the list (the
  // same attribute objects: the list must not outlive this one's ownership).
  void CollectAttributes(DRUVList* list, int privacyMask, int localityMask);
  // For each attribute of the other list in order: set the value of the
  // attribute of the same name here and copy its privacy and locality.
  void SetValuesOfAttributes(DRUVAttributeList* other);
  bool HasPublicAttribute();
};
