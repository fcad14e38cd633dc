/*
 * Passes each option straight to the music player without clamping or keeping it, so a value set
 * while no player exists is dropped here.
 */
#include "engine/settings/settings_links.h"

#include "engine/render/render_device.h"
#include "engine/sound/music_player.h"

namespace {
void (*g_fullscreenOverride)() = nullptr;
}  // namespace

// Play handles take the new values up at the next frame.
void ApplyMusicVolume(float level) {
  if (CMusicPlayer* player = GetMusicPlayer()) player->musicVolume = level;
}

void ApplySfxVolume(float level) {
  if (CMusicPlayer* player = GetMusicPlayer()) player->sfxVolume = level;
}

void ApplyMute(bool mute) {
  if (CMusicPlayer* player = GetMusicPlayer()) player->mute = mute;
}

void ResetDeviceForFullscreenSwitch() {
  // The override is tested first and replaces the device reset entirely, so it runs even without a
  // render device.
  if (g_fullscreenOverride) g_fullscreenOverride();
  else if (TRenderDevice* device = GetRenderDevice()) device->ResetDevice(true);
}

void SetFullscreenSwitchOverride(void (*reset)()) { g_fullscreenOverride = reset; }
