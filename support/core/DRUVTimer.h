#pragma once
// Wall-clock and processor-time stopwatch accumulating over intervals.
// Counted as "DRUVTimer".

#include <ctime>

class DRUVTimer {
 public:
  DRUVTimer();
  ~DRUVTimer();
  static void Delete(void* timer);

  void Start();
  void Stop();
  void Reset();
  double GetAccumulatedSeconds() const { return seconds_; }
  long GetAccumulatedTicks() const { return ticks_; }
  // Test hook: set the accumulations directly.
  void SetAccumulation(double seconds, long ticks) { seconds_ = seconds; ticks_ = ticks; }

  // New raw string: the wall-clock seconds with "%g" from 60 s on, else the
  // processor time as seconds and hundredths ("1.05", "12.07").
  char* ToStringOfTimeInSeconds() const;

  void SetName(const char* name);
  const char* GetName() const { return name_; }
  int CompareName(const char* name) const;
  int CompareNames(const DRUVTimer* other) const;
  static int CompareName(void* timer, void* name);
  static int CompareNames(void* a, void* b);

 private:
  char* name_ = nullptr;   // owned raw string, or null
  double seconds_ = 0;     // accumulated wall-clock seconds
  long ticks_ = 0;         // accumulated processor ticks (1e6 per second)
  time_t wallStart_ = 0;   // wall clock at the last Start
  long tickStart_ = 0;     // processor ticks at the last Start
};
