#include <gtest/gtest.h>

#include "platform/runtime/frame_pacer.h"

TEST(FramePacer, PeriodFollowsTheDisplayAndStandsBehindVsync) {
  struct Case {
    int refreshHz;
    bool vsync;
    int64_t periodUs;
  } cases[] = {{60, false, 16666}, {0, false, 16666}, {-5, false, 16666}, {144, false, 6944}, {60, true, 15151}};
  for (const Case& c : cases) {
    TFramePacer pacer;
    pacer.Configure(c.refreshHz, c.vsync);
    EXPECT_EQ(pacer.PeriodUs(), c.periodUs) << c.refreshHz << (c.vsync ? " with vsync" : "");
  }
}

// Frames of 1 ms at 60 Hz: each waits out the rest of its period; a frame that runs
// late starts a fresh period instead of being followed by a burst.
TEST(FramePacer, WaitsOutTheRestOfEachPeriodWithoutCatchingUp) {
  TFramePacer pacer;
  pacer.Configure(60, false);
  struct Step {
    int64_t frameEndsUs;
    int64_t delayUs;
  } steps[] = {
      {1000, 0},       // the first frame: the next one starts now, the period with it
      {2000, 15666},   // the next start is 17666
      {18666, 15666},  // then 34332
      {35332, 15666},  // then 50998
      {90000, 0},      // ends well after the next start (67664) was due
      {91000, 15666},  // a whole period again, from the late frame's start
  };
  for (const Step& step : steps) EXPECT_EQ(pacer.DelayAfterFrame(step.frameEndsUs), step.delayUs) << step.frameEndsUs;
}
