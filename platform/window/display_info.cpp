/*
 * Answers display questions from the test override when there is one, and otherwise from SDL's
 * display 0. The override replaces modes, desktop and metrics together, and SDL is not started
 * while it is set.
 */
#include "platform/window/display_info.h"

#include <SDL.h>

#include <optional>

#include "platform/window/main_window.h"

namespace {

struct TDisplayOverride {
  TDisplayMode desktop;
  std::vector<TDisplayMode> modes;
  TFrameMetrics metrics;
};
std::optional<TDisplayOverride> g_override;

// SDL needs its video subsystem for mode queries; start it on first use.
bool VideoReady() { return InitPlatformVideo(); }

TDisplayMode FromSdl(const SDL_DisplayMode& m) {
  TDisplayMode mode;
  mode.width = m.w;
  mode.height = m.h;
  // Taken from the pixel format, since SDL's mode has no depth field of its own.
  mode.bitsPerPixel = static_cast<int32_t>(SDL_BITSPERPIXEL(m.format));
  // SDL reports 24 for 8-bit-per-channel formats without alpha; the display runs them at 32.
  if (mode.bitsPerPixel == 24 && SDL_BYTESPERPIXEL(m.format) == 4) mode.bitsPerPixel = 32;
  mode.refreshRate = m.refresh_rate;
  return mode;
}

}  // namespace

bool DisplayModeAt(int32_t index, TDisplayMode* mode) {
  // Refused first, because the cast to size_t below would make a negative index huge.
  if (index < 0) return false;
  if (g_override) {
    if (static_cast<size_t>(index) >= g_override->modes.size()) return false;
    *mode = g_override->modes[index];
    return true;
  }
  if (!VideoReady()) return false;
  SDL_DisplayMode m;
  // A failed count is negative, so it refuses every index that gets here.
  if (index >= SDL_GetNumDisplayModes(0) || SDL_GetDisplayMode(0, index, &m) != 0) return false;
  *mode = FromSdl(m);
  return true;
}

TDisplayMode DesktopDisplayMode() {
  if (g_override) return g_override->desktop;
  SDL_DisplayMode m;
  if (!VideoReady() || SDL_GetDesktopDisplayMode(0, &m) != 0) {
    // Depth and refresh rate keep the struct's defaults, 32 bits and 60 Hz.
    TDisplayMode fallback;
    fallback.width = 1024;
    fallback.height = 768;
    return fallback;
  }
  return FromSdl(m);
}

// Without an override the metrics are the struct's defaults; SDL is not asked.
TFrameMetrics FrameMetrics() { return g_override ? g_override->metrics : TFrameMetrics(); }

void SetDisplayOverride(const TDisplayMode& desktop, const std::vector<TDisplayMode>& modes,
                        const TFrameMetrics& metrics) {
  g_override = TDisplayOverride{desktop, modes, metrics};
}

void ClearDisplayOverride() { g_override.reset(); }
