#pragma once
// An equal-weight histogram of a stream of values in a fixed amount of
// memory.
//
// The table has room for T·S bins (target size T, shrink factor S). Each
// value added becomes a bin of weight 1; when the table is full it is first
// shrunk to T bins. Shrink(m) replaces the bins by m bins of equal weight
// (total weight / m) in ascending order: each new bin's value is the
// weighted average of the values that its share of the sorted weight
// covers, so it lies between the smallest and the largest value.
//
// Everything, including the scratch room of the sort, is allocated at
// construction: adding values and shrinking never allocate. Counted as
// "DRUVBinTable".

class DRUVBinTable {
 public:
  // A target size below 1 gives 1, a shrink factor below 2 gives 2, and a
  // product that does not fit an int lowers the target size.
  DRUVBinTable(int targetSize, int shrinkFactor);
  ~DRUVBinTable();
  DRUVBinTable(const DRUVBinTable&) = delete;
  DRUVBinTable& operator=(const DRUVBinTable&) = delete;
  // Deleter for containers (nothing for null).
  static void Delete(void* item);

  // Top 0, total weight 0, every value and weight 0.
  void Reset();
  // Stores x as a bin of weight 1, after shrinking to T bins when the table
  // is full. Constant time, except for the occasional shrink.
  void AddValue(double x);
  // Replaces the bins in use by exactly m bins of weight total / m each, in
  // non-decreasing order of value; the bins above them read 0. Nothing when
  // m <= 0, m > T·S, or no value was added.
  void Shrink(int m);

  // Bin i (0-based); 0 when i < 0 or i >= T·S, and for bins above the top.
  double GetValue(int i) const;
  double GetWeight(int i) const;
  // The number of bins in use.
  int GetTop() const { return top_; }
  // The total weight: the number of values added since the last reset.
  double GetWeight() const { return totalWeight_; }
  // T·S.
  int GetSize() const { return size_; }
  int GetTargetSize() const { return targetSize_; }
  int GetShrinkFactor() const { return shrinkFactor_; }

 private:
  // Sorts the bins in use by value, stably (bins of equal value keep their
  // order), with their weights; NaN values last.
  void _SortBins();

  int targetSize_ = 0;    // T
  int shrinkFactor_ = 0;  // S
  int size_ = 0;          // T·S
  int top_ = 0;
  double totalWeight_ = 0;
  double* values_ = nullptr;   // owned, T·S
  double* weights_ = nullptr;  // owned, T·S
  // Owned, T·S each: the other half of the sort's merges and the
  // destination of a shrink; they trade places with the two arrays above.
  double* scratchValues_ = nullptr;
  double* scratchWeights_ = nullptr;
};
