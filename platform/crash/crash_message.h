#pragma once
// A blocking message box for the player after a crash (no owner window: the main
// window may already be gone).
void ShowCrashMessage(const char* caption, const char* text);
