#pragma once
// A limit timer of the cooking day's effects: it counts unless paused and is over once
// a non-zero limit is exceeded.

struct TEffectTimer {
  float limit = 0.0f;  // 0: never over
  float elapsed = 0.0f;
  bool paused = false;

  // Counts dt; true once over.
  bool Advance(float dt) {
    if (!paused) elapsed += dt;
    return IsOver();
  }
  bool IsOver() const { return limit != 0.0f && elapsed > limit; }
  void Restart(float newLimit) { limit = newLimit, elapsed = 0.0f; }
};
