#pragma once
// A named DRUVConstant with a privacy and a locality.
//
// The name is an owned copy. New attributes are local; they are public,
// except that an attribute created with a pointer value is private.
// Privacy and locality are bit values, so that operations over attribute
// lists select attributes by masks: a mask matches when its bitwise AND with
// the value is not zero. Counted as "DRUVAttribute".

#include "support/core/DRUVConstant.h"

class DRUVAttribute {
 public:
  enum Privacy { PUBLIC = 1, PRIVATE = 2 };
  enum Locality { LOCAL = 1, INHERITED = 2, SYNTHESIZED = 4 };

  // Nil value.
  explicit DRUVAttribute(const char* name);
  DRUVAttribute(const char* name, bool b);
  DRUVAttribute(const char* name, int i);
  DRUVAttribute(const char* name, double x);
  DRUVAttribute(const char* name, const char* text);
  // Copy of the value (nil for null).
  DRUVAttribute(const char* name, DRUVConstant* value);
  // Private.
  DRUVAttribute(const char* name, void* pointer, DRUVDeleteFunction deleter, int code);
  ~DRUVAttribute();
  DRUVAttribute(const DRUVAttribute&) = delete;
  DRUVAttribute& operator=(const DRUVAttribute&) = delete;
  // Destroys a heap attribute (deleter for containers).
  static void Delete(void* attribute);

  const char* GetName() const { return name_; }
  // A new raw string with the name.
  char* CopyName() const;
  // The embedded value itself, not a copy.
  DRUVConstant* GetValue() { return &value_; }

  void SetValue() { value_.Set(); }
  void SetValue(bool b) { value_.Set(b); }
  void SetValue(int i) { value_.Set(i); }
  void SetValue(double x) { value_.Set(x); }
  void SetValue(const char* text) { value_.Set(text); }
  void SetValue(DRUVConstant* value) { value_.Set(value); }
  void SetValue(void* pointer, DRUVDeleteFunction deleter, int code) {
    value_.Set(pointer, deleter, code);
  }
  // DRUVConstant::Inc / Dec.
  void IncrementValue(int i) { value_.Inc(i); }
  void IncrementValue(double x) { value_.Inc(x); }
  void IncrementValue(DRUVConstant* x) { value_.Inc(x); }
  void DecrementValue(int i) { value_.Dec(i); }
  void DecrementValue(double x) { value_.Dec(x); }
  void DecrementValue(DRUVConstant* x) { value_.Dec(x); }

  int GetType() const { return value_.GetType(); }
  bool IsNil() const { return value_.IsNil(); }
  bool IsBool() const { return value_.IsBool(); }
  bool IsInt() const { return value_.IsInt(); }
  bool IsDouble() const { return value_.IsDouble(); }
  bool IsString() const { return value_.IsString(); }
  bool IsPointer() const { return value_.IsPointer(); }
  bool IsNum() const { return value_.IsNum(); }
  bool IsPointerOfCode(int code) const { return value_.IsPointerOfCode(code); }

  // Conversions of the value (DRUVConstant::To...).
  bool GetValueAsBool() const { return value_.ToBool(); }
  int GetValueAsInt() const { return value_.ToInt(); }
  double GetValueAsDouble() const { return value_.ToDouble(); }
  const char* GetValueAsString() const { return value_.ToString(); }
  void* GetValueAsPointer() { return value_.ToPointer(); }
  void* GetValueAsPointerOfCode(int code) const { return value_.ToPointerOfCode(code); }

  // DRUVConstant::Compare of the value.
  int CompareValue(bool b) const { return value_.Compare(b); }
  int CompareValue(int i) const { return value_.Compare(i); }
  int CompareValue(double x) const { return value_.Compare(x); }
  int CompareValue(const char* s) const { return value_.Compare(s); }
  int CompareValue(void* p) const { return value_.Compare(p); }
  int CompareValue(DRUVConstant* x) const { return value_.Compare(x); }
  int CompareValues(DRUVAttribute* other) const;

  int GetPrivacy() const { return privacy_; }
  void SetPrivacy(int privacy) { privacy_ = privacy; }
  bool IsPublic() const { return privacy_ == PUBLIC; }
  bool IsPrivate() const { return privacy_ == PRIVATE; }
  bool DoesPrivacyMatch(int mask) const { return (privacy_ & mask) != 0; }
  int GetLocality() const { return locality_; }
  void SetLocality(int locality) { locality_ = locality; }
  bool IsLocal() const { return locality_ == LOCAL; }
  bool IsInherited() const { return locality_ == INHERITED; }
  bool IsSynthesized() const { return locality_ == SYNTHESIZED; }
  bool DoesLocalityMatch(int mask) const { return (locality_ & mask) != 0; }

  // Raw-string order of the names.
  int CompareName(const char* name) const;
  int CompareNames(DRUVAttribute* other) const;
  // By name, then by value.
  int Compare(DRUVAttribute* other) const;

  // Container comparators: (attribute, name) and (attribute, attribute).
  static int CompareName(void* attribute, void* name);
  static int CompareNames(void* a, void* b);
  static int CompareValues(void* a, void* b);
  static int Compare(void* a, void* b);

 private:
  // The engine's attribute names are short: they stay in the attribute.
  static constexpr int kShortName = 16;

  // Declared before name_, which may be made in it.
  char shortName_[kShortName];
  char* name_ = nullptr;  // shortName_, or an owned raw string
  DRUVConstant value_;
  int privacy_ = PUBLIC;
  int locality_ = LOCAL;
};
