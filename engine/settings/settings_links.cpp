#include "engine/settings/settings_links.h"

#include "engine/render/render_device.h"

namespace {
void (*g_fullscreenOverride)() = nullptr;
}  // namespace

void ApplyMusicVolume(float) {}
void ApplySfxVolume(float) {}
void ApplyMute(bool) {}

void ResetDeviceForFullscreenSwitch() {
  if (g_fullscreenOverride) g_fullscreenOverride();
  else if (TRenderDevice* device = GetRenderDevice()) device->ResetDevice(true);
}

void SetFullscreenSwitchOverride(void (*reset)()) { g_fullscreenOverride = reset; }
