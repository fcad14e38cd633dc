#pragma once
// The SDL window behind a window handle, for the render backend.

#include "platform/window/main_window.h"

struct SDL_Window;
SDL_Window* SdlWindowOf(TWindowHandle window);
