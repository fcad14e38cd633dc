/*
 * Checks the random sequence, the clock, the frame draw interval and the log capture. The seed,
 * the clock override and the interval outlive the calls that set them, so a test that changes the
 * clock or the interval puts it back at its end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/clock.h"
#include "platform/runtime/frame_step.h"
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
  // An empty function removes the override. The real time is unknown, so only its order can be
  // checked.
  SetClockOverride({});
  uint32_t a = MonotonicMs();
  uint32_t b = MonotonicMs();
  EXPECT_LE(a, b);
}

// Frames left undrawn by the draw interval still present; the one before a captured
// present is drawn whatever the count.
TEST(FrameDrawInterval, DrawsEveryNthFrameAndTheOneBeforeACapture) {
  // In the third case the capture draws frame 2 and restarts the count, so the next drawn frame is
  // 5, not 3.
  const struct {
    int interval;
    std::vector<bool> captured, drawn;
  } cases[] = {
      {1, {false, false, false}, {true, true, true}},
      {3, {false, false, false, false, false, false}, {false, false, true, false, false, true}},
      {3, {false, true, false, false, false}, {false, true, false, false, true}},
      {0, {false, false}, {true, true}},  // the environment's: every frame in tests
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    SetFrameDrawInterval(c.interval);
    std::vector<bool> drawn;
    for (bool captured : c.captured) drawn.push_back(DrawThisFrame(captured));
    EXPECT_EQ(drawn, c.drawn);
  }
  SetFrameDrawInterval(0);
}

TEST(Log, CaptureSeesErrorsOnly) {
  testing_support::LogCapture capture;
  LogInfo("hello %d", 1);
  LogError("broken %s", "file.xml");
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_EQ(capture.errors()[0], "broken file.xml");
  // Contains() also sees information lines; errors() does not.
  EXPECT_TRUE(capture.Contains("hello 1"));
}
