#pragma once
// The engine's view of the window layer above it. The window layer installs its
// functions at start-up; until then every entry is a harmless default, so the engine
// links and runs alone (and in tests).

#include "engine/math/rect.h"

class TWindow;

struct TWindowLayer {
  void (*initWindows)() = nullptr;       // creates the window manager
  void (*shutdownWindows)() = nullptr;   // deletes every window and the manager
  bool (*isRunning)() = nullptr;         // the window manager exists
  void (*update)(float dtSeconds) = nullptr;
  void (*draw)() = nullptr;
  void (*updateRects)() = nullptr;       // recompute absolute rectangles from the root
  void (*updateTree)(TWindow* window, float dtSeconds) = nullptr;
  void (*drawTree)(TWindow* window) = nullptr;
  bool (*managerHasTransform)() = nullptr;  // camera scale != 1 or angle != 0 on the root
  // The window being drawn now; false when there is none.
  bool (*currentWindowRect)(TRect* rect) = nullptr;
};

void InstallWindowLayer(const TWindowLayer& layer);
const TWindowLayer& WindowLayer();

// Convenience wrappers that tolerate a missing layer.
void WindowLayerInit();
void WindowLayerShutdown();
bool WindowLayerRunning();
void WindowLayerUpdate(float dtSeconds);
void WindowLayerDraw();
void WindowLayerUpdateRects();
bool WindowLayerHasTransform();
bool WindowLayerCurrentRect(TRect* rect);
