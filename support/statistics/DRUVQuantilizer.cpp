#include "support/statistics/DRUVQuantilizer.h"

#include <cassert>
#include <limits>
#include <utility>

#include "support/core/DRUVMemoryManager.h"
#include "support/statistics/DRUVQuantileTable.h"

namespace {
const char* const kClassName = "DRUVQuantilizer";
}  // namespace

DRUVQuantilizer::DRUVQuantilizer(int numberOfBuffers, int sizeOfBuffers)
    : numberOfBuffers_(numberOfBuffers < 2 ? 2 : numberOfBuffers),
      sizeOfBuffers_(sizeOfBuffers < 1 ? 1 : sizeOfBuffers) {
  DRUVMemoryManager::TraceNew(this, kClassName);
  buffers_ = new DRUVQuantileTable*[numberOfBuffers_ + 1]();
  for (int i = 0; i <= numberOfBuffers_; ++i) {
    buffers_[i] = new DRUVQuantileTable(sizeOfBuffers_);
  }
  Reset();
}

DRUVQuantilizer::~DRUVQuantilizer() {
  for (int i = 0; i <= numberOfBuffers_; ++i) delete buffers_[i];
  delete[] buffers_;
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVQuantilizer::Delete(void* item) {
  delete static_cast<DRUVQuantilizer*>(item);
}

void DRUVQuantilizer::Reset() {
  for (int i = 0; i <= numberOfBuffers_; ++i) buffers_[i]->Reset();
  currentBuffer_ = 1;
}

DRUVQuantileTable* DRUVQuantilizer::GetBuffer(int i) const {
  assert(0 <= i && i <= numberOfBuffers_);
  return buffers_[i];
}

void DRUVQuantilizer::AddValue(double x) {
  if (currentBuffer_ > numberOfBuffers_) _MergeRightHandBuffers();
  DRUVQuantileTable* buffer = buffers_[currentBuffer_];
  buffer->AppendValue(x);
  if (buffer->IsFull()) {
    buffer->SortValues();
    ++currentBuffer_;
  }
}

// The levels never increase from left to right: a merge puts its result at
// the left end of the merged run and empties everything to its right, which
// then refills at level 0. Merging the run of the level of table B - 1 (plus
// table B) thus always merges tables of equal standing, the newest first,
// which bounds the error each value accumulates.
void DRUVQuantilizer::_MergeRightHandBuffers() {
  const int last = numberOfBuffers_;
  const int level = buffers_[last - 1]->GetLevel();
  int i = last - 1;
  while (i > 1 && buffers_[i]->GetLevel() == level) --i;
  if (buffers_[i]->GetLevel() > level && i < last - 1) ++i;

  CollapseBuffers(i, last, buffers_[0]);
  std::swap(buffers_[0], buffers_[i]);
  currentBuffer_ = i + 1;
  for (int j = i + 1; j <= last; ++j) buffers_[j]->Reset();
}

DRUVQuantileTable* DRUVQuantilizer::_SmallestUnread(int start, int end) const {
  DRUVQuantileTable* smallest = nullptr;
  double value = CEILING;
  for (int j = start; j <= end; ++j) {
    DRUVQuantileTable* input = buffers_[j];
    if (!input->HasUnreadValue()) continue;
    // Strictly smaller: the first input wins ties, and values at or above
    // the ceiling (or NaN) are never chosen.
    if (input->GetNextValue() < value) {
      value = input->GetNextValue();
      smallest = input;
    }
  }
  return smallest;
}

void DRUVQuantilizer::CollapseBuffers(int start, int end, DRUVQuantileTable* output) {
  assert(1 <= start && start <= end && end <= numberOfBuffers_);
  double total = 0;  // W, in a double: weight × count can exceed an int
  long weight = 0;
  for (int j = start; j <= end; ++j) {
    DRUVQuantileTable* input = buffers_[j];
    assert(input != output);
    input->Rewind();
    weight += input->GetWeight();
    total += static_cast<double>(input->GetWeight()) * input->GetCount();
  }
  assert(weight <= std::numeric_limits<int>::max());
  output->Reset();
  output->SetLevel(buffers_[start]->GetLevel() + 1);
  output->SetWeight(static_cast<int>(weight));

  const int z = output->GetNumberOfQuantiles();
  double consumed = 0;
  double last = 0;  // the last value taken so far
  bool exhausted = false;
  for (int k = 0; k < z; ++k) {
    // Each target is computed from its rank instead of by adding W/Z again
    // and again: no drift builds up, and targets that are whole numbers are
    // met exactly. The last step has no bound: it takes everything left, so
    // that the largest value always ends the output.
    const double target =
        k == z - 1 ? std::numeric_limits<double>::infinity() : total * (k + 1) / z;
    // Inputs whose unread values are all at or above the ceiling can give
    // nothing: they count as exhausted, or the loop would never end.
    while (!exhausted && consumed < target) {
      DRUVQuantileTable* input = _SmallestUnread(start, end);
      if (input == nullptr) {
        exhausted = true;
        break;
      }
      last = input->GetNextValue();
      input->SkipValue();
      consumed += input->GetWeight();
    }
    // A step that took nothing (fewer values than outputs) repeats the last
    // value taken, so every output is a value of the sample.
    output->AppendValue(last);
  }
}

DRUVQuantileTable* DRUVQuantilizer::ExtractQuantiles(int n) {
  int last = numberOfBuffers_;
  if (currentBuffer_ >= 1 && currentBuffer_ <= numberOfBuffers_) {
    // The table being filled takes part as it is, sorted in place; it keeps
    // filling afterwards and is sorted again once full.
    buffers_[currentBuffer_]->SortValues();
    last = currentBuffer_;
  }
  auto* quantiles = new DRUVQuantileTable(n);
  CollapseBuffers(1, last, quantiles);
  return quantiles;
}
