#pragma once
// Display modes, desktop size and window-frame metrics of the main display.
// Tests replace all three with fixed values.

#include <cstdint>
#include <vector>

struct TDisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 32;
  int32_t refreshRate = 60;
};

// The index-th full-screen mode of the main display; false past the last one.
bool DisplayModeAt(int32_t index, TDisplayMode* mode);
// The desktop's current mode (the mode the display was set to before we started).
TDisplayMode DesktopDisplayMode();

// Thickness of a dialog frame and height of a caption, in pixels.
struct TFrameMetrics {
  int32_t dialogFrameX = 3;
  int32_t dialogFrameY = 3;
  int32_t caption = 23;
};
TFrameMetrics FrameMetrics();

// Test override: a fixed desktop mode, mode list and frame metrics.
void SetDisplayOverride(const TDisplayMode& desktop, const std::vector<TDisplayMode>& modes,
                        const TFrameMetrics& metrics = TFrameMetrics());
void ClearDisplayOverride();
