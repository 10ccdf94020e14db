// DRUVRawString: the number tests used for every numeric option and
// attribute, ordering with missing strings, and new strings.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core_test_support.h"
#include "support/core/DRUVRawString.h"

namespace {

using RawStringTest = BalancedTest;

TEST_F(RawStringTest, IsDouble) {
  struct Case {
    const char* text;
    bool expected;
  } cases[] = {
      {"12", true},     {"-1.5", true},  {"+.5", true},   {"3.", true},    {"1e5", true},
      {"1E-5", true},   {"2.5e+10", true}, {".", true},   {"-.", true},    {"", false},
      {"-", false},     {"e5", false},   {"1e", false},   {"1e+", false},  {"1.5x", false},
      {" 1", false},    {"1 ", false},   {"inf", false},  {"nan", false},  {"1..2", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DRUVRawString::IsDouble(c.text), c.expected) << (c.text ? c.text : "(null)");
  }
  EXPECT_EQ(DRUVRawString::ToDouble("."), 0.0);
  EXPECT_EQ(DRUVRawString::ToDouble("2.5abc"), 2.5);
}

// An int must fit in 32 bits (2147483648 fails) and takes no plus sign and no leading zero, which
// also rules out "-0".
TEST_F(RawStringTest, IsInt) {
  struct Case {
    const char* text;
    bool expected;
  } cases[] = {
      {"0", true},          {"42", true},           {"-42", true},       {"2147483647", true},
      {"-2147483648", true}, {"2147483648", false}, {"-2147483649", false}, {"007", false},
      {"+5", false},        {"1.0", false},         {"5 ", false},       {" 5", false},
      {"", false},          {"-0", false},          {nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DRUVRawString::IsInt(c.text), c.expected) << (c.text ? c.text : "(null)");
  }
  // ToInt reads the leading digits, giving 0 when there are none.
  EXPECT_EQ(DRUVRawString::ToInt("12abc"), 12);
  EXPECT_EQ(DRUVRawString::ToInt("abc"), 0);
}

// A null string sorts before every string, the empty one included, and ReverseCompare flips the
// sign of Compare.
TEST_F(RawStringTest, CompareOrdersMissingStringsFirst) {
  EXPECT_LT(DRUVRawString::Compare(nullptr, ""), 0);
  EXPECT_GT(DRUVRawString::Compare("", nullptr), 0);
  EXPECT_EQ(DRUVRawString::Compare(nullptr, nullptr), 0);
  EXPECT_LT(DRUVRawString::Compare("ab", "b"), 0);
  EXPECT_GT(DRUVRawString::ReverseCompare("ab", "b"), 0);
  EXPECT_TRUE(DRUVRawString::IsLessOrEqual("a", "a"));
  EXPECT_TRUE(DRUVRawString::IsGreaterThan("b", nullptr));
}

// Two strings whose order keys differ order as their keys do; equal keys
// of strings shorter than eight bytes mean equal strings.
TEST_F(RawStringTest, OrderKeysOrderAsCompare) {
  // Bytes above 127 check that keys and Compare treat bytes alike; B10, B2 and B1 order by their
  // characters, not as numbers.
  const char* const strings[] = {nullptr,    "",          "a",         "ab",       "abcdefgh",
                                 "abcdefgi", "abcdefghZ", "abcdefgh0", "\xff",    "\xc3\xa9",
                                 "B10",      "B2",        "B1",        "zzzzzzzz", "zzzzzzz"};
  // Turns any comparison result into -1, 0 or 1.
  auto sign = [](long long v) { return (v > 0) - (v < 0); };
  for (const char* a : strings) {
    for (const char* b : strings) {
      std::uint64_t ka = DRUVRawString::GetOrderKey(a), kb = DRUVRawString::GetOrderKey(b);
      int order = sign(DRUVRawString::Compare(a, b));
      if (ka != kb) {
        EXPECT_EQ(ka < kb ? -1 : 1, order) << (a ? a : "null") << " " << (b ? b : "null");
      } else if (a != nullptr && b != nullptr && std::strlen(a) < 8) {
        EXPECT_EQ(order, 0) << a << " " << b;
      }
    }
  }
}

// Each insertion, deletion or substitution costs one and a swap of neighbours costs two. Null is
// treated as empty, so null against "abc" is 3, and each pair is checked in both orders.
TEST_F(RawStringTest, EditDistanceCountsInsertionsDeletionsAndSubstitutions) {
  struct Case {
    const char* a;
    const char* b;
    int distance;
  };
  const Case cases[] = {
      {"output", "output", 0},
      {"ouput", "output", 1},              // one insertion
      {"mission-time", "mision-time", 1},  // one deletion
      {"mode", "node", 1},                 // one substitution
      {"top-event", "tpo-event", 2},       // a swap is two edits
      {"input", "output", 3},
      {"kitten", "sitting", 3},
      {"", "step", 4},
      {nullptr, "abc", 3},
      {"abc", nullptr, 3},
      {nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " / " + (c.b ? c.b : "(null)"));
    EXPECT_EQ(DRUVRawString::GetEditDistance(c.a, c.b), c.distance);
    EXPECT_EQ(DRUVRawString::GetEditDistance(c.b, c.a), c.distance);
  }
}

TEST_F(RawStringTest, NewStringsAreCountedAndReleased) {
  // Each of the five new strings adds one to the balance; deleting them brings it back, as
  // BalancedTest checks at the end of the test.
  long before = DRUVMemoryManager::GetAllocationBalance();
  char* joined = DRUVRawString::Append("ab", "cd", "ef");
  char* number = DRUVRawString::ToString(1234567.0);
  char* integer = DRUVRawString::ToString(-3);
  char* flag = DRUVRawString::ToString(true);
  char* zeros = DRUVRawString::New(8);
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), before + 5);
  EXPECT_STREQ(joined, "abcdef");
  // Doubles are written with six significant digits, and true becomes the word "true".
  EXPECT_STREQ(number, "1.23457e+06");
  EXPECT_STREQ(integer, "-3");
  EXPECT_STREQ(flag, "true");
  for (int k = 0; k < 8; ++k) EXPECT_EQ(zeros[k], '\0');
  EXPECT_EQ(DRUVRawString::GetLength(joined), 6);
  EXPECT_EQ(DRUVRawString::Copy(nullptr), nullptr);
  for (char* s : {joined, number, integer, flag, zeros}) DRUVRawString::Delete(s);
  // Deleting null changes nothing, so the balance still matches.
  DRUVRawString::Delete(nullptr);  // ignored, not counted
}

}  // namespace
