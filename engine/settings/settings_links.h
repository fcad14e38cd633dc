#pragma once
// The settings store's calls out: the options go to the music player, a full-screen
// switch goes through the render device's reset.

void ApplyMusicVolume(float level);
void ApplySfxVolume(float level);
void ApplyMute(bool mute);
void ResetDeviceForFullscreenSwitch();

// Tests replace the device reset; null restores the real one.
void SetFullscreenSwitchOverride(void (*reset)());
