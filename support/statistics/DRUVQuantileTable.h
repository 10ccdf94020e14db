#pragma once
// A table of at most `capacity` real values: one buffer of a quantilizer
// (DRUVQuantilizer), or the quantiles extracted from one.
//
// As a buffer, values are appended until the table is full and are then
// sorted; a merge reads them from the front (the read position). The level
// is 0 for a buffer of raw values and one more than its inputs for a merged
// buffer; the weight is the number of raw values that each held value
// stands for (1 for raw values).
//
// As a result, the table is full and GetQuantile(i) is the i-th quantile,
// 0-based, in non-decreasing order.
//
// The values array is allocated once, at construction. Counted as
// "DRUVQuantileTable".

class DRUVQuantileTable {
 public:
  // A negative capacity is taken as 0 (a table that holds nothing).
  explicit DRUVQuantileTable(int capacity);
  ~DRUVQuantileTable();
  DRUVQuantileTable(const DRUVQuantileTable&) = delete;
  DRUVQuantileTable& operator=(const DRUVQuantileTable&) = delete;
  // Deleter for containers (nothing for null).
  static void Delete(void* item);

  // Empties the table: count 0, read position 0, level 0, weight 1.
  void Reset();

  // The capacity.
  int GetNumberOfQuantiles() const { return capacity_; }
  // The i-th value, 0-based. Requires 0 <= i < capacity; 0 outside.
  double GetQuantile(int i) const;
  // Sorts the values held ascending (NaN, if any, last).
  void SortValues();

  // ---- Buffer operations ---------------------------------------------------------
  int GetCount() const { return count_; }
  bool IsFull() const { return count_ >= capacity_; }
  // Appends a value; requires a table that is not full.
  void AppendValue(double x);

  int GetLevel() const { return level_; }
  void SetLevel(int level) { level_ = level; }
  int GetWeight() const { return weight_; }
  void SetWeight(int weight) { weight_ = weight; }

  // Reading from the front: back to the first value, whether a value is left
  // to read, the next one (requires one), and moving past it.
  int GetReadPosition() const { return readPosition_; }
  void Rewind() { readPosition_ = 0; }
  bool HasUnreadValue() const { return readPosition_ < count_; }
  double GetNextValue() const;
  void SkipValue();

 private:
  int capacity_ = 0;
  double floor_ = 0;          // -2^31, set at creation and by Reset; not read here
  double* values_ = nullptr;  // owned, capacity values
  int count_ = 0;
  int readPosition_ = 0;
  int level_ = 0;
  int weight_ = 1;
};
