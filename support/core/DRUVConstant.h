#pragma once
// A dynamically typed value: nil, Boolean, integer, real, string or tagged
// pointer.
//
// Type codes (GetType) are stable numbers that callers compare against:
// 0 nil, 1 Boolean, 2 integer (32 bits), 3 real (double), 4 string (an owned
// copy of the text), 5 pointer (a pointer, a deleter and an integer code).
//
// Setting a value first releases the old one: a string is freed, a pointer is
// passed to its deleter. A pointer is therefore owned exactly as far as its
// deleter goes; pass DRUVFunction::DoNothing for a pointer that is not owned.
// Copying a pointer constant shares the pointer (same deleter and code), so
// only copy pointer constants whose deleter does nothing.
//
// Operations on unsuitable types never fail loudly: results are nil,
// conversions give 0, false or null. Integer arithmetic wraps in 32-bit
// two's complement. Counted as "DRUVConstant".

#include <cstdio>

#include "support/core/DRUVContainer.h"

class DRUVConstant {
 public:
  static constexpr int TYPE_NIL = 0;
  static constexpr int TYPE_BOOL = 1;
  static constexpr int TYPE_INT = 2;
  static constexpr int TYPE_DOUBLE = 3;
  static constexpr int TYPE_STRING = 4;
  static constexpr int TYPE_POINTER = 5;

  DRUVConstant();
  explicit DRUVConstant(bool b);
  explicit DRUVConstant(int i);
  explicit DRUVConstant(double x);
  // Copies the text; a null text gives nil.
  explicit DRUVConstant(const char* text);
  DRUVConstant(void* pointer, DRUVDeleteFunction deleter, int code);
  // Copy of the other's type and value (nil for null).
  explicit DRUVConstant(DRUVConstant* other);
  ~DRUVConstant();
  DRUVConstant(const DRUVConstant&) = delete;
  DRUVConstant& operator=(const DRUVConstant&) = delete;
  // Destroys a heap constant (deleter for containers).
  static void Delete(void* constant);

  // ---- Setters: release the old value, store the new one -----------------
  void Set();
  void Set(bool b);
  void Set(int i);
  void Set(double x);
  // Copies the text; a null text gives nil.
  void Set(const char* text);
  void Set(void* pointer, DRUVDeleteFunction deleter, int code);
  // Copy of the other's type and value; null gives nil. The other may be
  // this constant.
  void Set(DRUVConstant* other);

  // ---- Type tests --------------------------------------------------------
  int GetType() const { return type_; }
  bool IsNil() const { return type_ == TYPE_NIL; }
  bool IsBool() const { return type_ == TYPE_BOOL; }
  bool IsInt() const { return type_ == TYPE_INT; }
  bool IsDouble() const { return type_ == TYPE_DOUBLE; }
  bool IsString() const { return type_ == TYPE_STRING; }
  bool IsPointer() const { return type_ == TYPE_POINTER; }
  // Integer or real.
  bool IsNum() const { return type_ == TYPE_INT || type_ == TYPE_DOUBLE; }
  bool IsPointerOfCode(int code) const { return type_ == TYPE_POINTER && code_ == code; }
  int GetCode() const { return type_ == TYPE_POINTER ? code_ : 0; }
  DRUVDeleteFunction GetDeleter() const { return type_ == TYPE_POINTER ? deleter_ : nullptr; }

  // ---- Conversions ---------------------------------------------------------
  // nil false; Boolean itself; number not zero; string: its integer reading
  // (DRUVRawString::ToInt) is not zero, so "true" is false and "1" true;
  // pointer: not null.
  bool ToBool() const;
  // nil 0; Boolean 0/1; real: its floor (saturated to the int range, 0 for
  // NaN); string: DRUVRawString::ToInt; pointer 0.
  int ToInt() const;
  // nil 0; Boolean 0/1; numbers as they are; string: DRUVRawString::ToDouble;
  // pointer 0.
  double ToDouble() const;
  // The text itself (not a copy) for a string, else null.
  const char* ToString() const;
  // The pointer; the text of a string; the payload's address for Boolean,
  // integer and real; null for nil.
  void* ToPointer();
  // The pointer of a pointer constant with that code, else null.
  void* ToPointerOfCode(int code) const;

  // ---- Comparisons: negative, zero or positive ----------------------------
  // Boolean: value - b (as 0/1); other types: type - 1.
  int Compare(bool b) const;
  // Number: sign of ToDouble() - i; other types: type - 2.
  int Compare(int i) const;
  // Number: sign of ToDouble() - x (0 when that is NaN); other types: type - 3.
  int Compare(double x) const;
  // String: raw-string order (null first); other types: type - 4.
  int Compare(const char* s) const;
  // Pointer: address order; other types: type - 5.
  int Compare(void* p) const;
  // The form matching the other's type, with the other's payload; against
  // nil (or null): this constant's type.
  int Compare(DRUVConstant* other) const;
  bool Is(bool b) const { return Compare(b) == 0; }
  bool Is(int i) const { return Compare(i) == 0; }
  bool Is(double x) const { return Compare(x) == 0; }
  bool Is(const char* s) const { return Compare(s) == 0; }
  bool Is(void* p) const { return Compare(p) == 0; }
  bool Is(DRUVConstant* other) const { return Compare(other) == 0; }
  // Sign of ToDouble() - other->ToDouble().
  int CompareNumbers(DRUVConstant* other) const;
  // Container comparators over two constants.
  static int Compare(void* a, void* b);
  static int CompareNumbers(void* a, void* b);

