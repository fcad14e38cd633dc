/*
 * Steps one shared state and derives all draws from it, so each call of any kind moves the same
 * sequence on.
 */
#include "platform/runtime/random.h"

namespace {
unsigned g_state = 1;
}

int Rand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

float RandomUnit() { return static_cast<float>(Rand()) / static_cast<float>(kRandMax); }

void SeedRand(unsigned seed) { g_state = seed; }

float RandomFloat(float lo, float hi) {
  if (hi < lo) return hi;
  return lo + static_cast<float>(Rand() % 10000) * ((hi - lo) / 10000.0f);
}

// Truncation leaves out the top value: RandomInt(0, 5) reaches at most 4.9995, which becomes 4.
int RandomInt(int lo, int hi) { return static_cast<int>(RandomFloat(static_cast<float>(lo), static_cast<float>(hi))); }
