/*
 * Keeps running statistics of a measured value and can feed each value to an optional quantilizer
 * and bin table. Reset(q, b) clears the sums and then builds or drops each summary, with sizes
 * derived from the constants below through ClampSize. AddValue updates the sums and bounds first
 * and then forwards the value to whichever summaries exist. The mean, deviation and 95 % figures
 * are all derived on demand from the count, the sum and the sum of squares.
 */
#include "support/statistics/DRUVMeasure.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"
#include "support/statistics/DRUVBinTable.h"
#include "support/statistics/DRUVQuantilizer.h"

namespace {
const char* const kClassName = "DRUVMeasure";

// Two-sided 95 % point of the normal distribution.
constexpr double kNinetyFivePercent = 1.96;

// Quantilizer shape: 8 buffers of at least 200 values, 4 per quantile.
constexpr int kNumberOfBuffers = 8;
// For example, 10 quantiles give max(40, 200) = 200 values per buffer, and 100 quantiles give 400.
constexpr long long kValuesPerQuantile = 4;
constexpr long long kMinimumSizeOfBuffers = 200;
// Bin table shape: 20 bins kept per bin asked, shrunk when 20 times that.
constexpr long long kBinsPerBin = 20;
constexpr int kShrinkFactor = 20;

// Requests outside 1..MAXIMUM_SIZE are refused before any measure is made;
// should one get here anyway, it is brought into range.
int ClampSize(int n) {
  // In debug builds a bad size stops at the assertion; otherwise it is clamped, so 0 or a negative
  // size becomes 1.
  assert(0 < n && n <= DRUVMeasure::MAXIMUM_SIZE);
  return std::clamp(n, 1, DRUVMeasure::MAXIMUM_SIZE);
}
}  // namespace

// The measure owns this copy and releases it in the destructor.
DRUVMeasure::DRUVMeasure(const char* name) : name_(DRUVRawString::Copy(name)) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVMeasure::~DRUVMeasure() {
  // Deleting a null pointer does nothing, so an absent quantilizer or bin table needs no check.
  delete quantilizer_;
  delete binTable_;
  DRUVRawString::Delete(name_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVMeasure::Delete(void* item) {
  delete static_cast<DRUVMeasure*>(item);
}

void DRUVMeasure::Reset() {
  sumOfValues_ = 0;
  sumOfValueSquares_ = 0;
  numberOfValues_ = 0;
  minimumValue_ = 0;
  maximumValue_ = 0;
  if (quantilizer_ != nullptr) quantilizer_->Reset();
  if (binTable_ != nullptr) binTable_->Reset();
}

void DRUVMeasure::Reset(int numberOfQuantiles, int numberOfBins) {
  Reset();
  // Only 0 removes a summary; a negative count still reaches CreateQuantilizer or CreateBinTable
  // and is clamped to 1 there.
  if (numberOfQuantiles != 0) {
    CreateQuantilizer(numberOfQuantiles);
  } else {
    DeleteQuantilizer();
  }
  if (numberOfBins != 0) {
    CreateBinTable(numberOfBins);
  } else {
    DeleteBinTable();
  }
}

void DRUVMeasure::AddValue(double x) {
  sumOfValues_ += x;
  sumOfValueSquares_ += x * x;
  // Reset zeroes the bounds, so the first value must set both. Without this branch, a sample of
  // all positive values would keep a minimum of 0.
  if (numberOfValues_ == 0) {
    minimumValue_ = x;
    maximumValue_ = x;
  } else {
    if (x < minimumValue_) minimumValue_ = x;
    if (x > maximumValue_) maximumValue_ = x;
  }
  ++numberOfValues_;
  // lastValue_ is not cleared by Reset, so it survives a reset.
  lastValue_ = x;
  if (quantilizer_ != nullptr) quantilizer_->AddValue(x);
  if (binTable_ != nullptr) binTable_->AddValue(x);
}

double DRUVMeasure::GetMinimumValue() const {
  return numberOfValues_ > 0 ? minimumValue_ : 0;
}

double DRUVMeasure::GetMaximumValue() const {
  return numberOfValues_ > 0 ? maximumValue_ : 0;
}

double DRUVMeasure::ComputeMean() const {
  return numberOfValues_ == 0 ? 0 : sumOfValues_ / numberOfValues_;
}

double DRUVMeasure::ComputeStandardDeviation() const {
  if (numberOfValues_ < 2) return 0;
  // Example: values 1, 2 and 3 give s = 6 and q = 14. Then 14 - 6·2 = 2, divided by n - 1 = 2
  // gives 1, and the square root is 1.
  const double n = numberOfValues_;
  // Cancellation can leave a tiny negative variance for equal values.
  const double v = std::fabs(sumOfValueSquares_ - sumOfValues_ * (sumOfValues_ / n));
  return std::sqrt(v / (n - 1));
}

double DRUVMeasure::ComputeNinetyFivePercentErrorFactor() const {
  if (numberOfValues_ < 2) return 0;
  // With a standard deviation of 0.5, this gives exp(0.98), about 2.66.
  return std::exp(kNinetyFivePercent * ComputeStandardDeviation());
}

double DRUVMeasure::ComputeNinetyFivePercentConfidenceSlack() const {
  if (numberOfValues_ < 2) return 0;
  // With a standard deviation of 1 and 4 values, this gives 1.96 / 2 = 0.98.
  return kNinetyFivePercent * ComputeStandardDeviation() / std::sqrt(double(numberOfValues_));
}

void DRUVMeasure::CreateQuantilizer(int n) {
  // The product is taken in long long so that 4·n cannot overflow an int before the maximum is
  // applied.
  const long long size = std::max(kValuesPerQuantile * ClampSize(n), kMinimumSizeOfBuffers);
  // The old quantilizer is discarded, and with it everything it had summarised.
  delete quantilizer_;
  quantilizer_ = new DRUVQuantilizer(kNumberOfBuffers, static_cast<int>(size));
}

void DRUVMeasure::DeleteQuantilizer() {
  delete quantilizer_;
  quantilizer_ = nullptr;
}

void DRUVMeasure::CreateBinTable(int n) {
  // For example, 50 bins give a target size of 1000, shrunk by the factor 20.
  const long long targetSize = kBinsPerBin * ClampSize(n);
  delete binTable_;
  binTable_ = new DRUVBinTable(static_cast<int>(targetSize), kShrinkFactor);
}

void DRUVMeasure::DeleteBinTable() {
  delete binTable_;
  binTable_ = nullptr;
}

int DRUVMeasure::CompareNames(void* a, void* b) {
  return static_cast<DRUVMeasure*>(a)->CompareNames(static_cast<DRUVMeasure*>(b));
}

int DRUVMeasure::CompareNames(const DRUVMeasure* other) const {
  // Both names go to DRUVRawString::Compare, so the order is whatever that function gives, a
  // missing name included.
  return DRUVRawString::Compare(name_, other->name_);
}

int DRUVMeasure::CompareName(void* item, void* name) {
  return static_cast<DRUVMeasure*>(item)->CompareName(static_cast<const char*>(name));
}

int DRUVMeasure::CompareName(const char* name) const {
  return DRUVRawString::Compare(name_, name);
}
