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

// The helper tools' clock (compass, magnifier): they work for their life, then blink 16
// times, half a second each, and go.
struct TBlinkingLife {
  static constexpr float kBlink = 0.5f;
  static constexpr int kBlinks = 16;
  TEffectTimer life;
  TEffectTimer blink{kBlink};
  int blinks = 0;

  void Start(float lifeLimit) {
    life.Restart(lifeLimit);
    blink.Restart(kBlink);
  }
  // Counts dt; true once the life is over and every blink done.
  bool Advance(float dt) {
    const bool over = life.Advance(dt) && blinks >= kBlinks;
    if (life.IsOver() && blink.Advance(dt)) {
      blink.Restart(kBlink);
      ++blinks;
    }
    return over;
  }
  // The blend mode of the blinking picture: additive on the odd blinks, else normal.
  int BlendMode() const { return life.IsOver() && blinks % 2 == 1 ? 1 : 0; }
};
