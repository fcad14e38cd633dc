/*
 * Runs the program's single SDL window and a first-in, first-out message queue in front of SDL's
 * own. PeekWindowMessage serves the queue first, then translates SDL events, and when both are dry
 * counts an empty poll, which drives the quit hook and the input script. DispatchWindowMessage
 * passes a message on to the procedure given at creation. Creating the window starts video if
 * needed; shutting video down destroys a window that is still there. All state is in file-level
 * variables without locks, so callers must stay on one thread.
 */
#include "platform/window/main_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/render/gpu_device.h"
#include "platform/render/leak_check.h"
#include "platform/runtime/log.h"
#include "platform/window/display_info.h"
#include "platform/window/display_presence.h"
#include "platform/window/event_translator.h"
#include "platform/window/input_script.h"
#include "platform/window/sdl_window.h"

struct TPlatformWindow {
  SDL_Window* sdl = nullptr;
  TWindowProc procedure = nullptr;
  // The placement last asked for, not SDL's own flag: a borderless window over the desktop counts
  // as full screen too.
  bool fullscreen = false;
};

namespace {

bool g_videoStarted = false;
TPlatformWindow* g_window = nullptr;
// -1 means no override, 0 background and 1 foreground.
int g_foregroundOverride = -1;
bool g_foregroundEnvRead = false;
std::deque<TMessage> g_queue;
// Remembers held keys and buttons from one event to the next, so events must pass through it in
// order.
TEventTranslator g_translator;
int g_quitAfterFrames = 0;
// Polls that found neither a queued message nor a translatable event; also the frame number that
// scripted input is matched against.
int g_emptyPolls = 0;
bool g_quitHookRead = false;

// Reads the environment at most once. Text that is not a positive number leaves the hook off.
void ReadQuitHook() {
  if (g_quitHookRead) return;
  g_quitHookRead = true;
  if (const char* value = std::getenv("KV_QUIT_AFTER_FRAMES")) {
    const int frames = std::atoi(value);
    if (frames > 0) g_quitAfterFrames = frames;
  }
}

// Where SDL wants the client area of a framed window whose frame starts at (x, y).
void ClientOrigin(const TWindowPlacement& placement, int* x, int* y) {
  // The placement names the frame's corner but SDL positions the client area. With a 3-pixel frame
  // and a 20-pixel caption, (100, 100) becomes (103, 123).
  const TFrameMetrics frame = FrameMetrics();
  *x = placement.x + frame.dialogFrameX;
  *y = placement.y + frame.dialogFrameY + frame.caption;
}

// A full screen in the desktop's own mode needs no mode change: a borderless window
// over the whole display is that full screen. SDL's full-screen switch on X11 would
// wait up to 100 ms for a window manager's answer when the window is shown, and again
// when it is destroyed.
// The desktop's size comes from the display information, which tests set.
bool CoversDesktop(const TWindowPlacement& placement, SDL_Rect* bounds) {
  // The bounds are filled in only on success, so callers may use them only after a true result.
  if (SDL_GetDisplayBounds(0, bounds) != 0) return false;
  const TDisplayMode desktop = DesktopDisplayMode();
  return placement.width == desktop.width && placement.height == desktop.height;
}

}  // namespace

bool InitPlatformVideo() {
  if (g_videoStarted) return true;
  KeepSoftwareRasterizerOnOneThread();  // before any GL driver loads or thread starts
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // closing is the game's decision
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError("Cannot start the video system: %s", SDL_GetError());
    return false;
  }
  // With no display SDL falls back to drawing offscreen, and the game would run where
  // nobody sees it: only a run that asked for that goes on.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (IsHeadlessVideoDriver(driver) && !VideoDriverRequested(driver, SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
    LogError("No display was found, so the game would run invisibly (video driver \"%s\"). "
             "Start it from a desktop session, or set SDL_VIDEODRIVER=%s to run without a display on purpose.",
             driver, driver);
    // Undoes the start-up, and g_videoStarted stays false, so a later call tries again from the
    // beginning.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  LogInfo("Video: driver \"%s\"", driver ? driver : "");
  g_videoStarted = true;
  return true;
}

// The window goes first, while SDL still runs. The queue is cleared after that because the
// procedure may post messages while it handles WM_DESTROY.
void ShutdownPlatformVideo() {
  if (!g_videoStarted) return;
  if (g_window) DestroyPlatformWindow(g_window);
  g_queue.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  g_videoStarted = false;
}

