#pragma once
// The program's one window and its message queue. Messages carry the ids and words of
// window_messages.h; the queue is filled from SDL's events when it runs dry.

#include <cstdint>
#include <string>

#include "platform/window/window_messages.h"

struct TPlatformWindow;
using TWindowHandle = TPlatformWindow*;
using TWindowProc = TLParam (*)(TWindowHandle window, uint32_t message, TWParam wParam, TLParam lParam);

// Starts SDL's video subsystem once; false (logged) when there is no display. SDL's
// fallback to a headless driver counts as no display unless SDL_VIDEODRIVER asked
// for that driver.
bool InitPlatformVideo();
void ShutdownPlatformVideo();

// Framed: the client area is width x height and the frame's top-left corner (frame
// metrics of display_info.h) is at (x, y). Full screen: the display mode closest to
// width x height; x and y are unused.
struct TWindowPlacement {
  int x = 0;
  int y = 0;
  int width = 1024;
  int height = 768;
  bool fullscreen = false;
};

// Creates the window hidden; null (logged) when it cannot be made. Only one exists.
TWindowHandle CreatePlatformWindow(const std::string& titleUtf8, const TWindowPlacement& placement,
                                   TWindowProc procedure);
// Sends WM_DESTROY to the window's procedure, then destroys the window.
void DestroyPlatformWindow(TWindowHandle window);
void ShowPlatformWindow(TWindowHandle window);
bool IsPlatformWindowShown(TWindowHandle window);
void PlacePlatformWindow(TWindowHandle window, const TWindowPlacement& placement);
bool IsPlatformWindowFullscreen(TWindowHandle window);
void GetPlatformWindowClientSize(TWindowHandle window, int* width, int* height);
// The window that exists, or null.
TWindowHandle GetPlatformWindow();
// The refresh rate of the display the window is on, in Hz; 0 when unknown.
int PlatformWindowRefreshRate(TWindowHandle window);

// True when the window has the input focus. Headless video drivers have no focus and
// always answer true; KV_FORCE_FOREGROUND=1 does the same under a display without a
// window manager. Tests set an override (-1 removes it).
bool IsForegroundWindow(TWindowHandle window);
void SetForegroundOverride(int foreground);

// Removes the oldest message into *message; false when none is waiting.
bool PeekWindowMessage(TMessage* message);
void PostWindowMessage(uint32_t message, TWParam wParam, TLParam lParam);
// Drops the pointer moves and button presses waiting, in the queue and in the display
// server's, and each release that follows a dropped press; keys, other releases and
// every other message stay.
void DiscardWaitingPointerPresses();
void PostQuitMessage(int exitCode);
// Hands the message to the window's procedure (0 when there is no window).
TLParam DispatchWindowMessage(TWindowHandle window, const TMessage& message);
TLParam DefaultWindowProc(TWindowHandle window, uint32_t message, TWParam wParam, TLParam lParam);
// Drops every waiting message and the translator's key state (tests).
void ClearWindowMessages();

// Test hook: after `frames` empty polls of the queue (each lets the loop run a frame),
// the window's close request is posted once. 0 turns it off. The environment variable
// KV_QUIT_AFTER_FRAMES sets it at start-up.
void SetQuitAfterFrames(int frames);
