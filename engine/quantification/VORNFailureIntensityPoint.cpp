#include "engine/quantification/VORNFailureIntensityPoint.h"

#include "support/core/DRUVMemoryManager.h"

namespace {
const char* const kClassName = "VORNFailureIntensityPoint";

// Three-way order of two dates; unordered values (NaN) compare equal, which
// is why curves refuse a NaN date.
int CompareDoubles(double a, double b) {
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}
}  // namespace

VORNFailureIntensityPoint::VORNFailureIntensityPoint(double date, double q, double ufi)
    : date_(date), q_(q), ufi_(ufi) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

VORNFailureIntensityPoint::~VORNFailureIntensityPoint() {
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void VORNFailureIntensityPoint::Delete(void* point) {
  delete static_cast<VORNFailureIntensityPoint*>(point);
}

double VORNFailureIntensityPoint::GetCFI() const {
  // A top event that has certainly failed has no working time left to fail
  // in; only that exact case is guarded, a Q merely close to 1 still
  // divides.
  if (q_ == 1) return 0;
  return ufi_ / (1 - q_);
}

int VORNFailureIntensityPoint::CompareDate(double date) const { return CompareDoubles(date_, date); }

int VORNFailureIntensityPoint::CompareDates(const VORNFailureIntensityPoint* other) const {
  return CompareDoubles(date_, other->date_);
}

int VORNFailureIntensityPoint::CompareDate(void* point, void* date) {
  return static_cast<VORNFailureIntensityPoint*>(point)->CompareDate(*static_cast<double*>(date));
}

int VORNFailureIntensityPoint::CompareDates(void* a, void* b) {
  return static_cast<VORNFailureIntensityPoint*>(a)->CompareDates(
      static_cast<VORNFailureIntensityPoint*>(b));
}

VORNFailureIntensityPoint* VORNFailureIntensityPoint::Copy() const {
  return new VORNFailureIntensityPoint(date_, q_, ufi_);
}
