#pragma once
// Test hook for scripted end-to-end runs: with KV_FRAME_STEP_MS=<n> (n > 0) every frame
// advances the game by n milliseconds whatever time passed, so a scripted run reaches
// the same screens on any machine. 0 when unset.

int FixedFrameStepMs();
// Tests that step frames in their own process set the step here (0 turns it off, a
// negative value goes back to the environment's).
void SetFixedFrameStepMs(int milliseconds);

// Tests that read no pixels may leave most frames undrawn: with an interval of n > 1 only
// every n-th frame is drawn and presented, the others only update. 1 draws every frame.
void SetFrameDrawInterval(int frames);
// Counts the frame; false when it is one of those left undrawn.
bool DrawThisFrame();

// Scripted end-to-end runs draw in software, and on a loaded machine a long one drew too
// slowly to end within its time limit. With KV_E2E_DRAW_EVERY=<n> (n > 1) every frame
// still updates and presents, but the frame is drawn only every n-th time and whenever
// the next present is captured, so each captured picture is drawn as it would be.
// Drawing reads the game's state and changes none of it. Counts the frame.
bool DrawsAfterPresent(bool nextPresentCaptured);
