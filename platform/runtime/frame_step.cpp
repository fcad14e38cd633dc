#include "platform/runtime/frame_step.h"

#include <cstdlib>

int FixedFrameStepMs() {
  static const int step = [] {
    const char* value = std::getenv("KV_FRAME_STEP_MS");
    const int parsed = value ? std::atoi(value) : 0;
    return parsed > 0 ? parsed : 0;
  }();
  return step;
}
