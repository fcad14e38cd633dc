#include "engine/app/window_layer.h"

namespace {
TWindowLayer g_layer;
}

void InstallWindowLayer(const TWindowLayer& layer) { g_layer = layer; }

const TWindowLayer& WindowLayer() { return g_layer; }

// Each call goes through only when the window layer installed it: without a window
// layer installed the engine would call through a null function.
void WindowLayerInit() {
  if (g_layer.initWindows) g_layer.initWindows();
}
void WindowLayerShutdown() {
  if (g_layer.shutdownWindows) g_layer.shutdownWindows();
}
bool WindowLayerRunning() { return g_layer.isRunning && g_layer.isRunning(); }
void WindowLayerUpdate(float dtSeconds) {
  if (g_layer.update) g_layer.update(dtSeconds);
}
void WindowLayerDraw() {
  if (g_layer.draw) g_layer.draw();
}
void WindowLayerUpdateRects() {
  if (g_layer.updateRects) g_layer.updateRects();
}
bool WindowLayerHasTransform() { return g_layer.managerHasTransform && g_layer.managerHasTransform(); }
bool WindowLayerCurrentRect(TRect* rect) { return g_layer.currentWindowRect && g_layer.currentWindowRect(rect); }
