/*
 * Allocates, copies, compares and converts NUL-terminated strings, and the memory accounting
 * counts every heap string made through New and released through Delete. Copy, Append and ToString
 * all allocate through New, so their results are zero-filled and are released with Delete. Keep,
 * Release and Replace handle a string that lives either in an owner's fixed buffer or on the heap,
 * telling the two apart by comparing the pointer with the buffer. Comparisons put null first, and
 * the order key lets a sort settle most comparisons on eight bytes.
 */
#include "support/core/DRUVRawString.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "DRUVRawString";
}

char* DRUVRawString::New(int size) {
  // Sizes below 1 become 1 byte, and the zero fill makes even that smallest string empty and
  // terminated. Only a successful allocation is counted.
  char* s = static_cast<char*>(DRUVMemoryManager::NewCell(size > 0 ? size : 1));
  if (s != nullptr) DRUVMemoryManager::TraceNew(s, kClassName);
  return s;
}

void DRUVRawString::Delete(void* s) {
  if (s == nullptr) return;
  DRUVMemoryManager::TraceDelete(s, kClassName);
  DRUVMemoryManager::DeleteCell(s);
}

char* DRUVRawString::Copy(const char* s) {
  if (s == nullptr) return nullptr;
  size_t n = std::strlen(s);
  // n + 1 leaves room for the terminator, which memcpy copies as well.
  char* copy = New(static_cast<int>(n + 1));
  if (copy != nullptr) std::memcpy(copy, s, n + 1);
  return copy;
}

char* DRUVRawString::Keep(const char* s, char* buffer, int size) {
  if (s == nullptr) return nullptr;
  size_t n = std::strlen(s);
  // The terminator must fit too: with size 16, a 15-character string goes into the buffer and a
  // 16-character one onto the heap. memmove is used because s may lie in the buffer.
  if (n >= static_cast<size_t>(size)) return Copy(s);
  std::memmove(buffer, s, n + 1);
  return buffer;
}

void DRUVRawString::Release(char* s, const char* buffer) {
  // Only a pointer equal to the buffer start counts as the buffer's own; anything else is deleted.
  if (s != buffer) Delete(s);
}

// Keep writes only into the buffer or a new string, and Release frees only
// an old string outside the buffer: s is read before old goes, wherever it
// lies.
char* DRUVRawString::Replace(char* old, const char* s, char* buffer, int size) {
  if (s == old) return old;
  char* kept = Keep(s, buffer, size);
  Release(old, buffer);
  return kept;
}

char* DRUVRawString::Append(const char* a, const char* b) { return Append(a, b, nullptr); }

char* DRUVRawString::Append(const char* a, const char* b, const char* c) {
  size_t na = a ? std::strlen(a) : 0, nb = b ? std::strlen(b) : 0, nc = c ? std::strlen(c) : 0;
  // No terminator is written, because New's zero fill already ends the string. Null parts count as
  // empty.
  char* s = New(static_cast<int>(na + nb + nc + 1));
  if (s == nullptr) return nullptr;
  if (na) std::memcpy(s, a, na);
  if (nb) std::memcpy(s + na, b, nb);
  if (nc) std::memcpy(s + na + nb, c, nc);
  return s;
}

int DRUVRawString::GetLength(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

int DRUVRawString::Compare(const void* a, const void* b) {
  if (a == nullptr) return b == nullptr ? 0 : -1;
  if (b == nullptr) return 1;
  return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

std::uint64_t DRUVRawString::GetOrderKey(const char* s) {
  std::uint64_t key = 0;
  if (s == nullptr) return key;
  // After the terminator, s stops advancing and later shifts add zero bytes. So "ab" fills the top
  // two bytes and leaves six zero, which orders it before "abc".
  for (int i = 0; i < 8; ++i) {
    key <<= 8;
    if (*s != '\0') key |= static_cast<unsigned char>(*s++);
  }
  return key;
}

int DRUVRawString::ReverseCompare(const void* a, const void* b) { return Compare(b, a); }

bool DRUVRawString::IsDouble(const char* s) {
  if (s == nullptr || *s == '\0') return false;
  const char* p = s;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  bool hasPoint = false;
  if (*p == '.') {
    hasPoint = true;
    ++p;
    while (*p >= '0' && *p <= '9') ++p;
  }
  // A sign alone, or a mantissa with no digits and no point, is rejected: "-" and "e5" fail, while
  // "5." and ".5" pass.
  if (!hasPoint && p == digits) return false;
  if (*p == '\0') return true;
  if (*p != 'e' && *p != 'E') return false;
  ++p;
  if (*p == '+' || *p == '-') ++p;
  // The exponent needs at least one digit, so "1e" and "1e+" fail.
  if (!(*p >= '0' && *p <= '9')) return false;
  while (*p >= '0' && *p <= '9') ++p;
  return *p == '\0';
}

double DRUVRawString::ToDouble(const char* s) { return s ? std::strtod(s, nullptr) : 0.0; }

int DRUVRawString::ToInt(const char* s) {
  if (s == nullptr) return 0;
  errno = 0;
  long v = std::strtol(s, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

bool DRUVRawString::IsInt(const char* s) {
  if (s == nullptr) return false;
  errno = 0;
  long v = std::strtol(s, nullptr, 10);
  if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return false;
  char text[32];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
  // The round trip rejects a plus sign, leading zeros, blanks and trailing text. For example,
  // "007" parses as 7, which prints as "7" and does not match.
  return std::strcmp(text, s) == 0;
}

char* DRUVRawString::ToString(double x) {
  char text[64];
  // %g keeps six significant digits, so 1234567.0 becomes "1.23457e+06".
  std::snprintf(text, sizeof text, "%g", x);
  return Copy(text);
}

char* DRUVRawString::ToString(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", i);
  return Copy(text);
}

char* DRUVRawString::ToString(bool b) { return Copy(b ? "true" : "false"); }

// One row of the classic table at a time: row j holds the distance from
// the first i characters of a to the first j of b.
int DRUVRawString::GetEditDistance(const char* a, const char* b) {
  std::string_view x = a != nullptr ? a : "";
  std::string_view y = b != nullptr ? b : "";
  std::vector<int> row(y.size() + 1);
  for (size_t j = 0; j <= y.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= x.size(); ++i) {
    // diagonal holds the previous row's value at j - 1, saved before it is overwritten. For
    // example, "ab" to "b" ends at 1, which is one deletion.
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= y.size(); ++j) {
      int above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}
