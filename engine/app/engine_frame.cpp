#include "engine/app/engine_frame.h"

#include "engine/app/engine_main.h"
#include "engine/app/window_layer.h"
#include "engine/assets/asset_manager.h"
#include "engine/render/render_device.h"
#include "platform/audio/audio.h"
#include "platform/render/frame_capture.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/frame_step.h"

void EngineFrame(TRenderDevice* device) {
  const uint32_t now = MonotonicMs();
  float dt = static_cast<float>(now - device->previousTime);  // wraps like the clock
  device->previousTime = now;
  if (dt > kMaxFrameMs) dt = kMaxFrameMs;
  if (const int step = FixedFrameStepMs()) dt = static_cast<float>(step);

  // Sounds that ended since the last frame notify their owners here, on this thread.
  AudioDeliverEndEvents();

  // A frame outside start-up and shutdown (a test's) has no asset manager: nothing is
  // read through null.
  TAssetManager* assets = GetAssetManager();
  if (!IsForegroundWindow(GetMainWindow())) {
    if (assets) assets->PauseAudio();
    return;
  }
  if (assets) assets->ResumeAudio();

  WindowLayerUpdate(dt / 1000.0f);
  ReleaseUnusedAssets();

  if (device->Present() == kDeviceLost) {
    if (device->TestCooperativeLevel() == kDeviceNotReset) device->ResetDevice(false);
    return;
  }
  if (!DrawThisFrame(NextPresentIsCaptured())) return;
  device->Clear(0xFF000000);
  WindowLayerDraw();
}

void RunEngineFrame() {
  // No device before start-up or after shutdown: no frame, nothing read through null.
  if (TRenderDevice* device = GetRenderDevice()) EngineFrame(device);
}
