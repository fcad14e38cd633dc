#pragma once
// One frame of the message loop: time step, focus test, update, release, present, draw.

class TRenderDevice;

// Presents before it draws: the picture of one frame is shown by the next frame's
// present. In the background it only pauses the audio (once) and returns.
void EngineFrame(TRenderDevice* device);
void RunEngineFrame();

// Longest time step of one frame, in milliseconds.
constexpr float kMaxFrameMs = 100.0f;
