#pragma once
// A blocking message box for the player after a crash (no owner window: the main
// window may already be gone). Without a display the text goes to standard error
// instead, so that a headless run never waits for a click.
void ShowCrashMessage(const char* caption, const char* text);
