#pragma once
// One attribute of an XML element: a name and a value, both owned strings.
//
// Values are kept exactly as read or set: no entity decoding, no whitespace
// normalisation. The typed setters and constructors write numbers with "%d"
// and "%g" and Booleans as "true" or "false". Counted as "DRUVXMLAttribute".

class DRUVXMLAttribute {
 public:
  DRUVXMLAttribute(const char* name, const char* value);
  DRUVXMLAttribute(const char* name, int value);
  DRUVXMLAttribute(const char* name, double value);
  DRUVXMLAttribute(const char* name, bool value);
  ~DRUVXMLAttribute();
  DRUVXMLAttribute(const DRUVXMLAttribute&) = delete;
  DRUVXMLAttribute& operator=(const DRUVXMLAttribute&) = delete;
  // Deleter for containers of attributes.
  static void Delete(void* attribute);

  const char* GetName() const { return name_; }
  const char* GetValue() const { return value_; }

  // Each frees the previous value.
  void SetValue(const char* value);
  void SetValueAsInt(int value);
  void SetValueAsDouble(double value);
  void SetValueAsBool(bool value);

  // The leading decimal integer after optional blanks and sign; 0 when none.
  int GetValueAsInt() const;
  // True when "%d" of the value gives back exactly the value: a leading zero,
  // a plus sign or a surrounding blank make it not an integer.
  bool IsInt() const;
  // The leading real prefix of the value; 0 when none.
  double GetValueAsDouble() const;
  // Optional sign, digits with an optional point, optional exponent; no
  // blanks, no "inf" or "nan".
  bool IsDouble() const;
  // True only for "true".
  bool GetValueAsBool() const;
  // "true" or "false".
  bool IsBool() const;

  bool HasName(const char* name) const;
  bool HasValue(const char* value) const;
  // Raw-string order; a missing string orders before any string.
  int CompareName(const char* name) const;
  int CompareNames(const DRUVXMLAttribute* other) const;
  int CompareValue(const char* value) const;
  int CompareValues(const DRUVXMLAttribute* other) const;

  // Container comparators: (attribute, name or value text) and
  // (attribute, attribute).
  static int CompareName(void* attribute, void* name);
  static int CompareNames(void* a, void* b);
  static int CompareValue(void* attribute, void* value);
  static int CompareValues(void* a, void* b);

  // The next attribute of the element that owns this one; null after the
  // last (and before the attribute is added to an element).
  DRUVXMLAttribute* GetNextAttribute() const { return next_; }

 private:
  friend class DRUVXMLNode;

  // Names and values of a model are short: they stay in the attribute.
  static constexpr int kShortName = 16;
  static constexpr int kShortValue = 24;

  // Declared before the pointers, which may be made in them.
  char shortName_[kShortName];
  char shortValue_[kShortValue];
  char* name_ = nullptr;   // shortName_, or owned
  char* value_ = nullptr;  // shortValue_, or owned
  DRUVXMLAttribute* next_ = nullptr;  // the owner's next attribute
};
