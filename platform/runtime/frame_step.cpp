#include "platform/runtime/frame_step.h"

#include <cstdlib>

namespace {
int g_override = -1;
}  // namespace

int FixedFrameStepMs() {
  static const int fromEnvironment = [] {
    const char* value = std::getenv("KV_FRAME_STEP_MS");
    const int parsed = value ? std::atoi(value) : 0;
    return parsed > 0 ? parsed : 0;
  }();
  return g_override >= 0 ? g_override : fromEnvironment;
}

void SetFixedFrameStepMs(int milliseconds) { g_override = milliseconds < 0 ? -1 : milliseconds; }