  // ---- Operations storing their result here -------------------------------
  // Operands may be this constant. Both operands must be numbers (else nil);
  // two integers give a wrapping integer, anything else a real.
  void Add(DRUVConstant* a, DRUVConstant* b);
  void Sub(DRUVConstant* a, DRUVConstant* b);
  void Mul(DRUVConstant* a, DRUVConstant* b);
  // Nil also when the divisor is 0; two integers: quotient truncated toward
  // zero (the smallest integer by -1 wraps to itself).
  void Div(DRUVConstant* a, DRUVConstant* b);
  // Two integers: remainder with the dividend's sign (nil for a 0 divisor);
  // otherwise the real fmod(a, b).
  void Mod(DRUVConstant* a, DRUVConstant* b);
  // Keeps the integer or real type.
  void Neg(DRUVConstant* a);
  // Real pow(a, b).
  void Pow(DRUVConstant* a, DRUVConstant* b);
  // A copy of the larger (smaller) operand, with its own type; the second
  // operand on a tie.
  void Sup(DRUVConstant* a, DRUVConstant* b);
  void Inf(DRUVConstant* a, DRUVConstant* b);
  // Real results of the standard functions; nil for a non-number.
  void Exp(DRUVConstant* a);
  void Sin(DRUVConstant* a);
  void Cos(DRUVConstant* a);
  void Tan(DRUVConstant* a);
  void Asin(DRUVConstant* a);
  void Acos(DRUVConstant* a);
  void Atan(DRUVConstant* a);
  void Sinh(DRUVConstant* a);
  void Cosh(DRUVConstant* a);
  void Tanh(DRUVConstant* a);
  void Abs(DRUVConstant* a);
  void Floor(DRUVConstant* a);
  void Ceil(DRUVConstant* a);
  // Nil also for a number <= 0 (a NaN passes).
  void Sqrt(DRUVConstant* a);
  void Log(DRUVConstant* a);
  void Log10(DRUVConstant* a);
  void Atan2(DRUVConstant* a, DRUVConstant* b);
  // Both Booleans, else nil. Imply is false only for true, false.
  void And(DRUVConstant* a, DRUVConstant* b);
  void Or(DRUVConstant* a, DRUVConstant* b);
  void Imply(DRUVConstant* a, DRUVConstant* b);
  void Not(DRUVConstant* a);
  // Boolean results decided by the first operand's type: a Boolean needs a
  // Boolean (as 0/1), a string a string (raw-string order), a number a
  // number (as reals); anything else (nil, pointer, mismatch) gives nil.
  void Eq(DRUVConstant* a, DRUVConstant* b);
  void Df(DRUVConstant* a, DRUVConstant* b);
  void Lt(DRUVConstant* a, DRUVConstant* b);
  void Leq(DRUVConstant* a, DRUVConstant* b);
  void Gt(DRUVConstant* a, DRUVConstant* b);
  void Geq(DRUVConstant* a, DRUVConstant* b);

  // ---- In-place forms --------------------------------------------------------
  // With an int: an integer stays integer (wrapping), a real stays real;
  // with a double: a real result; with a constant: the rule of Add etc.
  // A non-number becomes nil.
  void SetAdd(int i);
  void SetAdd(double x);
  void SetAdd(DRUVConstant* x);
  void SetSub(int i);
  void SetSub(double x);
  void SetSub(DRUVConstant* x);
  void SetMul(int i);
  void SetMul(double x);
  void SetMul(DRUVConstant* x);
  // Nil for a 0 divisor; integer division for an integer by an int.
  void SetDiv(int i);
  void SetDiv(double x);
  void SetDiv(DRUVConstant* x);
  // A non-number (here or in x) becomes nil; otherwise the value becomes x,
  // with x's type, only when x is strictly greater (smaller).
  void SetSup(int i);
  void SetSup(double x);
  void SetSup(DRUVConstant* x);
  void SetInf(int i);
  void SetInf(double x);
  void SetInf(DRUVConstant* x);
  // Boolean operands, else nil.
  void SetAnd(bool b);
  void SetOr(bool b);
  void SetAnd(DRUVConstant* x);
  void SetOr(DRUVConstant* x);
  // Add to (subtract from) an integer or a real; other types are left as
  // they are.
  void Inc(int i);
  void Dec(int i);
  // A real is updated, an integer becomes the real result; other types are
  // left as they are.
  void Inc(double x);
  void Dec(double x);
  // The int or double form by x's type; nothing when x is not a number.
  void Inc(DRUVConstant* x);
  void Dec(DRUVConstant* x);

  // On a string: append the other's text form ("true"/"false", "%d", "%g" or
  // its text). When the other is nil, a pointer or null, or when this is not
  // a string, this constant becomes nil.
  void Append(DRUVConstant* other);

  // Write "nil", "true"/"false", "%d", "%g", the text or the pointer as
  // "%ld", then flush the file.
  void Dump(FILE* file) const;

 private:
  // Free the string or call the pointer's deleter; the type becomes nil.
  void _Release();

  int type_ = TYPE_NIL;
  union {
    bool b;
    int i;
    double d;
    char* s;  // owned raw string
    void* p;
  } value_ = {};
  DRUVDeleteFunction deleter_ = nullptr;  // pointer type only
  int code_ = 0;                          // pointer type only
};
