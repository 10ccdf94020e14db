/*
 * Accumulates two measures over Start/Stop intervals: whole wall-clock seconds from time(), and
 * processor time from clock() rescaled to a million ticks per second. Each Stop adds the interval
 * since the last Start, so every Stop needs a Start before it. The static void* overloads adapt
 * deletion and name comparison to generic containers.
 */
#include "support/core/DRUVTimer.h"

#include <cstdio>

#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"

namespace {
const char* const kClassName = "DRUVTimer";
// Processor ticks per second of the accumulation.
constexpr long kTicksPerSecond = 1000000;

long ProcessorTicks() {
  // The product is formed in double, so clock() times a million cannot overflow a long.
  return static_cast<long>(static_cast<double>(std::clock()) * kTicksPerSecond / CLOCKS_PER_SEC);
}
}  // namespace

DRUVTimer::DRUVTimer() { DRUVMemoryManager::TraceNew(this, kClassName); }

DRUVTimer::~DRUVTimer() {
  DRUVRawString::Delete(name_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVTimer::Delete(void* timer) { delete static_cast<DRUVTimer*>(timer); }

void DRUVTimer::Start() {
  wallStart_ = std::time(nullptr);
  tickStart_ = ProcessorTicks();
}

void DRUVTimer::Stop() {
  seconds_ += std::difftime(std::time(nullptr), wallStart_);
  ticks_ += ProcessorTicks() - tickStart_;
}

void DRUVTimer::Reset() {
  // The interval restarts now, so a later Stop measures only from the reset.
  Start();
  seconds_ = 0;
  ticks_ = 0;
}

char* DRUVTimer::ToStringOfTimeInSeconds() const {
  char text[64];
  // From 60 s on, the wall-clock seconds are shown; below that, the finer processor time.
  if (seconds_ >= 60) {
    std::snprintf(text, sizeof text, "%g", seconds_);
  } else {
    long s = ticks_ / kTicksPerSecond;
    // Hundredths minus whole seconds times 100: for example, ticks 1,050,000 give 105 − 100 = 5.
    long h = (ticks_ * 100 / kTicksPerSecond) - (ticks_ * 100 / (kTicksPerSecond * 100)) * 100;
    // A zero is added before a single-digit hundredths, so 5 prints as "1.05", not "1.5".
    std::snprintf(text, sizeof text, h <= 9 ? "%ld.0%ld" : "%ld.%ld", s, h);
  }
  return DRUVRawString::Copy(text);
}

void DRUVTimer::SetName(const char* name) {
  DRUVRawString::Delete(name_);
  name_ = DRUVRawString::Copy(name);
}

int DRUVTimer::CompareName(const char* name) const { return DRUVRawString::Compare(name_, name); }
int DRUVTimer::CompareNames(const DRUVTimer* other) const {
  return DRUVRawString::Compare(name_, other->name_);
}
int DRUVTimer::CompareName(void* timer, void* name) {
  return static_cast<DRUVTimer*>(timer)->CompareName(static_cast<const char*>(name));
}
int DRUVTimer::CompareNames(void* a, void* b) {
  return static_cast<DRUVTimer*>(a)->CompareNames(static_cast<DRUVTimer*>(b));
}
