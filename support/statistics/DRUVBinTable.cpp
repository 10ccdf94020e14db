#include "support/statistics/DRUVBinTable.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <utility>

#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "DRUVBinTable";

// Runs of this length are sorted by insertion before they are merged.
constexpr int kRun = 16;

// Ascending order made total: a NaN compares after every number.
bool Before(double a, double b) {
  return a < b || (!std::isnan(a) && std::isnan(b));
}

// Merges the sorted ranges [low, middle) and [middle, high) of (v, w) into
// the same range of (tv, tw); on ties the left range comes first.
void Merge(const double* v, const double* w, double* tv, double* tw, int low, int middle,
           int high) {
  int i = low;
  int j = middle;
  for (int k = low; k < high; ++k) {
    if (i < middle && (j >= high || !Before(v[j], v[i]))) {
      tv[k] = v[i];
      tw[k] = w[i++];
    } else {
      tv[k] = v[j];
      tw[k] = w[j++];
    }
  }
}
}  // namespace

DRUVBinTable::DRUVBinTable(int targetSize, int shrinkFactor) {
  DRUVMemoryManager::TraceNew(this, kClassName);
  assert(targetSize > 0 && shrinkFactor > 1);
  targetSize_ = targetSize > 0 ? targetSize : 1;
  shrinkFactor_ = shrinkFactor > 1 ? shrinkFactor : 2;
  // In 64 bits: the product of two ints may not fit one.
  long long size = static_cast<long long>(targetSize_) * shrinkFactor_;
  assert(size <= INT_MAX);
  if (size > INT_MAX) {
    targetSize_ = INT_MAX / shrinkFactor_;
    size = static_cast<long long>(targetSize_) * shrinkFactor_;
  }
  size_ = static_cast<int>(size);
  values_ = new double[size_]();
  weights_ = new double[size_]();
  scratchValues_ = new double[size_]();
  scratchWeights_ = new double[size_]();
  Reset();
}

DRUVBinTable::~DRUVBinTable() {
  delete[] values_;
  delete[] weights_;
  delete[] scratchValues_;
  delete[] scratchWeights_;
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVBinTable::Delete(void* item) {
  delete static_cast<DRUVBinTable*>(item);
}

void DRUVBinTable::Reset() {
  top_ = 0;
  totalWeight_ = 0;
  std::fill(values_, values_ + size_, 0.0);
  std::fill(weights_, weights_ + size_, 0.0);
}

double DRUVBinTable::GetValue(int i) const {
  return i < 0 || i >= size_ ? 0 : values_[i];
}

double DRUVBinTable::GetWeight(int i) const {
  return i < 0 || i >= size_ ? 0 : weights_[i];
}

void DRUVBinTable::AddValue(double x) {
  if (top_ == size_) Shrink(targetSize_);
  assert(top_ < size_);
  values_[top_] = x;
  weights_[top_] = 1;
  totalWeight_ += 1;
  ++top_;
}

// A bottom-up merge sort: O(n log n) and stable, so it orders the bins
// exactly as exchanging out-of-order neighbours would, and it uses the
// scratch arrays instead of allocating.
void DRUVBinTable::_SortBins() {
  const int n = top_;
  for (int low = 0; low < n; low += kRun) {
    const int high = std::min(low + kRun, n);
    for (int i = low + 1; i < high; ++i) {
      const double v = values_[i];
      const double w = weights_[i];
      int j = i;
      for (; j > low && Before(v, values_[j - 1]); --j) {
        values_[j] = values_[j - 1];
        weights_[j] = weights_[j - 1];
      }
      values_[j] = v;
      weights_[j] = w;
    }
  }
  for (int width = kRun; width < n; width *= 2) {
    for (int low = 0; low < n; low += 2 * width) {
      const int middle = std::min(low + width, n);
      const int high = std::min(low + 2 * width, n);
      Merge(values_, weights_, scratchValues_, scratchWeights_, low, middle, high);
    }
    std::swap(values_, scratchValues_);
    std::swap(weights_, scratchWeights_);
  }
}

// The sorted bins are laid end to end on the weight axis, from 0 to the
// total C; new bin j covers [C·j/m, C·(j+1)/m). Each bound is computed from
// its rank and C is summed in the same order as the positions of the bins,
// so the last input always reaches the last bound: rounding can neither drop
// a bin nor add one. An input bin that spans several bounds closes every
// new bin it fills (those that start inside it get its value exactly), and
// its leftover starts the next one; the last new bin takes what remains.
void DRUVBinTable::Shrink(int m) {
  if (m <= 0 || m > size_ || top_ == 0) return;
  _SortBins();

  double total = 0;
  for (int i = 0; i < top_; ++i) total += weights_[i];
  if (!(total > 0)) return;
  const double lowest = values_[0];
  const double highest = values_[top_ - 1];

  int j = 0;            // the new bin being built
  double lower = 0;     // where it starts on the weight axis
  double sum = 0;       // its weighted sum so far
  double position = 0;  // where the current input bin starts
  double previous = lowest;
  // Rounding of the weighted averages may step past a neighbour or an end by
  // an ulp; the clamps keep the exact properties: within the values added,
  // in non-decreasing order.
  auto close = [&](double value, double weight) {
    value = std::max(std::min(value, highest), lowest);
    value = std::max(value, previous);
    scratchValues_[j] = value;
    scratchWeights_[j] = weight;
    previous = value;
    ++j;
  };
  for (int i = 0; i < top_; ++i) {
    const double v = values_[i];
    const double end = position + weights_[i];
    while (j < m - 1) {
      const double bound = total * (j + 1) / m;
      if (end < bound) break;
      if (lower >= position) {
        close(v, bound - lower);  // the new bin lies inside this input bin
      } else {
        close((sum + (bound - position) * v) / (bound - lower), bound - lower);
      }
      lower = bound;
      sum = 0;
    }
    sum += (end - std::max(position, lower)) * v;
    position = end;
  }
  const double rest = total - lower;
  close(rest > 0 ? sum / rest : highest, rest);
  assert(j == m);

  std::fill(scratchValues_ + m, scratchValues_ + size_, 0.0);
  std::fill(scratchWeights_ + m, scratchWeights_ + size_, 0.0);
  std::swap(values_, scratchValues_);
  std::swap(weights_, scratchWeights_);
  top_ = m;
}
