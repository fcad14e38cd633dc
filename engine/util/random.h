#pragma once
// Random draws on the run-time generator (Rand(), 0..32767), never seeded by the program.

// lo + (Rand() mod 10000) steps of (hi - lo) / 10000: a value in [lo, hi). hi < lo gives hi.
float RandomFloat(float lo, float hi);
// RandomFloat of the two values, truncated.
int RandomInt(int lo, int hi);
