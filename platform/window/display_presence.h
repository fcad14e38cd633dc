#pragma once
// Whether there is a display to show the window or a message box on. SDL falls back to
// its offscreen driver when it finds no display; such a run shows nothing, and a box
// that waits for a click there would wait for ever.

// True for the drivers that draw without a display ("offscreen", "dummy").
bool IsHeadlessVideoDriver(const char* driver);
// True when `driver` is one of the comma-separated names in `requested` (the value of
// SDL_VIDEODRIVER; null or empty asks for none), in any case.
bool VideoDriverRequested(const char* driver, const char* requested);
// True when nothing can be shown: video runs on a headless driver, or, before video
// starts, SDL_VIDEODRIVER asks for one, or neither DISPLAY nor WAYLAND_DISPLAY is set.
bool RunsWithoutDisplay();
