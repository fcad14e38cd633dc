#include <gtest/gtest.h>

#include "platform/runtime/clock.h"
#include "platform/runtime/random.h"
#include "tests/support/test_support.h"

TEST(Random, MatchesTheRunTimeSequenceWeFollowFromSeedOne) {
  SeedRand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(Rand(), value);
  SeedRand(1);
  EXPECT_EQ(Rand(), 41);
}

TEST(Random, StaysWithinRange) {
  SeedRand(12345);
  for (int i = 0; i < 10000; ++i) {
    int value = Rand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, kRandMax);
  }
}

TEST(Clock, OverrideReplacesTheRealClockUntilCleared) {
  SetClockOverride([] { return 1234u; });
  EXPECT_EQ(MonotonicMs(), 1234u);
  SetClockOverride({});
  uint32_t a = MonotonicMs();
  uint32_t b = MonotonicMs();
  EXPECT_LE(a, b);
}

TEST(Log, CaptureSeesErrorsOnly) {
  testing_support::LogCapture capture;
  LogInfo("hello %d", 1);
  LogError("broken %s", "file.xml");
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_EQ(capture.errors()[0], "broken file.xml");
  EXPECT_TRUE(capture.Contains("hello 1"));
}