TWindowHandle CreatePlatformWindow(const std::string& titleUtf8, const TWindowPlacement& placement,
                                   TWindowProc procedure) {
  if (g_window) {
    LogError("The main window exists already");
    return nullptr;
  }
  if (!InitPlatformVideo()) return nullptr;
  // SDL applies GL attributes at window creation, so they have to be set before SDL_CreateWindow.
  GpuPrepareWindowAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  // The centred position survives only for a full screen that changes the display mode; the other
  // two cases replace it.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  SDL_Rect bounds;
  if (placement.fullscreen && CoversDesktop(placement, &bounds)) {
    flags |= SDL_WINDOW_BORDERLESS;
    x = bounds.x;
    y = bounds.y;
  } else if (placement.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN;  // the display mode closest to the window's size
  } else {
    ClientOrigin(placement, &x, &y);
  }
  SDL_Window* sdl = SDL_CreateWindow(titleUtf8.c_str(), x, y, placement.width, placement.height, flags);
  if (!sdl) {
    LogError("Cannot create the main window: %s", SDL_GetError());
    return nullptr;
  }
  KeepLoadedLibraries();  // the first GL window loads the driver
  g_window = new TPlatformWindow{sdl, procedure, placement.fullscreen};
  GpuUseWindow(sdl);  // the render device draws into the main window
  return g_window;
}

void DestroyPlatformWindow(TWindowHandle window) {
  if (!window) return;
  // The procedure runs first, while the handle, the SDL window and GetPlatformWindow still work.
  // The render device lets go of the window before SDL destroys it. The handle is dangling once
  // this returns.
  if (window->procedure) window->procedure(window, WM_DESTROY, 0, 0);
  GpuForgetWindow(window->sdl);
  SDL_DestroyWindow(window->sdl);
  if (g_window == window) g_window = nullptr;
  delete window;
}

void ShowPlatformWindow(TWindowHandle window) {
  if (window) SDL_ShowWindow(window->sdl);
}

bool IsPlatformWindowShown(TWindowHandle window) {
  return window && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
}

// Applies a new placement to the existing window and always leaves it shown, even if it was still
// hidden.
void PlacePlatformWindow(TWindowHandle window, const TWindowPlacement& placement) {
  if (!window) return;
  window->fullscreen = placement.fullscreen;
  SDL_Rect bounds;
  if (placement.fullscreen && CoversDesktop(placement, &bounds)) {
    // SDL does not change the border of a full-screen window, so full screen is left before
    // border, size and position are set.
    SDL_SetWindowFullscreen(window->sdl, 0);
    SDL_SetWindowBordered(window->sdl, SDL_FALSE);
    SDL_SetWindowSize(window->sdl, placement.width, placement.height);
    SDL_SetWindowPosition(window->sdl, bounds.x, bounds.y);
  } else if (placement.fullscreen) {
    SDL_DisplayMode wanted{};
    wanted.w = placement.width;
    wanted.h = placement.height;
    SDL_DisplayMode closest;
    // SDL returns null when no mode is large enough; the window then keeps the display mode it
    // had.
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest)) SDL_SetWindowDisplayMode(window->sdl, &closest);
    SDL_SetWindowSize(window->sdl, placement.width, placement.height);
    if (SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN) != 0) {
      LogError("Cannot switch to full screen: %s", SDL_GetError());
    }
  } else {
    SDL_SetWindowFullscreen(window->sdl, 0);
    // Brings the frame back after a borderless full screen.
    SDL_SetWindowBordered(window->sdl, SDL_TRUE);
    SDL_SetWindowSize(window->sdl, placement.width, placement.height);
    int x = 0, y = 0;
    ClientOrigin(placement, &x, &y);
    SDL_SetWindowPosition(window->sdl, x, y);
  }
  SDL_ShowWindow(window->sdl);
}

bool IsPlatformWindowFullscreen(TWindowHandle window) {
  return window && window->fullscreen;
}

// Both pointers must be valid: they are zeroed even when there is no window.
void GetPlatformWindowClientSize(TWindowHandle window, int* width, int* height) {
  *width = *height = 0;
  if (window) SDL_GetWindowSize(window->sdl, width, height);
}

TWindowHandle GetPlatformWindow() { return g_window; }

int PlatformWindowRefreshRate(TWindowHandle window) {
  if (!window) return 0;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window->sdl);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

SDL_Window* SdlWindowOf(TWindowHandle window) { return window ? window->sdl : nullptr; }

// The first rule that applies decides: the override, then a missing window, then a headless
// driver, then SDL's focus flag. An override therefore answers even for a null window.
bool IsForegroundWindow(TWindowHandle window) {
  if (!g_foregroundEnvRead) {
    g_foregroundEnvRead = true;
    const char* value = std::getenv("KV_FORCE_FOREGROUND");
    if (g_foregroundOverride < 0 && value && std::strcmp(value, "1") == 0) g_foregroundOverride = 1;
  }
  if (g_foregroundOverride >= 0) return g_foregroundOverride != 0;
  if (!window) return false;
  if (IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver())) return true;
  return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SetForegroundOverride(int foreground) {
  // Counts the environment as read, so removing the override with -1 does not let
  // KV_FORCE_FOREGROUND bring it back.
  g_foregroundEnvRead = true;
  g_foregroundOverride = foreground < 0 ? -1 : (foreground ? 1 : 0);
}

