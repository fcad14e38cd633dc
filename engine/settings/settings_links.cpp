#include "engine/settings/settings_links.h"

namespace {
void (*g_fullscreenOverride)() = nullptr;
}  // namespace

void ApplyMusicVolume(float) {}
void ApplySfxVolume(float) {}
void ApplyMute(bool) {}

void ResetDeviceForFullscreenSwitch() {
  if (g_fullscreenOverride) g_fullscreenOverride();
}

void SetFullscreenSwitchOverride(void (*reset)()) { g_fullscreenOverride = reset; }
