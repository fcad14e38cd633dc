#pragma once
// Test hook for scripted end-to-end runs: with KV_FRAME_STEP_MS=<n> (n > 0) every frame
// advances the game by n milliseconds whatever time passed, so a scripted run reaches
// the same screens on any machine. 0 when unset.

int FixedFrameStepMs();
// Tests that step frames in their own process set the step here (0 turns it off, a
// negative value goes back to the environment's).
void SetFixedFrameStepMs(int milliseconds);

// Tests and scripted runs that read few pixels may leave most frames undrawn: with an
// interval of n > 1 only every n-th frame is drawn, and a frame whose next present is
// captured is always drawn, so each captured picture is drawn as it would be. Every frame
// still updates and presents, so captured frames keep their numbers. Drawing reads the
// game's state and changes none of it. The interval starts at KV_E2E_DRAW_EVERY=<n> (1,
// every frame, when unset): scripted end-to-end runs draw in software, and on a loaded
// machine a long one drew too slowly to end within its time limit.
// Tests set the interval here; a value below 1 goes back to the environment's.
void SetFrameDrawInterval(int frames);
// Counts the frame; false when it is one of those left undrawn.
bool DrawThisFrame(bool nextPresentCaptured);
