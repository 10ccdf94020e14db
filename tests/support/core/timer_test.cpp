// DRUVTimer: the seconds-and-hundredths text and accumulation.

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "support/core/DRUVRawString.h"
#include "support/core/DRUVTimer.h"

namespace {

using TimerTest = BalancedTest;

// Each case sets the accumulation directly and checks the text. The cases read as a million ticks
// per second, so 500000 ticks give 0.50. At 60 seconds or more the text is the whole seconds;
// below that it is the ticks with two decimals and the seconds go unused, so 59 s with 1234567
// ticks reads 1.23.
TEST_F(TimerTest, TimeText) {
  struct Case {
    double seconds;
    long ticks;
    const char* text;
  } cases[] = {
      {0, 500000, "0.50"},   {0, 12070000, "12.07"}, {61, 0, "61"},      {60, 99, "60"},
      {0, 1234567, "1.23"},  {0, 1050000, "1.05"},   {59, 1234567, "1.23"}, {0, 0, "0.00"},
      {0, 90000, "0.09"},
  };
  for (const Case& c : cases) {
    DRUVTimer timer;
    timer.SetAccumulation(c.seconds, c.ticks);
    char* text = timer.ToStringOfTimeInSeconds();
    EXPECT_STREQ(text, c.text) << c.seconds << " s, " << c.ticks << " ticks";
    // The caller owns the returned text and releases it through DRUVRawString::Delete.
    DRUVRawString::Delete(text);
  }
}

TEST_F(TimerTest, AccumulatesOverIntervals) {
  DRUVTimer timer;
  timer.Start();
  volatile double sink = 0;
  // The volatile sink keeps the loop from being optimized away, so the first interval lasts long
  // enough to count ticks.
  for (int k = 0; k < 2000000; ++k) sink = sink + k;
  timer.Stop();
  long first = timer.GetAccumulatedTicks();
  EXPECT_GT(first, 0);
  timer.Start();
  timer.Stop();
  // A second, nearly empty interval adds to the total rather than replacing it, so the total
  // cannot drop below the first interval's.
  EXPECT_GE(timer.GetAccumulatedTicks(), first);
  EXPECT_GE(timer.GetAccumulatedSeconds(), 0);
  timer.Reset();
  EXPECT_EQ(timer.GetAccumulatedTicks(), 0);
  EXPECT_EQ(timer.GetAccumulatedSeconds(), 0);
}

TEST_F(TimerTest, Names) {
  auto* a = new DRUVTimer();
  DRUVTimer b;
  a->SetName("read");
  b.SetName("build");
  // The sign follows the raw names: "read" sorts after "build".
  EXPECT_GT(a->CompareNames(&b), 0);
  // The const_cast is needed only because CompareName takes a non-const char*.
  EXPECT_EQ(DRUVTimer::CompareName(a, const_cast<char*>("read")), 0);
  EXPECT_LT(DRUVTimer::CompareNames(&b, a), 0);
  DRUVTimer unnamed;
  EXPECT_LT(unnamed.CompareName(""), 0);  // a missing name orders first
  // Only a came from new; it is released through the class's Delete, while b and unnamed are on
  // the stack.
  DRUVTimer::Delete(a);
}

}  // namespace
