/*
 * Draws random numbers from the platform's Rand().
 */
#include "engine/util/random.h"

#include "platform/runtime/random.h"

float RandomFloat(float lo, float hi) {
  if (hi < lo) return hi;
  // With 0 and 10, a draw of 12345 leaves 2345 and gives 2.345.
  return lo + static_cast<float>(Rand() % 10000) * ((hi - lo) / 10000.0f);
}

int RandomInt(int lo, int hi) { return static_cast<int>(RandomFloat(static_cast<float>(lo), static_cast<float>(hi))); }
