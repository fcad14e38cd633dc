#pragma once
// The run-time's random generator: a linear congruential generator with the range
// 0..32767 and the sequence of the C run-time whose draws we match (seed 1 gives 41,
// 18467, 6334, ...). The program never seeds it; tests reseed it to pin random draws.

constexpr int kRandMax = 32767;

int Rand();
void SeedRand(unsigned seed);

// A draw as a fraction of the range: Rand() / kRandMax, in [0, 1].
float RandomUnit();

// lo + (Rand() mod 10000) steps of (hi - lo) / 10000: a value in [lo, hi). hi < lo gives hi.
float RandomFloat(float lo, float hi);
// RandomFloat of the two values, truncated.
int RandomInt(int lo, int hi);
