/*
 * Turns the running streak counts into a tip and ends the streaks that a click did not move. The
 * click code raises a count with its mark, may ask for a tip, and calls Reset last.
 */
#include "game/level/streak_counter.h"

#include "game/level/day_random.h"

TTip TStreakCounter::ComputeTip(TDayRandom& random) const {
  const float r = random.NextUnit();
  const int randomMode = r <= 0.5f ? 1 : 0;
  // The first matching case wins: a = 3 gives 5 * 3 + 10 = 25, whatever the other counts hold.
  if (a >= 2) return {float(5 * a + 10), randomMode};
  if (b >= 2) return b == 2 ? TTip{50.0f, 0} : TTip{0.0f, 1};
  if (d >= 2 && size_t(d) == recipe_.size()) return {float(5 * d + 10), randomMode};
  if (e >= 2) return {float(10 * e - 10), 0};
  return {0.0f, c >= 2 ? 1 : 2};
}

bool TStreakCounter::LoadRecipe(const std::vector<std::string>& names) {
  recipe_ = names;
  return !recipe_.empty();
}

bool TStreakCounter::CheckRecipeStep(const std::string& type) {
  if (d < 0 || size_t(d) >= recipe_.size() || recipe_[size_t(d)] != type) {
    RestartRecipe();
    return false;
  }
  ++d;
  markD = true;
  if (size_t(d) < recipe_.size()) return false;
  RestartRecipe();
  return true;
}

void TStreakCounter::RestartRecipe() {
  d = 0;
  markD = false;
  recipe_.clear();
}

void TStreakCounter::Reset() {
  if (!markA) a = 0;
  if (!markC) c = 0;
  if (!markE) e = 0;
  if (!markD) d = 0;
  // markD stays set, so d outlives the click until RestartRecipe clears both.
  markA = markC = markE = false;
}
