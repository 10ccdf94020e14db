/*
 * Stores up to a fixed number of doubles in one array allocated at construction. The same storage
 * serves a quantilizer as a sort-then-read buffer and as a list of extracted quantiles. Values are
 * appended up to capacity, sorted over the filled prefix only, and read from the front with a
 * cursor. Reset only rewinds the counters, leaving the array's contents in place.
 */
#include "support/statistics/DRUVQuantileTable.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "DRUVQuantileTable";
constexpr double kFloor = -2147483648.0;

// Ascending order made total: a NaN compares after every number, so a stray
// NaN sample cannot break the sort's ordering requirements.
bool Before(double a, double b) {
  return a < b || (!std::isnan(a) && std::isnan(b));
}
}  // namespace

DRUVQuantileTable::DRUVQuantileTable(int capacity)
    : capacity_(capacity > 0 ? capacity : 0), floor_(kFloor) {
  DRUVMemoryManager::TraceNew(this, kClassName);
  // The array is zero-initialised, so an unfilled slot reads as 0; a capacity of 0 allocates
  // nothing.
  if (capacity_ > 0) values_ = new double[capacity_]();
  Reset();
}

DRUVQuantileTable::~DRUVQuantileTable() {
  delete[] values_;
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVQuantileTable::Delete(void* item) {
  delete static_cast<DRUVQuantileTable*>(item);
}

void DRUVQuantileTable::Reset() {
  floor_ = kFloor;
  count_ = 0;
  readPosition_ = 0;
  level_ = 0;
  weight_ = 1;
}

double DRUVQuantileTable::GetQuantile(int i) const {
  assert(0 <= i && i < capacity_);
  // This guard applies when assertions are compiled out, returning 0 instead of reading outside
  // the array.
  if (i < 0 || i >= capacity_) return 0;
  return values_[i];
}

void DRUVQuantileTable::SortValues() {
  // Only the count_ values appended are sorted, never the whole capacity.
  if (count_ > 1) std::sort(values_, values_ + count_, Before);
}

void DRUVQuantileTable::AppendValue(double x) {
  assert(count_ < capacity_);
  values_[count_++] = x;
}

double DRUVQuantileTable::GetNextValue() const {
  assert(readPosition_ < count_);
  // Reading does not advance the cursor; SkipValue does, so a merge can look at a value several
  // times before taking it.
  return values_[readPosition_];
}

void DRUVQuantileTable::SkipValue() {
  assert(readPosition_ < count_);
  ++readPosition_;
}
