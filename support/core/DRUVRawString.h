#pragma once
// Operations on NUL-terminated byte strings.
//
// A raw string made here (New, Copy, Append, ToString) belongs to the caller
// and is released with Delete; each one is counted by the memory accounting
// under "DRUVRawString". Comparisons order a missing (null) string before any
// present one.

#include <cstdint>

class DRUVRawString {
 public:
  // size bytes, zero-filled.
  static char* New(int size);
  // Release; null is ignored and not counted.
  static void Delete(void* s);
  // Null for a null text.
  static char* Copy(const char* s);
  // Short strings kept inside their owner: a copy of s in the owner's buffer
  // of that size when it fits (null for null; s may lie in the buffer),
  // otherwise a new raw string. Release frees what Keep made outside the
  // buffer; both leave the accounting of raw strings to the heap copies.
  static char* Keep(const char* s, char* buffer, int size);
  static void Release(char* s, const char* buffer);
  // Keep of s in place of old (which Keep made with that buffer); s may lie
  // inside old. The new string.
  static char* Replace(char* old, const char* s, char* buffer, int size);
  static char* Append(const char* a, const char* b);
  static char* Append(const char* a, const char* b, const char* c);
  static int GetLength(const char* s);

  // strcmp order; null before any string, two nulls equal.
  static int Compare(const void* a, const void* b);
  static int ReverseCompare(const void* a, const void* b);
  // The first eight bytes of the string read as a big-endian number (the
  // bytes after the terminator as zeros; 0 for null): when the keys of two
  // strings differ, they order as Compare orders the strings. Sorting many
  // names by key first reads each name once and compares whole names only
  // where the keys agree.
  static std::uint64_t GetOrderKey(const char* s);
  // Compare of a and b, given their order keys: the keys settle it unless
  // they agree.
  static int CompareWithOrderKeys(std::uint64_t keyA, const char* a, std::uint64_t keyB,
                                  const char* b) {
    if (keyA != keyB) return keyA < keyB ? -1 : 1;
    return Compare(a, b);
  }
  static bool IsEqual(const char* a, const char* b) { return Compare(a, b) == 0; }
  static bool IsDifferent(const char* a, const char* b) { return Compare(a, b) != 0; }
  static bool IsLessThan(const char* a, const char* b) { return Compare(a, b) < 0; }
  static bool IsLessOrEqual(const char* a, const char* b) { return Compare(a, b) <= 0; }
  static bool IsGreaterThan(const char* a, const char* b) { return Compare(a, b) > 0; }
  static bool IsGreaterOrEqual(const char* a, const char* b) { return Compare(a, b) >= 0; }

  // [+-] digits [. digits] [(e|E) [+-] digits]; at least one digit before
  // the exponent unless a point is present; nothing else, no blanks.
  static bool IsDouble(const char* s);
  // strtod of the leading part; 0 when there is none or s is null.
  static double ToDouble(const char* s);
  // True when "%d" of the strtol value gives back exactly s.
  static bool IsInt(const char* s);
  // strtol base 10, clamped to the int range; 0 for null.
  static int ToInt(const char* s);

  // The least number of one-character insertions, deletions and
  // substitutions that turn a into b (a missing string is empty): how far a
  // misspelt name is from the one meant.
  static int GetEditDistance(const char* a, const char* b);

  // New raw strings: "%g", "%d", "true"/"false".
  static char* ToString(double x);
  static char* ToString(int i);
  static char* ToString(bool b);
};
