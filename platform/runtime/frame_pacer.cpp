/*
 * Spaces frames by remembering when the next one may start; WaitForNextFrame feeds the steady
 * clock to DelayAfterFrame and sleeps for the result.
 */
#include "platform/runtime/frame_pacer.h"

#include <chrono>
#include <thread>

namespace {

constexpr int kDefaultRefreshHz = 60;
// Behind vsync the pacer runs this much faster than the display.
constexpr double kVsyncHeadroom = 1.1;

}  // namespace

void TFramePacer::Configure(int refreshHz, bool vsync) {
  // At 60 Hz the period is 16666 microseconds, or 15151 with vsync (66 Hz).
  const double rate = (refreshHz > 0 ? refreshHz : kDefaultRefreshHz) * (vsync ? kVsyncHeadroom : 1.0);
  periodUs_ = static_cast<int64_t>(1e6 / rate);
  nextStartUs_ = -1;
}

int64_t TFramePacer::DelayAfterFrame(int64_t nowUs) {
  if (nextStartUs_ < 0 || nowUs >= nextStartUs_) {
    nextStartUs_ = nowUs + periodUs_;
    return 0;
  }
  const int64_t delay = nextStartUs_ - nowUs;
  // Counted from the planned start, not from nowUs, so that small oversleeps do not add up.
  nextStartUs_ += periodUs_;
  return delay;
}

void TFramePacer::WaitForNextFrame() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const int64_t delay = DelayAfterFrame(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
  if (delay > 0) std::this_thread::sleep_for(std::chrono::microseconds(delay));
}
