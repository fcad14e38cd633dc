#include "platform/runtime/frame_step.h"

#include <cstdlib>

namespace {

int g_overrideMs = 0;

}  // namespace

int FixedFrameStepMs() {
  if (g_overrideMs > 0) return g_overrideMs;
  static const int step = [] {
    const char* value = std::getenv("KV_FRAME_STEP_MS");
    const int parsed = value ? std::atoi(value) : 0;
    return parsed > 0 ? parsed : 0;
  }();
  return step;
}

void SetFixedFrameStepMs(int ms) { g_overrideMs = ms > 0 ? ms : 0; }
