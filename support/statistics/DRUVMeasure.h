#pragma once
// Statistics of a sequence of sampled values: the number of values, their
// sum and sum of squares (for the mean, the standard deviation, the 95 %
// error factor and the 95 % confidence half-width), the last, smallest and
// largest values, and on request two bounded-memory summaries of the whole
// sample: a quantilizer (approximate quantiles) and a bin table (an
// equal-weight histogram).
//
// A measure has a name (an owned copy) and refers to the object it measures
// (not owned). It owns its quantilizer and bin table. Its memory is fixed
// when they are created: AddValue never allocates.
//
// Counted as "DRUVMeasure".

class DRUVBinTable;
class DRUVQuantilizer;

class DRUVMeasure {
 public:
  // The largest number of quantiles, or of bins, that a measure accepts.
  static constexpr int MAXIMUM_SIZE = 10000;

  // The name is copied (null for none).
  explicit DRUVMeasure(const char* name);
  ~DRUVMeasure();
  DRUVMeasure(const DRUVMeasure&) = delete;
  DRUVMeasure& operator=(const DRUVMeasure&) = delete;
  // Deleter for containers (nothing for null).
  static void Delete(void* item);

  const char* GetName() const { return name_; }
  void* GetReference() const { return reference_; }
  void SetReference(void* reference) { reference_ = reference; }

  // Sums and count to 0, smallest and largest values forgotten (the last
  // value is kept); the quantilizer and the bin table, when present, are
  // reset (and kept).
  void Reset();
  // Reset, then a quantilizer sized for that many quantiles and a bin table
  // for that many bins, or none of either for 0.
  void Reset(int numberOfQuantiles, int numberOfBins);
  // Counts x in the sums, keeps it as the last value, updates the smallest
  // and largest values, then passes it to the quantilizer and the bin table
  // when present.
  void AddValue(double x);

  double GetLastValue() const { return lastValue_; }
  // 0 when there is no value.
  double GetMinimumValue() const;
  double GetMaximumValue() const;
  double GetSumOfValues() const { return sumOfValues_; }
  double GetSumOfValueSquares() const { return sumOfValueSquares_; }
  int GetNumberOfValues() const { return numberOfValues_; }

  // With n values, sum s and sum of squares q:
  // s / n, or 0 when n = 0.
  double ComputeMean() const;
  // sqrt(|q - s·(s/n)| / (n - 1)), or 0 when n < 2.
  double ComputeStandardDeviation() const;
  // exp(1.96 × standard deviation), or 0 when n < 2.
  double ComputeNinetyFivePercentErrorFactor() const;
  // 1.96 × standard deviation / sqrt(n), or 0 when n < 2.
  double ComputeNinetyFivePercentConfidenceSlack() const;

  // Replaces any quantilizer by a new, empty one sized for n quantiles:
  // 8 buffers of max(4·n, 200) values. Requires 0 < n <= MAXIMUM_SIZE (n is
  // brought into that range otherwise).
  void CreateQuantilizer(int n);
  // Deletes the quantilizer; the measure then has none.
  void DeleteQuantilizer();
  DRUVQuantilizer* GetQuantilizer() const { return quantilizer_; }

  // Replaces any bin table by a new, empty one sized for n bins: target size
  // 20·n, shrink factor 20. Requires 0 < n <= MAXIMUM_SIZE (n is brought
  // into that range otherwise).
  void CreateBinTable(int n);
  // Deletes the bin table; the measure then has none.
  void DeleteBinTable();
  DRUVBinTable* GetBinTable() const { return binTable_; }

  // ---- Names (raw-string order, a missing name first) -------------------------
  static int CompareNames(void* a, void* b);
  int CompareNames(const DRUVMeasure* other) const;
  // Dictionary look-up: a measure against a name.
  static int CompareName(void* item, void* name);
  int CompareName(const char* name) const;

 private:
  char* name_ = nullptr;       // owned raw string
  void* reference_ = nullptr;  // not owned
  double sumOfValues_ = 0;
  double sumOfValueSquares_ = 0;
  int numberOfValues_ = 0;
  double lastValue_ = 0;
  double minimumValue_ = 0;                 // meaningful when numberOfValues_ > 0
  double maximumValue_ = 0;                 // meaningful when numberOfValues_ > 0
  DRUVQuantilizer* quantilizer_ = nullptr;  // owned, or null
  DRUVBinTable* binTable_ = nullptr;        // owned, or null
};