bool PeekWindowMessage(TMessage* message) {
  if (g_queue.empty() && g_videoStarted) {
    SDL_Event event;
    std::vector<TMessage> translated;
    // Events that translate to nothing are passed over. The loop stops at the first that yields
    // messages, leaving later events with SDL until the queue is empty again.
    while (g_queue.empty() && SDL_PollEvent(&event)) {
      translated.clear();
      g_translator.Translate(event, &translated);
      g_queue.insert(g_queue.end(), translated.begin(), translated.end());
    }
  }
  if (g_queue.empty()) {
    ReadQuitHook();
    ++g_emptyPolls;
    // Compared for equality after counting, so with a limit of 3 the third empty poll posts the
    // request and later polls do not.
    if (g_quitAfterFrames > 0 && g_emptyPolls == g_quitAfterFrames) {
      LogInfo("Closing the window after %d frames", g_quitAfterFrames);
      g_queue.push_back({WM_APP_QUIT_NOW, 0, 0});
    }
    std::vector<TMessage> scripted;
    // The count is already raised here, so the first empty poll is frame 1. A script message due
    // at the same poll as the quit request comes after it.
    PostScriptedInput(g_emptyPolls, &scripted);
    g_queue.insert(g_queue.end(), scripted.begin(), scripted.end());
  }
  // Messages added by the hooks just above are returned by this same call.
  if (g_queue.empty()) return false;
  *message = g_queue.front();
  g_queue.pop_front();
  return true;
}

void PostWindowMessage(uint32_t message, TWParam wParam, TLParam lParam) {
  g_queue.push_back({message, wParam, lParam});
}

void DiscardWaitingPointerPresses() {
  // A release goes with its dropped press: kept alone, it reached whatever button lay under
  // its old point in the new size and pressed it. A release with no press waiting before
  // it stays, so a drag begun before the switch still ends.
  bool dropped[3] = {false, false, false};  // left, right, middle
  // Both helpers give a button's index in dropped, or -1 for a message that is not theirs.
  auto pressed = [](uint32_t message) {
    return message == WM_LBUTTONDOWN ? 0 : message == WM_RBUTTONDOWN ? 1 : message == WM_MBUTTONDOWN ? 2 : -1;
  };
  auto released = [](uint32_t message) {
    return message == WM_LBUTTONUP ? 0 : message == WM_RBUTTONUP ? 1 : message == WM_MBUTTONUP ? 2 : -1;
  };
  // Carries state from message to message, so it relies on the queue being visited oldest first.
  // Of left up, left down, move, left up, only the first release stays.
  auto discard = [&](uint32_t message) {
    if (message == WM_MOUSEMOVE) return true;
    // The assignment both records the button as dropped and returns true to remove the press.
    if (const int button = pressed(message); button >= 0) return dropped[button] = true;
    const int button = released(message);
    return button >= 0 && dropped[button];
  };
  g_queue.erase(std::remove_if(g_queue.begin(), g_queue.end(), [&](const TMessage& m) { return discard(m.message); }),
                g_queue.end());
  if (!g_videoStarted) return;
  // Brings the system's pending input into SDL's queue; the flush and the peeps below see only
  // what is there.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
  std::vector<SDL_Event> buttons(256);
  const int count = SDL_PeepEvents(buttons.data(), static_cast<int>(buttons.size()), SDL_GETEVENT,
                                   SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP);
  // Same rule for events not yet translated, tracked by SDL's button number. A failed peep gives a
  // negative count and the loop does nothing.
  bool sdlDropped[8] = {};
  for (int i = 0; i < count; ++i) {
    const SDL_MouseButtonEvent& event = buttons[static_cast<size_t>(i)].button;
    // SDL numbers buttons from 1, so slot 0 is free to collect those from 8 up.
    const size_t button = event.button < 8 ? event.button : 0;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
      sdlDropped[button] = true;
    } else if (!sdlDropped[button]) {
      // The peep took every fetched event out, so a release that must survive is added again, at
      // the back of SDL's queue.
      SDL_PeepEvents(&buttons[static_cast<size_t>(i)], 1, SDL_ADDEVENT, 0, 0);
    }
  }
}

// Goes in line like any other message, so those already waiting are delivered before it.
void PostQuitMessage(int exitCode) { PostWindowMessage(WM_QUIT, static_cast<TWParam>(exitCode), 0); }

TLParam DispatchWindowMessage(TWindowHandle window, const TMessage& message) {
  if (!window || !window->procedure) return 0;
  return window->procedure(window, message.message, message.wParam, message.lParam);
}

TLParam DefaultWindowProc(TWindowHandle, uint32_t, TWParam, TLParam) { return 0; }

// SDL's own pending events and the empty-poll count are left as they are.
void ClearWindowMessages() {
  g_queue.clear();
  g_translator.Reset();
}

void SetQuitAfterFrames(int frames) {
  // Keeps ReadQuitHook from later replacing this setting with the environment's.
  g_quitHookRead = true;
  g_quitAfterFrames = frames > 0 ? frames : 0;
  // Restarts the count so that frames run from this call; scripted input shares it, so its frames
  // start over as well.
  g_emptyPolls = 0;
}
