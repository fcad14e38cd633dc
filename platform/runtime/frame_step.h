#pragma once
// Test hook for scripted end-to-end runs: with KV_FRAME_STEP_MS=<n> (n > 0) every frame
// advances the game by n milliseconds whatever time passed, so a scripted run reaches
// the same screens on any machine. 0 when unset.

int FixedFrameStepMs();

// In-process tests: every frame advances by `ms` (0 goes back to the environment's
// setting).
void SetFixedFrameStepMs(int ms);
