/*
 * Decides how far a frame advances the game and whether it is drawn. Values set by tests win over
 * the environment, which is read once, on first need, so later changes to it go unseen.
 */
#include "platform/runtime/frame_step.h"

#include <cstdlib>

namespace {
int g_override = -1;
int g_drawInterval = -1;  // below 1: the environment's
unsigned g_framesSinceDraw = 0;

int EnvironmentDrawInterval() {
  static const int fromEnvironment = [] {
    const char* value = std::getenv("KV_E2E_DRAW_EVERY");
    const int parsed = value ? std::atoi(value) : 0;
    return parsed > 1 ? parsed : 1;
  }();
  return fromEnvironment;
}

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

void SetFrameDrawInterval(int frames) {
  g_drawInterval = frames >= 1 ? frames : -1;
  g_framesSinceDraw = 0;
}

bool DrawThisFrame(bool nextPresentCaptured) {
  const int interval = g_drawInterval >= 1 ? g_drawInterval : EnvironmentDrawInterval();
  if (interval <= 1) return true;
  // The count goes up before either test. With an interval of 3, two frames are skipped and the
  // third drawn; a captured frame is drawn early and starts the count again.
  if (++g_framesSinceDraw < static_cast<unsigned>(interval) && !nextPresentCaptured) return false;
  g_framesSinceDraw = 0;
  return true;
}
