/*
 * Holds one tagged value: nil, Boolean, int, double, an owned copy of a string, or a pointer with
 * an optional deleter and code. Every setter first calls _Release, which frees the string or hands
 * the pointer to its deleter. The arithmetic, logical and relational operations read their
 * operands and store the result here, giving nil when the operand types do not fit. Two ints stay
 * int with wrapping, while other pairs of numbers become double. Comparisons between different
 * types return the difference of their type values.
 */
#include "support/core/DRUVConstant.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {

const char* const kClassName = "DRUVConstant";

// 32-bit integer arithmetic wraps in two's complement. Signed overflow is
// undefined in C++, so the wrapping operations go through unsigned values,
// whose conversion back to int is modular.
int WrapAdd(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
// Examples: WrapAdd(INT_MAX, 1) is INT_MIN, WrapMul(65536, 65536) is 0, and WrapNeg(INT_MIN) is
// INT_MIN.
int WrapSub(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int WrapMul(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
int WrapNeg(int a) { return static_cast<int>(0u - static_cast<uint32_t>(a)); }
// b != 0. INT_MIN / -1 overflows: it wraps to INT_MIN, like the negation.
int WrapDiv(int a, int b) { return b == -1 ? WrapNeg(a) : a / b; }
// b != 0. INT_MIN % -1 is undefined in C++; any remainder by -1 is 0.
int WrapMod(int a, int b) { return b == -1 ? 0 : a % b; }

// Gives -1, 0 or 1; a NaN fails both tests and gives 0.
int Sign(double d) { return (d > 0) - (d < 0); }

}  // namespace

// ---- Construction ------------------------------------------------------------

DRUVConstant::DRUVConstant() { DRUVMemoryManager::TraceNew(this, kClassName); }

// Delegating to the default constructor registers the object once, before Set runs.
DRUVConstant::DRUVConstant(bool b) : DRUVConstant() { Set(b); }
DRUVConstant::DRUVConstant(int i) : DRUVConstant() { Set(i); }
DRUVConstant::DRUVConstant(double x) : DRUVConstant() { Set(x); }
DRUVConstant::DRUVConstant(const char* text) : DRUVConstant() { Set(text); }
DRUVConstant::DRUVConstant(void* pointer, DRUVDeleteFunction deleter, int code) : DRUVConstant() {
  Set(pointer, deleter, code);
}
DRUVConstant::DRUVConstant(DRUVConstant* other) : DRUVConstant() { Set(other); }

DRUVConstant::~DRUVConstant() {
  _Release();
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVConstant::Delete(void* constant) { delete static_cast<DRUVConstant*>(constant); }

// Strings are always freed, but pointers only when a deleter was given. Every field is then reset,
// which leaves the constant nil for the setters to build on.
void DRUVConstant::_Release() {
  if (type_ == TYPE_STRING) {
    DRUVRawString::Delete(value_.s);
  } else if (type_ == TYPE_POINTER && deleter_ != nullptr) {
    deleter_(value_.p);
  }
  type_ = TYPE_NIL;
  value_.p = nullptr;
  deleter_ = nullptr;
  code_ = 0;
}

// ---- Setters -----------------------------------------------------------------

void DRUVConstant::Set() { _Release(); }

void DRUVConstant::Set(bool b) {
  _Release();
  type_ = TYPE_BOOL;
  value_.b = b;
}

void DRUVConstant::Set(int i) {
  _Release();
  type_ = TYPE_INT;
  value_.i = i;
}

void DRUVConstant::Set(double x) {
  _Release();
  type_ = TYPE_DOUBLE;
  value_.d = x;
}

void DRUVConstant::Set(const char* text) {
  // Copy before releasing: the text may be this constant's own.
  char* copy = DRUVRawString::Copy(text);
  _Release();
  // When Copy yields null, the constant stays nil rather than holding a null string.
  if (copy == nullptr) return;
  type_ = TYPE_STRING;
  value_.s = copy;
}

void DRUVConstant::Set(void* pointer, DRUVDeleteFunction deleter, int code) {
  // Storing the pointer already held must not hand it to its deleter first.
  if (type_ == TYPE_POINTER && value_.p == pointer && deleter_ == deleter) {
    code_ = code;
    return;
  }
  _Release();
  type_ = TYPE_POINTER;
  value_.p = pointer;
  deleter_ = deleter;
  code_ = code;
}

void DRUVConstant::Set(DRUVConstant* other) {
  // Self-assignment does nothing, and a null source makes this constant nil.
  if (other == this) return;
  if (other == nullptr) {
    _Release();
    return;
  }
  switch (other->type_) {
    case TYPE_BOOL: Set(other->value_.b); break;
    case TYPE_INT: Set(other->value_.i); break;
    case TYPE_DOUBLE: Set(other->value_.d); break;
    case TYPE_STRING: Set(static_cast<const char*>(other->value_.s)); break;
    // The pointer, deleter and code are taken as they are; the pointee is not copied.
    case TYPE_POINTER: Set(other->value_.p, other->deleter_, other->code_); break;
    // A nil source makes this constant nil too.
    default: _Release();
  }
}

// ---- Conversions -------------------------------------------------------------

bool DRUVConstant::ToBool() const {
  switch (type_) {
    case TYPE_BOOL: return value_.b;
    case TYPE_INT: return value_.i != 0;
    case TYPE_DOUBLE: return value_.d != 0.0;
    // A string is true when DRUVRawString::ToInt of it is not zero.
    case TYPE_STRING: return DRUVRawString::ToInt(value_.s) != 0;
    case TYPE_POINTER: return value_.p != nullptr;
    default: return false;
  }
}

int DRUVConstant::ToInt() const {
  switch (type_) {
    case TYPE_BOOL: return value_.b ? 1 : 0;
    case TYPE_INT: return value_.i;
    case TYPE_DOUBLE: {
      // Converting a real outside the int range is undefined in C++: saturate.
      double f = std::floor(value_.d);
      if (std::isnan(f)) return 0;
      if (f <= static_cast<double>(INT_MIN)) return INT_MIN;
      if (f >= static_cast<double>(INT_MAX)) return INT_MAX;
      return static_cast<int>(f);
    }
    case TYPE_STRING: return DRUVRawString::ToInt(value_.s);
    default: return 0;
  }
}

double DRUVConstant::ToDouble() const {
  switch (type_) {
    case TYPE_BOOL: return value_.b ? 1.0 : 0.0;
    // Every int converts to double exactly.
    case TYPE_INT: return value_.i;
    case TYPE_DOUBLE: return value_.d;
    case TYPE_STRING: return DRUVRawString::ToDouble(value_.s);
    default: return 0.0;
  }
}

// Only a string value gives text: the constant's own buffer, valid until the next set. Other types
// give null without any conversion.
const char* DRUVConstant::ToString() const { return type_ == TYPE_STRING ? value_.s : nullptr; }

void* DRUVConstant::ToPointer() {
  switch (type_) {
    case TYPE_BOOL:
    case TYPE_INT:
    // For numbers and Booleans the result is the address of the stored value, which must be read
    // according to type_.
    case TYPE_DOUBLE: return &value_;
    case TYPE_STRING: return value_.s;
    case TYPE_POINTER: return value_.p;
    default: return nullptr;
  }
}

void* DRUVConstant::ToPointerOfCode(int code) const {
  return IsPointerOfCode(code) ? value_.p : nullptr;
}

// ---- Comparisons -------------------------------------------------------------

int DRUVConstant::Compare(bool b) const {
  // Different types are ordered by their type values; two Booleans are ordered by value, false
  // before true.
  if (type_ != TYPE_BOOL) return type_ - TYPE_BOOL;
  return (value_.b ? 1 : 0) - (b ? 1 : 0);
}

int DRUVConstant::Compare(int i) const {
  // Any number can be compared with an int: a double 2.5 against 3 gives -1, and an int 3 against
  // 3 gives 0.
  if (!IsNum()) return type_ - TYPE_INT;
  return Sign(ToDouble() - i);
}

int DRUVConstant::Compare(double x) const {
  if (!IsNum()) return type_ - TYPE_DOUBLE;
  return Sign(ToDouble() - x);  // 0 for a NaN difference
}

int DRUVConstant::Compare(const char* s) const {
  if (type_ != TYPE_STRING) return type_ - TYPE_STRING;
  return DRUVRawString::Compare(value_.s, s);
}

int DRUVConstant::Compare(void* p) const {
  if (type_ != TYPE_POINTER) return type_ - TYPE_POINTER;
  auto mine = reinterpret_cast<uintptr_t>(value_.p), theirs = reinterpret_cast<uintptr_t>(p);
  // Addresses are compared as unsigned integers, giving -1, 0 or 1.
  return (mine > theirs) - (mine < theirs);
}

int DRUVConstant::Compare(DRUVConstant* other) const {
  // A null other yields this constant's type value, as does a nil other below.
  if (other == nullptr) return type_;
  switch (other->type_) {
    case TYPE_BOOL: return Compare(other->value_.b);
    case TYPE_INT: return Compare(other->value_.i);
    case TYPE_DOUBLE: return Compare(other->value_.d);
    case TYPE_STRING: return Compare(static_cast<const char*>(other->value_.s));
    case TYPE_POINTER: return Compare(other->value_.p);
    default: return type_;
  }
}

int DRUVConstant::CompareNumbers(DRUVConstant* other) const {
  return Sign(ToDouble() - (other != nullptr ? other->ToDouble() : 0.0));
}

// Container comparators for items that are DRUVConstants.
int DRUVConstant::Compare(void* a, void* b) {
  return static_cast<DRUVConstant*>(a)->Compare(static_cast<DRUVConstant*>(b));
}

int DRUVConstant::CompareNumbers(void* a, void* b) {
  return static_cast<DRUVConstant*>(a)->CompareNumbers(static_cast<DRUVConstant*>(b));
}

// ---- Operations storing their result here ------------------------------------
//
// Every operation reads its operands into locals before setting this
// constant, since an operand may be this constant itself.

namespace {

bool AreNumbers(const DRUVConstant* a, const DRUVConstant* b) {
  // True only when both operands exist and are numbers.
  return a != nullptr && b != nullptr && a->IsNum() && b->IsNum();
}

bool AreBools(const DRUVConstant* a, const DRUVConstant* b) {
  return a != nullptr && b != nullptr && a->IsBool() && b->IsBool();
}

}  // namespace

void DRUVConstant::Add(DRUVConstant* a, DRUVConstant* b) {
  if (!AreNumbers(a, b)) return Set();
  // Two ints wrap, so INT_MAX + 1 gives INT_MIN; an int plus a double, such as 1 + 0.5, gives the
  // double 1.5.
  if (a->IsInt() && b->IsInt()) return Set(WrapAdd(a->value_.i, b->value_.i));
  Set(a->ToDouble() + b->ToDouble());
}

void DRUVConstant::Sub(DRUVConstant* a, DRUVConstant* b) {
  if (!AreNumbers(a, b)) return Set();
  if (a->IsInt() && b->IsInt()) return Set(WrapSub(a->value_.i, b->value_.i));
  Set(a->ToDouble() - b->ToDouble());
}

void DRUVConstant::Mul(DRUVConstant* a, DRUVConstant* b) {
  if (!AreNumbers(a, b)) return Set();
  if (a->IsInt() && b->IsInt()) return Set(WrapMul(a->value_.i, b->value_.i));
  Set(a->ToDouble() * b->ToDouble());
}

void DRUVConstant::Div(DRUVConstant* a, DRUVConstant* b) {
  if (!AreNumbers(a, b) || b->ToDouble() == 0.0) return Set();
  if (a->IsInt() && b->IsInt()) return Set(WrapDiv(a->value_.i, b->value_.i));
  Set(a->ToDouble() / b->ToDouble());
}

void DRUVConstant::Mod(DRUVConstant* a, DRUVConstant* b) {
  if (!AreNumbers(a, b)) return Set();
  if (a->IsInt() && b->IsInt()) {
    // An int pair with a zero divisor gives nil; a real pair goes to std::fmod, which returns NaN
    // for a zero divisor, and that NaN is stored.
    if (b->value_.i == 0) return Set();
    return Set(WrapMod(a->value_.i, b->value_.i));
  }
  // std::fmod keeps the sign of a: -7.5 mod 2 gives -1.5.
  Set(std::fmod(a->ToDouble(), b->ToDouble()));
}

void DRUVConstant::Neg(DRUVConstant* a) {
  if (a == nullptr || !a->IsNum()) return Set();
  if (a->IsInt()) return Set(WrapNeg(a->value_.i));
  Set(-a->value_.d);
}

void DRUVConstant::Pow(DRUVConstant* a, DRUVConstant* b) {
  if (!AreNumbers(a, b)) return Set();
  // The result is always a double, even for ints: 2 to the power 3 gives 8.0.
  Set(std::pow(a->ToDouble(), b->ToDouble()));
}

void DRUVConstant::Sup(DRUVConstant* a, DRUVConstant* b) {
  if (!AreNumbers(a, b)) return Set();
  // The winning operand is copied with its type, and on a tie b wins: Sup(int 2, double 2.0) gives
  // the double.
  Set(a->ToDouble() > b->ToDouble() ? a : b);
}

void DRUVConstant::Inf(DRUVConstant* a, DRUVConstant* b) {
  if (!AreNumbers(a, b)) return Set();
  // Ties go to b here too.
  Set(a->ToDouble() < b->ToDouble() ? a : b);
}

namespace {

// Real result of f for a number, nil otherwise (the guarded forms also give
// nil for a number <= 0).
template <typename F>
void ApplyReal(DRUVConstant* result, DRUVConstant* a, F f, bool positiveOnly = false) {
  // With positiveOnly, 0 also gives nil, so Sqrt(0) and Log(0) are nil.
  if (a == nullptr || !a->IsNum()) return result->Set();
  double x = a->ToDouble();
  if (positiveOnly && x <= 0) return result->Set();
  // The result is always a double: Floor of the int 3 gives the double 3.0.
  result->Set(static_cast<double>(f(x)));
}

}  // namespace

void DRUVConstant::Exp(DRUVConstant* a) { ApplyReal(this, a, [](double x) { return std::exp(x); }); }
void DRUVConstant::Sin(DRUVConstant* a) { ApplyReal(this, a, [](double x) { return std::sin(x); }); }
void DRUVConstant::Cos(DRUVConstant* a) { ApplyReal(this, a, [](double x) { return std::cos(x); }); }
void DRUVConstant::Tan(DRUVConstant* a) { ApplyReal(this, a, [](double x) { return std::tan(x); }); }
void DRUVConstant::Asin(DRUVConstant* a) { ApplyReal(this, a, [](double x) { return std::asin(x); }); }
void DRUVConstant::Acos(DRUVConstant* a) { ApplyReal(this, a, [](double x) { return std::acos(x); }); }
void DRUVConstant::Atan(DRUVConstant* a) { ApplyReal(this, a, [](double x) { return std::atan(x); }); }
void DRUVConstant::Sinh(DRUVConstant* a) { ApplyReal(this, a, [](double x) { return std::sinh(x); }); }
void DRUVConstant::Cosh(DRUVConstant* a) { ApplyReal(this, a, [](double x) { return std::cosh(x); }); }
void DRUVConstant::Tanh(DRUVConstant* a) { ApplyReal(this, a, [](double x) { return std::tanh(x); }); }
void DRUVConstant::Abs(DRUVConstant* a) { ApplyReal(this, a, [](double x) { return std::fabs(x); }); }
void DRUVConstant::Floor(DRUVConstant* a) { ApplyReal(this, a, [](double x) { return std::floor(x); }); }
void DRUVConstant::Ceil(DRUVConstant* a) { ApplyReal(this, a, [](double x) { return std::ceil(x); }); }
void DRUVConstant::Sqrt(DRUVConstant* a) {
  ApplyReal(this, a, [](double x) { return std::sqrt(x); }, true);
}
void DRUVConstant::Log(DRUVConstant* a) {
  ApplyReal(this, a, [](double x) { return std::log(x); }, true);
}
void DRUVConstant::Log10(DRUVConstant* a) {
  ApplyReal(this, a, [](double x) { return std::log10(x); }, true);
}

void DRUVConstant::Atan2(DRUVConstant* a, DRUVConstant* b) {
  if (!AreNumbers(a, b)) return Set();
  // a is the y coordinate and b the x coordinate: Atan2(1, 0) gives pi/2.
  Set(std::atan2(a->ToDouble(), b->ToDouble()));
}

void DRUVConstant::And(DRUVConstant* a, DRUVConstant* b) {
  // Only Booleans are accepted; ints are not taken as truth values.
  if (!AreBools(a, b)) return Set();
  Set(a->value_.b && b->value_.b);
}

void DRUVConstant::Or(DRUVConstant* a, DRUVConstant* b) {
  if (!AreBools(a, b)) return Set();
  Set(a->value_.b || b->value_.b);
}

void DRUVConstant::Imply(DRUVConstant* a, DRUVConstant* b) {
  if (!AreBools(a, b)) return Set();
  // False only when a is true and b is false.
  Set(!a->value_.b || b->value_.b);
}

void DRUVConstant::Not(DRUVConstant* a) {
  if (a == nullptr || !a->IsBool()) return Set();
  Set(!a->value_.b);
}

namespace {

// The two operands of an equality or order test, as reals: Booleans as 0/1,
// numbers as they are, strings as their raw-string comparison against 0.
// False when the first operand's type admits no comparison with the second.
bool RelationOperands(const DRUVConstant* a, const DRUVConstant* b, double& x, double& y) {
  // Strings are turned into their comparison result against 0, so Lt(a, b) holds when a orders
  // before b.
  if (a == nullptr || b == nullptr) return false;
  if (a->IsBool()) {
    if (!b->IsBool()) return false;
    x = a->ToDouble();
    y = b->ToDouble();
    return true;
  }
  if (a->IsString()) {
    if (!b->IsString()) return false;
    x = DRUVRawString::Compare(a->ToString(), b->ToString());
    y = 0;
    return true;
  }
  if (a->IsNum()) {
    // Mixed number types compare as reals, so Eq(int 2, double 2.0) is true.
    if (!b->IsNum()) return false;
    x = a->ToDouble();
    y = b->ToDouble();
    return true;
  }
  // Nil and pointer operands admit no relation, which gives a nil result.
  return false;
}

// The result is a Boolean, or nil when the operands do not fit.
template <typename Relation>
void SetRelation(DRUVConstant* result, DRUVConstant* a, DRUVConstant* b, Relation relation) {
  double x = 0, y = 0;
  if (!RelationOperands(a, b, x, y)) return result->Set();
  result->Set(static_cast<bool>(relation(x, y)));
}

}  // namespace

void DRUVConstant::Eq(DRUVConstant* a, DRUVConstant* b) {
  SetRelation(this, a, b, [](double x, double y) { return x == y; });
}
void DRUVConstant::Df(DRUVConstant* a, DRUVConstant* b) {
  SetRelation(this, a, b, [](double x, double y) { return x != y; });
}
void DRUVConstant::Lt(DRUVConstant* a, DRUVConstant* b) {
  SetRelation(this, a, b, [](double x, double y) { return x < y; });
}
void DRUVConstant::Leq(DRUVConstant* a, DRUVConstant* b) {
  SetRelation(this, a, b, [](double x, double y) { return x <= y; });
}
void DRUVConstant::Gt(DRUVConstant* a, DRUVConstant* b) {
  SetRelation(this, a, b, [](double x, double y) { return x > y; });
}
void DRUVConstant::Geq(DRUVConstant* a, DRUVConstant* b) {
  SetRelation(this, a, b, [](double x, double y) { return x >= y; });
}

// ---- In-place forms ------------------------------------------------------------

void DRUVConstant::SetAdd(int i) {
  // An int stays int with wrapping, and a double gets the int added; any other type, Boolean
  // included, becomes nil.
  if (type_ == TYPE_INT) return Set(WrapAdd(value_.i, i));
  if (type_ == TYPE_DOUBLE) return Set(value_.d + i);
  Set();
}

void DRUVConstant::SetAdd(double x) {
  // The result is a double even for an int: 2 plus 1.0 gives the double 3.0.
  if (!IsNum()) return Set();
  Set(ToDouble() + x);
}

// This constant is operand a, which Add reads before storing the result.
void DRUVConstant::SetAdd(DRUVConstant* x) { Add(this, x); }

void DRUVConstant::SetSub(int i) {
  if (type_ == TYPE_INT) return Set(WrapSub(value_.i, i));
  if (type_ == TYPE_DOUBLE) return Set(value_.d - i);
  Set();
}

void DRUVConstant::SetSub(double x) {
  if (!IsNum()) return Set();
  Set(ToDouble() - x);
}

void DRUVConstant::SetSub(DRUVConstant* x) { Sub(this, x); }

void DRUVConstant::SetMul(int i) {
  if (type_ == TYPE_INT) return Set(WrapMul(value_.i, i));
  if (type_ == TYPE_DOUBLE) return Set(value_.d * i);
  Set();
}

void DRUVConstant::SetMul(double x) {
  if (!IsNum()) return Set();
  Set(ToDouble() * x);
}

void DRUVConstant::SetMul(DRUVConstant* x) { Mul(this, x); }

void DRUVConstant::SetDiv(int i) {
  // A zero divisor gives nil; an int value is divided as an int, truncating, so 7 / 2 gives 3.
  if (i == 0 || !IsNum()) return Set();
  if (type_ == TYPE_INT) return Set(WrapDiv(value_.i, i));
  Set(value_.d / i);
}

void DRUVConstant::SetDiv(double x) {
  // A double divisor makes the result a double even for an int: 7 / 2.0 gives 3.5.
  if (x == 0.0 || !IsNum()) return Set();
  Set(ToDouble() / x);
}

void DRUVConstant::SetDiv(DRUVConstant* x) { Div(this, x); }

void DRUVConstant::SetSup(int i) {
  if (!IsNum()) return Set();
  if (i > ToDouble()) Set(i);
}

void DRUVConstant::SetSup(double x) {
  if (!IsNum()) return Set();
  // A larger x replaces the value as a double, so an int 3 after SetSup(4.5) becomes the double
  // 4.5; a smaller x leaves the value and its type untouched.
  if (x > ToDouble()) Set(x);
}

void DRUVConstant::SetSup(DRUVConstant* x) {
  if (!IsNum() || x == nullptr || !x->IsNum()) return Set();
  // x is copied, with its type, only when it is larger.
  if (x->ToDouble() > ToDouble()) Set(x);
}

void DRUVConstant::SetInf(int i) {
  if (!IsNum()) return Set();
  if (i < ToDouble()) Set(i);
}

void DRUVConstant::SetInf(double x) {
  if (!IsNum()) return Set();
  if (x < ToDouble()) Set(x);
}

void DRUVConstant::SetInf(DRUVConstant* x) {
  if (!IsNum() || x == nullptr || !x->IsNum()) return Set();
  if (x->ToDouble() < ToDouble()) Set(x);
}

void DRUVConstant::SetAnd(bool b) {
  // Only a Boolean value takes part; anything else becomes nil.
  if (type_ != TYPE_BOOL) return Set();
  Set(value_.b && b);
}

void DRUVConstant::SetOr(bool b) {
  if (type_ != TYPE_BOOL) return Set();
  Set(value_.b || b);
}

void DRUVConstant::SetAnd(DRUVConstant* x) { And(this, x); }
void DRUVConstant::SetOr(DRUVConstant* x) { Or(this, x); }

void DRUVConstant::Inc(int i) {
  // Unlike SetAdd, a non-number is left unchanged instead of becoming nil, and an int stays int
  // with wrapping.
  if (type_ == TYPE_INT) value_.i = WrapAdd(value_.i, i);
  else if (type_ == TYPE_DOUBLE) value_.d += i;
}

void DRUVConstant::Dec(int i) {
  if (type_ == TYPE_INT) value_.i = WrapSub(value_.i, i);
  else if (type_ == TYPE_DOUBLE) value_.d -= i;
}

void DRUVConstant::Inc(double x) {
  if (type_ == TYPE_DOUBLE) value_.d += x;
  else if (type_ == TYPE_INT) Set(value_.i + x);
}

void DRUVConstant::Dec(double x) {
  if (type_ == TYPE_DOUBLE) value_.d -= x;
  else if (type_ == TYPE_INT) Set(value_.i - x);
}

void DRUVConstant::Inc(DRUVConstant* x) {
  if (x == nullptr) return;
  // Only int and double operands act; any other type changes nothing.
  if (x->type_ == TYPE_INT) Inc(x->value_.i);
  else if (x->type_ == TYPE_DOUBLE) Inc(x->value_.d);
}

void DRUVConstant::Dec(DRUVConstant* x) {
  if (x == nullptr) return;
  if (x->type_ == TYPE_INT) Dec(x->value_.i);
  else if (x->type_ == TYPE_DOUBLE) Dec(x->value_.d);
}

// ---- Text --------------------------------------------------------------------

void DRUVConstant::Append(DRUVConstant* other) {
  // A value that is not a string, or a null other, makes this constant nil, as does a nil or
  // pointer other below.
  if (type_ != TYPE_STRING || other == nullptr) return Set();
  // 64 characters hold any %d or %g output.
  char number[64];
  const char* text = nullptr;
  switch (other->type_) {
    case TYPE_BOOL: text = other->value_.b ? "true" : "false"; break;
    case TYPE_INT:
      std::snprintf(number, sizeof number, "%d", other->value_.i);
      text = number;
      break;
    case TYPE_DOUBLE:
      // %g keeps six significant digits, so 1234567.0 becomes 1.23457e+06.
      std::snprintf(number, sizeof number, "%g", other->value_.d);
      text = number;
      break;
    case TYPE_STRING: text = other->value_.s; break;
    default: return Set();
  }
  // The joined text is built before the old string is freed, because other may be this constant
  // and text its own string.
  char* joined = DRUVRawString::Append(value_.s, text);
  DRUVRawString::Delete(value_.s);
  value_.s = joined;
}

void DRUVConstant::Dump(FILE* file) const {
  if (file == nullptr) return;
  switch (type_) {
    case TYPE_BOOL: std::fputs(value_.b ? "true" : "false", file); break;
    case TYPE_INT: std::fprintf(file, "%d", value_.i); break;
    case TYPE_DOUBLE: std::fprintf(file, "%g", value_.d); break;
    case TYPE_STRING: std::fputs(value_.s, file); break;
    // The pointer is printed as its integer value.
    case TYPE_POINTER: std::fprintf(file, "%ld", reinterpret_cast<long>(value_.p)); break;
    default: std::fputs("nil", file);
  }
  // Flushing after each value makes the output appear at once.
  std::fflush(file);
}
