// DRUVConstant: typed arithmetic and its result types, the nil rules,
// conversions, comparisons across types, in-place forms and pointer
// ownership.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core_test_support.h"
#include "support/core/DRUVConstant.h"
#include "support/core/DRUVFunction.h"

namespace {

// Target of every "p" constant. Its deleter is DoNothing, so it is never freed and can be shared
// across cases.
int pointee = 0;

// Builds a constant from a short description: "nil", "b1"/"b0" (Boolean),
// "i<int>", "r<real>", "s<text>", "p" (a pointer that nothing deletes).
std::unique_ptr<DRUVConstant> C(const std::string& d) {
  // Dispatches on the first character and parses the rest with strtol or strtod, so "i-3" gives
  // -3. Any other first character, including the "n" of "nil", yields a default-constructed nil
  // constant.
  switch (d[0]) {
    case 'b': return std::make_unique<DRUVConstant>(d[1] == '1');
    case 'i': return std::make_unique<DRUVConstant>(static_cast<int>(std::strtol(d.c_str() + 1, nullptr, 10)));
    case 'r': return std::make_unique<DRUVConstant>(std::strtod(d.c_str() + 1, nullptr));
    case 's': return std::make_unique<DRUVConstant>(d.c_str() + 1);
    // Every "p" constant has code 1 and the same address, which matters for the Eq and Compare
    // cases.
    case 'p': return std::make_unique<DRUVConstant>(&pointee, DRUVFunction::DoNothing, 1);
    default: return std::make_unique<DRUVConstant>();
  }
}

// Type and value as text: "nil", "bool:true", "int:3", "real:3.5", "str:x".
std::string Show(const DRUVConstant& c) {
  // 128 bytes is ample for a %d or %g rendering.
  char text[128];
  switch (c.GetType()) {
    case DRUVConstant::TYPE_BOOL: return c.ToBool() ? "bool:true" : "bool:false";
    case DRUVConstant::TYPE_INT: std::snprintf(text, sizeof text, "int:%d", c.ToInt()); return text;
    // %g prints at most six significant digits with no trailing zeros, so atan2(1, 1) shows as
    // 0.785398 and 6.0 as 6.
    case DRUVConstant::TYPE_DOUBLE: std::snprintf(text, sizeof text, "real:%g", c.ToDouble()); return text;
    case DRUVConstant::TYPE_STRING: return std::string("str:") + c.ToString();
    // Pointers show neither address nor code; only the type is compared.
    case DRUVConstant::TYPE_POINTER: return "pointer";
    default: return "nil";
  }
}

using ConstantTest = BalancedTest;

// Each row builds fresh operands, applies the operation into a result, and compares type and
// value. Int arithmetic wraps: 2147483647 + 1 gives -2147483648 and 65536 * 65536 gives 0. A real
// operand makes the result real. Mixing strings or Booleans with numbers gives nil, and so does
// division by zero. Pow of two ints gives a real. Mod keeps the dividend's sign (-7 mod 3 is -1).
// Eq of two nils or two pointers gives nil.
TEST_F(ConstantTest, BinaryOperations) {
  using Op = void (DRUVConstant::*)(DRUVConstant*, DRUVConstant*);
  struct Case {
    const char* name;
    Op op;
    const char *a, *b, *expected;
  } cases[] = {
      {"Add", &DRUVConstant::Add, "i2", "i3", "int:5"},
      {"Add", &DRUVConstant::Add, "i2147483647", "i1", "int:-2147483648"},
      {"Add", &DRUVConstant::Add, "i1", "r0.5", "real:1.5"},
      {"Add", &DRUVConstant::Add, "i1", "s1", "nil"},
      {"Add", &DRUVConstant::Add, "b1", "i1", "nil"},
      {"Sub", &DRUVConstant::Sub, "i-2147483648", "i1", "int:2147483647"},
      {"Mul", &DRUVConstant::Mul, "i65536", "i65536", "int:0"},
      {"Mul", &DRUVConstant::Mul, "r2", "i3", "real:6"},
      {"Div", &DRUVConstant::Div, "i7", "i2", "int:3"},
      {"Div", &DRUVConstant::Div, "i-7", "i2", "int:-3"},
      {"Div", &DRUVConstant::Div, "i7", "r2", "real:3.5"},
      {"Div", &DRUVConstant::Div, "i7", "i0", "nil"},
      {"Div", &DRUVConstant::Div, "r7", "r0", "nil"},
      {"Div", &DRUVConstant::Div, "i-2147483648", "i-1", "int:-2147483648"},
      {"Mod", &DRUVConstant::Mod, "i-7", "i3", "int:-1"},
      {"Mod", &DRUVConstant::Mod, "i7", "i-3", "int:1"},
      {"Mod", &DRUVConstant::Mod, "i7", "i0", "nil"},
      {"Mod", &DRUVConstant::Mod, "r7.5", "i2", "real:1.5"},
      {"Mod", &DRUVConstant::Mod, "i-2147483648", "i-1", "int:0"},
      {"Pow", &DRUVConstant::Pow, "i2", "i10", "real:1024"},
      {"Pow", &DRUVConstant::Pow, "i2", "nil", "nil"},
      {"Sup", &DRUVConstant::Sup, "i2", "r2", "real:2"},  // a tie gives the second
      {"Sup", &DRUVConstant::Sup, "r2", "i2", "int:2"},
      {"Sup", &DRUVConstant::Sup, "i3", "r2", "int:3"},
      {"Inf", &DRUVConstant::Inf, "i2", "r2", "real:2"},
      {"Inf", &DRUVConstant::Inf, "r1", "i2", "real:1"},
      {"Inf", &DRUVConstant::Inf, "s1", "i2", "nil"},
      {"Atan2", &DRUVConstant::Atan2, "i1", "i1", "real:0.785398"},
      {"And", &DRUVConstant::And, "b1", "b0", "bool:false"},
      {"And", &DRUVConstant::And, "b1", "i1", "nil"},
      {"Or", &DRUVConstant::Or, "b0", "b1", "bool:true"},
      {"Imply", &DRUVConstant::Imply, "b1", "b0", "bool:false"},
      {"Imply", &DRUVConstant::Imply, "b0", "b0", "bool:true"},
      {"Eq", &DRUVConstant::Eq, "i1", "r1", "bool:true"},
      {"Eq", &DRUVConstant::Eq, "i1", "b1", "nil"},
      {"Eq", &DRUVConstant::Eq, "b1", "i1", "nil"},
      {"Eq", &DRUVConstant::Eq, "nil", "nil", "nil"},
      {"Eq", &DRUVConstant::Eq, "p", "p", "nil"},
      {"Eq", &DRUVConstant::Eq, "b1", "b1", "bool:true"},
      {"Eq", &DRUVConstant::Eq, "sab", "sab", "bool:true"},
      {"Eq", &DRUVConstant::Eq, "sab", "i1", "nil"},
      {"Df", &DRUVConstant::Df, "i1", "r2", "bool:true"},
      {"Lt", &DRUVConstant::Lt, "sab", "sb", "bool:true"},
      {"Lt", &DRUVConstant::Lt, "b0", "b1", "bool:true"},
      {"Leq", &DRUVConstant::Leq, "i2", "r2", "bool:true"},
      {"Gt", &DRUVConstant::Gt, "sb", "sab", "bool:true"},
      {"Geq", &DRUVConstant::Geq, "r1", "i2", "bool:false"},
  };
  for (const Case& c : cases) {
    auto a = C(c.a), b = C(c.b);
    // Starting from a string rather than nil checks that each result overwrites a held string,
    // including results of another type or nil.
    DRUVConstant result("previous value");  // released by the operation
    (result.*c.op)(a.get(), b.get());
    EXPECT_EQ(Show(result), c.expected) << c.name << "(" << c.a << ", " << c.b << ")";
  }
}

// The math functions return reals even for int inputs (Ceil of 3 gives real 3). Sqrt of 0, Log of
// -1 and Exp of a string give nil. Neg of -2147483648 stays -2147483648, and Not applies only to
// Booleans.
TEST_F(ConstantTest, UnaryOperations) {
  using Op = void (DRUVConstant::*)(DRUVConstant*);
  struct Case {
    const char* name;
    Op op;
    const char *a, *expected;
  } cases[] = {
      {"Floor", &DRUVConstant::Floor, "r-1.5", "real:-2"},
      {"Ceil", &DRUVConstant::Ceil, "i3", "real:3"},
      {"Abs", &DRUVConstant::Abs, "i-3", "real:3"},
      {"Sqrt", &DRUVConstant::Sqrt, "i0", "nil"},
      {"Sqrt", &DRUVConstant::Sqrt, "i4", "real:2"},
      {"Log", &DRUVConstant::Log, "r-1", "nil"},
      {"Log10", &DRUVConstant::Log10, "i100", "real:2"},
      {"Exp", &DRUVConstant::Exp, "s1", "nil"},
      {"Cos", &DRUVConstant::Cos, "i0", "real:1"},
      {"Neg", &DRUVConstant::Neg, "i-2147483648", "int:-2147483648"},
      {"Neg", &DRUVConstant::Neg, "r1.5", "real:-1.5"},
      {"Neg", &DRUVConstant::Neg, "b1", "nil"},
      {"Not", &DRUVConstant::Not, "b1", "bool:false"},
      {"Not", &DRUVConstant::Not, "i1", "nil"},
  };
  for (const Case& c : cases) {
    auto a = C(c.a);
    // The result starts nil, so a nil outcome means that nothing was written.
    DRUVConstant result;
    (result.*c.op)(a.get());
    EXPECT_EQ(Show(result), c.expected) << c.name << "(" << c.a << ")";
  }
}

// The result may alias its operands: adding c to itself gives 21 + 21 = 42, and appending s to
// itself gives "abab". In Sup, 42 beats 2.5, so r takes c's int type and value.
TEST_F(ConstantTest, OperandsMayBeTheResult) {
  DRUVConstant c(21);
  c.Add(&c, &c);
  EXPECT_EQ(Show(c), "int:42");
  DRUVConstant s("ab");
  s.Append(&s);
  EXPECT_EQ(Show(s), "str:abab");
  s.Set(s.ToString());  // its own text
  EXPECT_EQ(Show(s), "str:abab");
  DRUVConstant r(2.5);
  r.Sup(&r, &c);
  EXPECT_EQ(Show(r), "int:42");
}

// -1.5 converts to the int -2. The string "true" converts like a non-number, to false and 0, while
// "2.5x" reads its leading number. A pointer is true but 0 as a number, and 1e300 clamps to
// INT_MAX.
TEST_F(ConstantTest, Conversions) {
  struct Case {
    const char* c;
    bool b;
    int i;
    double d;
  } cases[] = {
      {"nil", false, 0, 0},      {"b1", true, 1, 1},       {"i-3", true, -3, -3},
      {"r-1.5", true, -2, -1.5}, {"r0", false, 0, 0},      {"strue", false, 0, 0},
      {"s1", true, 1, 1},        {"s2.5x", true, 2, 2.5},  {"p", true, 0, 0},
      {"r1e300", true, INT_MAX, 1e300},
  };
  for (const Case& c : cases) {
    auto k = C(c.c);
    EXPECT_EQ(k->ToBool(), c.b) << c.c;
    EXPECT_EQ(k->ToInt(), c.i) << c.c;
    EXPECT_EQ(k->ToDouble(), c.d) << c.c;
  }
  // Text only from a string: never a decimal rendering of a number.
  EXPECT_EQ(C("i12")->ToString(), nullptr);
  auto s = C("sxy");
  EXPECT_STREQ(s->ToString(), "xy");
  // A string's pointer is its own text, and an int's pointer addresses its stored value. Nil has
  // no pointer.
  EXPECT_EQ(s->ToPointer(), s->ToString());
  auto i = C("i7");
  ASSERT_NE(i->ToPointer(), nullptr);
  EXPECT_EQ(*static_cast<int*>(i->ToPointer()), 7);
  EXPECT_EQ(C("nil")->ToPointer(), nullptr);
}

// Numbers of the two numeric types compare by value. Otherwise different types compare by the
// difference of their type codes, as the trailing comments compute.
TEST_F(ConstantTest, ComparisonsAcrossTypes) {
  struct Case {
    const char *a, *b;
    int sign;
  } cases[] = {
      {"i1", "r1", 0},  {"i1", "r2", -1}, {"r2.5", "i2", 1}, {"b1", "b0", 1},
      {"sab", "sb", -1}, {"i1", "b1", 1},  // other types: type - 1
      {"nil", "i1", -1},                    // 0 - 2
      {"i1", "sx", -1},                     // 2 - 4
      {"p", "i1", 1},                       // 5 - 2
      {"sx", "nil", 1}, {"nil", "nil", 0},
  };
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const Case& c : cases) {
    auto a = C(c.a), b = C(c.b);
    EXPECT_EQ(sign(a->Compare(b.get())), c.sign) << c.a << " vs " << c.b;
  }
  // The exact values of the cross-type answers are the type differences.
  EXPECT_EQ(C("nil")->Compare(1), -2);
  EXPECT_EQ(C("p")->Compare(true), 4);
  EXPECT_EQ(C("sx")->Compare(1.0), 1);
  EXPECT_EQ(C("i3")->Compare(static_cast<DRUVConstant*>(nullptr)), DRUVConstant::TYPE_INT);
  EXPECT_TRUE(C("i2")->Is(2.0));
  EXPECT_TRUE(C("sab")->Is("ab"));
  // The pointer constant holds &pointee, so comparing it with a null pointer is false.
  EXPECT_FALSE(C("p")->Is(static_cast<void*>(nullptr)));
  DRUVConstant two(2), three(3.0);
  // CompareNumbers compares int 2 and real 3.0 numerically.
  EXPECT_LT(DRUVConstant::CompareNumbers(&two, &three), 0);
  EXPECT_GT(DRUVConstant::Compare(&three, &two), 0);
}

