#pragma once
// Keeps the frame loop from running faster than the display shows frames. Without
// vsync the loop sleeps out the rest of each refresh period. With vsync the buffer swap
// already waits for the display, and the pacer only stands behind it at a slightly
// higher rate, so that it never makes a swap miss its refresh.

#include <cstdint>

class TFramePacer {
 public:
  // refreshHz <= 0 (unknown) paces to 60 Hz.
  void Configure(int refreshHz, bool vsync);
  int64_t PeriodUs() const { return periodUs_; }

  // The wait, in microseconds, after a frame that ended at nowUs (any steady clock). A
  // frame that ran late starts a new period rather than hurrying to catch up.
  int64_t DelayAfterFrame(int64_t nowUs);

  // DelayAfterFrame on the steady clock, then sleeps that long.
  void WaitForNextFrame();

 private:
  int64_t periodUs_ = 16667;
  int64_t nextStartUs_ = -1;
};
