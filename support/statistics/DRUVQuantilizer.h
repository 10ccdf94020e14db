#pragma once
// Approximate quantiles of a stream of values in a fixed amount of memory.
//
// The quantilizer owns B + 1 tables (DRUVQuantileTable) of K values each:
// table 0 is a spare that receives merges, tables 1 to B hold data. Values
// fill the tables from left to right; each full table is sorted. When all B
// tables are full, the rightmost ones of the lowest level are merged into one
// table of K values, each standing for the sum of the inputs' weights raw
// values, which frees the tables to its right. Memory is therefore B·K
// values whatever the number of values added, and nothing is allocated
// after construction (except the table ExtractQuantiles returns).
//
// Merges (CollapseBuffers) never take values of CEILING (2^31 - 1) or more;
// such values still count in the weights.
//
// Counted as "DRUVQuantilizer".

class DRUVQuantileTable;

class DRUVQuantilizer {
 public:
  // A number of buffers below 2 gives 2; a size below 1 gives 1.
  DRUVQuantilizer(int numberOfBuffers, int sizeOfBuffers);
  ~DRUVQuantilizer();
  DRUVQuantilizer(const DRUVQuantilizer&) = delete;
  DRUVQuantilizer& operator=(const DRUVQuantilizer&) = delete;
  // Deleter for containers (nothing for null).
  static void Delete(void* item);

  // Every table emptied (count 0, read position 0, level 0, weight 1);
  // filling starts again at table 1.
  void Reset();
  // Constant time, except for the occasional merge when all data tables
  // are full (no allocation either way).
  void AddValue(double x);

  // A new table of n quantiles (none for n <= 0), owned by the caller. Its
  // i-th value is one of the values added (taken among those below CEILING)
  // below or at which a fraction (i + 1)/n of the weighted sample lies,
  // approximately; the values are non-decreasing and the last one is the
  // largest value added. Every value is 0 when nothing was added.
  DRUVQuantileTable* ExtractQuantiles(int n);

  // Merges the sorted data tables start to end (1 <= start <= end <= B) into
  // output, which is emptied first and is not one of them. The output gets
  // the level of table start plus one, the sum of the inputs' weights as
  // weight, and as many values as its capacity Z: value k (0-based) is the
  // value at which the weight taken in ascending order reaches W·(k + 1)/Z,
  // with W the total weight of the inputs (weight × count); the last one is
  // the largest value that can be taken. A step that takes no value repeats
  // the previous one (0 when none was taken at all).
  void CollapseBuffers(int start, int end, DRUVQuantileTable* output);

  int GetNumberOfBuffers() const { return numberOfBuffers_; }
  int GetSizeOfBuffers() const { return sizeOfBuffers_; }
  // The data table being filled, 1 to B; B + 1 when all are full.
  int GetCurrentBuffer() const { return currentBuffer_; }
  // Table i: 0 is the spare, 1 to B hold data.
  DRUVQuantileTable* GetBuffer(int i) const;

  static constexpr double CEILING = 2147483647.0;

 private:
  // Merges the rightmost data tables of the lowest level into the leftmost
  // of them and empties the others.
  void _MergeRightHandBuffers();
  // The input among start..end whose next unread value is the smallest and
  // below CEILING (the first one on ties); null when there is none.
  DRUVQuantileTable* _SmallestUnread(int start, int end) const;

  DRUVQuantileTable** buffers_ = nullptr;  // owned, B + 1 owned tables
  int numberOfBuffers_ = 0;                // B
  int sizeOfBuffers_ = 0;                  // K
  int currentBuffer_ = 1;
};