// The in-place forms promote to real for a real operand, wrap on int overflow and become nil on
// mismatched types or int division by zero. A tie in SetSup keeps the original type. Inc and Dec
// instead leave non-numeric cases unchanged, for example ignoring the string "5".
TEST_F(ConstantTest, InPlaceForms) {
  struct Case {
    const char* start;
    void (*op)(DRUVConstant&);
    const char* expected;
  } cases[] = {
      {"i2147483647", [](DRUVConstant& c) { c.SetAdd(1); }, "int:-2147483648"},
      {"r1.5", [](DRUVConstant& c) { c.SetAdd(1); }, "real:2.5"},
      {"i1", [](DRUVConstant& c) { c.SetAdd(0.5); }, "real:1.5"},
      {"sx", [](DRUVConstant& c) { c.SetMul(2); }, "nil"},
      {"i7", [](DRUVConstant& c) { c.SetDiv(2); }, "int:3"},
      {"i7", [](DRUVConstant& c) { c.SetDiv(2.0); }, "real:3.5"},
      {"i7", [](DRUVConstant& c) { c.SetDiv(0); }, "nil"},
      {"r2", [](DRUVConstant& c) { c.SetSup(2); }, "real:2"},  // a tie changes nothing
      {"i2", [](DRUVConstant& c) { c.SetSup(3.0); }, "real:3"},
      {"i2", [](DRUVConstant& c) { c.SetInf(3); }, "int:2"},
      {"sx", [](DRUVConstant& c) { c.SetSup(1); }, "nil"},
      {"i2", [](DRUVConstant& c) { DRUVConstant s("1"); c.SetInf(&s); }, "nil"},
      {"b1", [](DRUVConstant& c) { c.SetAnd(false); }, "bool:false"},
      {"i1", [](DRUVConstant& c) { c.SetOr(true); }, "nil"},
      {"i1", [](DRUVConstant& c) { c.Inc(2); }, "int:3"},
      {"i1", [](DRUVConstant& c) { c.Inc(0.5); }, "real:1.5"},
      {"r1", [](DRUVConstant& c) { c.Dec(2); }, "real:-1"},
      {"sx", [](DRUVConstant& c) { c.Inc(2); }, "str:x"},  // other types unchanged
      {"i1", [](DRUVConstant& c) { DRUVConstant s("5"); c.Inc(&s); }, "int:1"},
      {"i1", [](DRUVConstant& c) { DRUVConstant r(0.25); c.Dec(&r); }, "real:0.75"},
  };
  // Each row gets a fresh constant, so no case sees another's result.
  for (const Case& c : cases) {
    auto k = C(c.start);
    c.op(*k);
    EXPECT_EQ(Show(*k), c.expected) << "from " << c.start;
  }
}

