#include "ui/window_manager.h"

#include <algorithm>

#include "engine/app/window_layer.h"

namespace {

TWindowManager* g_manager = nullptr;
std::vector<TWindow*> g_topLevel;

}  // namespace

TWindowManager::~TWindowManager() {
  for (TWindow* window : closed_) delete window;
}

void TWindowManager::Update(float dtSeconds) {
  std::vector<TWindow*> closed;
  closed.swap(closed_);
  for (TWindow* window : closed) delete window;
  const std::vector<TWindow*> snapshot = g_topLevel;
  for (TWindow* window : snapshot) {
    if (std::find(g_topLevel.begin(), g_topLevel.end(), window) != g_topLevel.end()) {
      TWindow::UpdateTree(window, dtSeconds);
    }
  }
}

void TWindowManager::Draw() {
  const std::vector<TWindow*> snapshot = g_topLevel;
  for (TWindow* window : snapshot) TWindow::DrawTree(window);
}

void TWindowManager::DispatchInput(TInputEvent* event) {
  const std::vector<TWindow*> snapshot = g_topLevel;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    if (std::find(g_topLevel.begin(), g_topLevel.end(), *it) == g_topLevel.end()) continue;
    if ((*it)->HandleInput(event)) return;
  }
}

TWindowManager* GetWindowManager() { return g_manager; }

void InitWindows() {
  if (!g_manager) g_manager = new TWindowManager();
}

void ShutdownWindows() {
  if (!g_manager) return;
  // The manager's children are the top-level windows; deleting it deletes them.
  g_topLevel.clear();
  delete g_manager;
  g_manager = nullptr;
}

void OpenWindow(TWindow* window) {
  if (!g_manager || !window) return;
  if (std::find(g_topLevel.begin(), g_topLevel.end(), window) != g_topLevel.end()) return;
  g_topLevel.push_back(window);
  g_manager->AddChild(window);
}

void CloseWindow(TWindow* window) {
  if (!g_manager || !window) return;
  auto found = std::find(g_topLevel.begin(), g_topLevel.end(), window);
  if (found == g_topLevel.end()) return;
  g_topLevel.erase(found);
  g_manager->RemoveChild(window);
  g_manager->closed_.push_back(window);
}

const std::vector<TWindow*>& TopLevelWindows() { return g_topLevel; }

void InstallWindowManagerLayer() {
  TWindowLayer layer;
  layer.initWindows = InitWindows;
  layer.shutdownWindows = ShutdownWindows;
  layer.isRunning = [] { return g_manager != nullptr; };
  layer.update = [](float dt) {
    if (g_manager) g_manager->Update(dt);
  };
  layer.draw = [] {
    if (g_manager) g_manager->Draw();
  };
  layer.updateRects = [] {
    if (g_manager) TWindow::UpdateRect(g_manager);
  };
  layer.updateTree = TWindow::UpdateTree;
  layer.drawTree = TWindow::DrawTree;
  layer.managerHasTransform = [] { return false; };
  layer.currentWindowRect = [](TRect* rect) {
    TWindow* current = GetCurrentWindow();
    if (!current) return false;
    *rect = current->absoluteRect;
    return true;
  };
  InstallWindowLayer(layer);
}
