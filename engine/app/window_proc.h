#pragma once
// The main window's procedure: window messages become input records for the game.

#include "platform/window/main_window.h"

TLParam WndProc(TWindowHandle window, uint32_t message, TWParam wParam, TLParam lParam);