// Appending to a string adds the other value's text form, such as "true", "-12" or "0.5". A nil or
// pointer operand, or a non-string start, makes the result nil.
TEST_F(ConstantTest, AppendWritesTheTextForm) {
  struct Case {
    const char *start, *other, *expected;
  } cases[] = {{"sx", "r0.5", "str:x0.5"}, {"sx", "b1", "str:xtrue"}, {"sx", "i-12", "str:x-12"},
               {"sx", "syz", "str:xyz"},   {"sx", "nil", "nil"},      {"sx", "p", "nil"},
               {"i1", "i2", "nil"}};
  for (const Case& c : cases) {
    auto k = C(c.start), other = C(c.other);
    k->Append(other.get());
    EXPECT_EQ(Show(*k), c.expected) << c.start << " + " << c.other;
  }
}

// Global counter for CountDeletion. The test resets it first because it persists across tests.
int deletions = 0;
void CountDeletion(void*) { ++deletions; }

TEST_F(ConstantTest, PointerIsReleasedThroughItsDeleter) {
  deletions = 0;
  int target = 0;
  {
    // The deleter receives the pointer whenever the value is replaced or destroyed, and the code
    // is checked by IsPointerOfCode and ToPointerOfCode.
    DRUVConstant c(&target, CountDeletion, 7);
    EXPECT_TRUE(c.IsPointerOfCode(7));
    EXPECT_EQ(c.ToPointerOfCode(7), &target);
    EXPECT_EQ(c.ToPointerOfCode(8), nullptr);
    // Setting the same pointer again calls no deleter but still takes the new code, 8.
    c.Set(&target, CountDeletion, 8);  // the same pointer again: kept
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(c.GetCode(), 8);
    c.Set(1);  // replaced
    EXPECT_EQ(deletions, 1);
    c.Set(&target, CountDeletion, 7);
  }  // destroyed
  // The second deletion is the pointer set last, released when c left its scope.
  EXPECT_EQ(deletions, 2);

  // Copies share the pointer; with DoNothing nothing is ever released.
  DRUVConstant shared(&target, DRUVFunction::DoNothing, 3);
  // Copy construction from a pointer constant shares the address and the code.
  DRUVConstant copy(&shared);
  EXPECT_EQ(copy.ToPointer(), &target);
  EXPECT_EQ(copy.Compare(static_cast<void*>(&target)), 0);
  EXPECT_EQ(copy.GetCode(), 3);
}

// Dump writes only the bare value: "false", "-4", "0.1" and the string's text without quotes.
TEST_F(ConstantTest, Dump) {
  struct Case {
    const char *c, *expected;
  } cases[] = {{"nil", "nil"}, {"b0", "false"}, {"i-4", "-4"}, {"r0.1", "0.1"}, {"sa b", "a b"}};
  for (const Case& c : cases) {
    FILE* f = std::tmpfile();
    C(c.c)->Dump(f);
    std::rewind(f);
    char text[64] = {};
    // Reads at most 63 bytes into the zeroed buffer. The string is built from n, so it never
    // depends on a terminator.
    size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(text, n), c.expected);
  }
}

}  // namespace
