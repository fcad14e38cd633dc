#include "ui/window_manager.h"

#include <algorithm>
#include <optional>

#include "engine/app/engine_main.h"
#include "engine/app/input_event.h"
#include "engine/app/window_layer.h"
#include "engine/assets/asset_manager.h"
#include "engine/math/float_math.h"
#include "engine/render/render_device.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "platform/runtime/log.h"
#include "ui/cursors.h"
#include "ui/frozen_screen.h"
#include "ui/window_fader.h"

namespace {

TWindowManager* g_manager = nullptr;
std::vector<TWindow*> g_topLevel;               // owned
std::vector<TWindow*> g_closed;                 // deleted at the next update
std::vector<TWindow*>* g_discarding = nullptr;  // the windows a shutdown is deleting now
TSafePointer<TWindow*> g_exclusive;
TFrozenScreen g_frozen;  // the windows behind the exclusive fader, as last drawn
std::vector<void (*)()> g_shutdownHooks;
// The letterbox each button's press was read through (left, right), while it is held.
// A full-screen switch runs while its click's press is handled, and the release, made at
// the same pixel of the old picture, is handed over after it: read through the new
// letterbox it lands elsewhere (on the dialog's "OK", say) and fires that button.
std::optional<TLetterbox> g_pressLetterbox[2];

bool IsListed(TWindow* window) { return std::find(g_topLevel.begin(), g_topLevel.end(), window) != g_topLevel.end(); }

// Takes a listed window out of the tree and the list.
bool Unlist(TWindow* window) {
  auto found = std::find(g_topLevel.begin(), g_topLevel.end(), window);
  if (found == g_topLevel.end()) return false;
  if (auto* fader = CastByTag<TWindowFader>(window)) fader->OnLeftList(window != g_topLevel.back());
  if (g_manager) g_manager->RemoveChild(window);
  g_topLevel.erase(found);
  if (g_manager) g_manager->MarkChanged();
  // A fader that leaves the list stops being exclusive at once, so input never goes
  // to a window that is out of the tree or about to be deleted.
  if (g_exclusive.Get() == window) g_exclusive = nullptr;
  return true;
}

void DeleteClosedWindows() {
  std::vector<TWindow*> closed;
  closed.swap(g_closed);
  for (TWindow* window : closed) delete window;
}

}  // namespace

TWindowManager::~TWindowManager() = default;

void TWindowManager::Update(float dt) {
  UpdateCursor(dt);
  DeleteClosedWindows();
  if (TWindow* exclusive = g_exclusive.Get()) {
    exclusive->UpdateTree(dt);
    auto* fader = CastByTag<TWindowFader>(g_exclusive.Get());
    if (fader && fader->IsFinished()) {
      CloseWindow(fader);
      g_exclusive = nullptr;
    }
    return;
  }
  const auto& children = Children();
  for (size_t i = 0; i < children.size(); ++i) {
    children[i]->UpdateTree(dt);
    if (IsChanged()) break;
  }
  ClearChanged();
}

void TWindowManager::Draw() {
  // A window closed or deleted while another draws is skipped, not drawn after its free.
  std::vector<TSafePointer<TWindow*>> snapshot(Children().begin(), Children().end());
  // The windows behind the exclusive fader are frozen: drawn once, then put back as the
  // pixels they left.
  TWindow* exclusive = g_exclusive.Get();
  const auto at = std::find_if(snapshot.begin(), snapshot.end(),
                               [exclusive](const TSafePointer<TWindow*>& child) { return child.Get() == exclusive; });
  size_t first = 0, exclusiveAt = snapshot.size();
  std::vector<TSafePointer<TWindow*>> under;
  if (exclusive && at != snapshot.end()) {
    exclusiveAt = static_cast<size_t>(at - snapshot.begin());
    under.assign(snapshot.begin(), at);
    if (g_frozen.Restore(exclusive, under)) first = exclusiveAt;
  } else {
    g_frozen.Release();
  }
  for (size_t i = first; i < snapshot.size(); ++i) {
    if (i == exclusiveAt && first != exclusiveAt) g_frozen.Keep(exclusive, under);
    TSafePointer<TWindow*>& child = snapshot[i];
    if (child.IsSet() && child->GetParent() == this) child->DrawTree();
  }
  SetCurrentWindow(this);
  // Without a device (shut down, or never made) there is no state to keep: pushing
  // through it would dereference null.
  TRenderDevice* device = GetRenderDevice();
  if (device) device->PushState();
  SetupView();
  DrawOver();
  SetCurrentWindow(nullptr);
  if (device) device->PopRenderState();
}

void TWindowManager::DrawOver() { DrawCursor(); }

TWindowManager* GetWindowManager() { return g_manager; }

void InitWindows() {
  if (g_manager) return;  // a second manager would orphan the first and its windows
  g_manager = new TWindowManager();
  for (std::optional<TLetterbox>& pressed : g_pressLetterbox) pressed.reset();
  InitCursors();
}

void DiscardWindows() {
  if (!g_manager) return;  // never made or shut down already: nothing to free (nor to free twice)
  ShutdownCursors();
  while (!g_manager->Children().empty()) g_manager->RemoveChild(g_manager->Children().back());
  std::vector<TWindow*> windows;
  windows.swap(g_topLevel);
  // Closed windows that never saw another update are deleted too, each once: left in
  // their list they would leak at exit.
  for (TWindow* window : g_closed) {
    if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
  }
  g_closed.clear();
  g_exclusive = nullptr;
  g_frozen.Release();
  g_discarding = &windows;
  for (TWindow*& window : windows) {
    TWindow* deleting = window;
    window = nullptr;
    delete deleting;
  }
  g_discarding = nullptr;
  delete g_manager;
  g_manager = nullptr;
  std::vector<void (*)()> hooks;
  hooks.swap(g_shutdownHooks);
  for (void (*hook)() : hooks) hook();
}

bool IsDiscardingWindows() { return g_discarding != nullptr; }

void AddWindowsShutdownHook(void (*hook)()) {
  if (hook && std::find(g_shutdownHooks.begin(), g_shutdownHooks.end(), hook) == g_shutdownHooks.end()) {
    g_shutdownHooks.push_back(hook);
  }
}

void ShutdownWindows() {
  DiscardWindows();
  TSettings* settings = GetSettingsStore();
  // A proper quit leaves "success" in the profile's file, so the next load keeps the
  // values as they are instead of rolling them back to their backups.
  if (settings && GetGameProgress()) MarkSaveSuccess(*settings);
  if (GetGameProgress()) EndGameProgress();
  if (settings) settings->Save();
}

void OpenWindow(TWindow* window) {
  if (!g_manager || !window) return;  // no null window in the tree, no window without a manager
  // Opened again before its deletion: it stays.
  g_closed.erase(std::remove(g_closed.begin(), g_closed.end(), window), g_closed.end());
  if (!IsListed(window)) g_topLevel.push_back(window);
  if (auto* fader = CastByTag<TWindowFader>(window)) fader->SetLeftListBelowTop(false);
  g_manager->AddChild(window);
}

void CloseWindow(TWindow* window) {
  if (!window) return;  // nothing to close: a null would be listed for deletion and followed
  Unlist(window);
  // A window closed below the top level leaves its parent too, so no parent keeps a
  // window that is about to be deleted.
  if (TWindow* parent = window->GetParent()) parent->RemoveChild(window);
  // Queued once: closed twice before the next update, it would be deleted twice.
  if (std::find(g_closed.begin(), g_closed.end(), window) == g_closed.end()) g_closed.push_back(window);
}

void DetachWindow(TWindow* window) {
  if (window) Unlist(window);
}

void SuspendWindow(TWindow* window) {
  if (g_manager && window && IsListed(window)) g_manager->RemoveChild(window);
}

void ReplaceWindow(TWindow* newWindow, TWindow* oldWindow, bool close) {
  OpenWindow(newWindow);
  if (close) {
    CloseWindow(oldWindow);
  } else {
    DetachWindow(oldWindow);
  }
}

const std::vector<TWindow*>& TopLevelWindows() { return g_topLevel; }

bool IsHeldByWindowManager(const TWindow* window) {
  if (!window) return false;
  auto holds = [window](const std::vector<TWindow*>& list) {
    return std::find(list.begin(), list.end(), window) != list.end();
  };
  return holds(g_topLevel) || holds(g_closed) || (g_discarding && holds(*g_discarding));
}

namespace {
TWindow* TopNonFaderBelow(size_t end) {
  for (size_t i = end; i-- > 0;) {
    if (!CastByTag<TWindowFader>(g_topLevel[i])) return g_topLevel[i];
  }
  return nullptr;
}
}  // namespace

TWindow* GetTopWindow() { return TopNonFaderBelow(g_topLevel.size()); }

TWindow* GetPrevTopWindow() { return g_topLevel.size() < 2 ? nullptr : TopNonFaderBelow(g_topLevel.size() - 1); }

TWindow* GetTopFader() { return g_topLevel.empty() ? nullptr : CastByTag<TWindowFader>(g_topLevel.back()); }

TWindow* GetExclusiveWindow() { return g_exclusive.Get(); }

void SetExclusiveWindow(TWindow* window) { g_exclusive = window; }

bool DispatchInput(const TInputEvent& input, TWindow* root) {
  TInputEvent event = input;
  if (event.type >= TInputEvent::LeftDown && event.type <= TInputEvent::RightUp) {
    if (IsMouseBlocked()) {
      // The wild-click checks read in the log that a press was dropped.
      if (event.type == TInputEvent::LeftDown)
        LogInfo("Input: a press at (%d, %d) is dropped: the mouse is blocked", event.x, event.y);
      return false;
    }
    // Without a device, or with a zero letterbox scale (a minimised window), the point is
    // passed on unconverted: the division would be by zero.
    const TRenderDevice* device = GetRenderDevice();
    const bool left = event.type == TInputEvent::LeftDown || event.type == TInputEvent::LeftUp;
    std::optional<TLetterbox>& pressed = g_pressLetterbox[left ? 0 : 1];
    if (event.type == TInputEvent::LeftDown || event.type == TInputEvent::RightDown) {
      pressed = device ? std::optional<TLetterbox>(device->Letterbox()) : std::nullopt;
    }
    const TLetterbox* read = device ? &device->Letterbox() : nullptr;
    if ((event.type == TInputEvent::LeftUp || event.type == TInputEvent::RightUp) && pressed) {
      read = &*pressed;  // the picture the release was made on (see g_pressLetterbox)
    }
    if (read && read->scaleX != 0.0f && read->scaleY != 0.0f) {
      const TLetterbox& box = *read;
      event.x = TruncToInt(static_cast<float>(event.x - box.offsetX) / box.scaleX);
      event.y = TruncToInt(static_cast<float>(event.y - box.offsetY) / box.scaleY);
    }
    if (event.type == TInputEvent::LeftUp || event.type == TInputEvent::RightUp) pressed.reset();
    if (event.type == TInputEvent::MouseMove) {
      StoreCursorPosition(event.x, event.y);
      SetCursorPos(event.x, event.y);
    }
  }
  if (TWindow* exclusive = g_exclusive.Get()) {
    // A press or a key may act on the screen behind the dialog (a confirmation's answer).
    if (event.type != TInputEvent::MouseMove) g_frozen.Forget();
    return exclusive->RouteEvent(event);
  }
  return root ? root->RouteEvent(event) : false;
}

void SetSwitchingFlag(bool switching) { SetSwitching(switching); }
bool GetSwitchingFlag() { return IsSwitching(); }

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
    if (g_manager) g_manager->UpdateRect();
  };
  layer.updateTree = [](TWindow* window, float dt) { window->UpdateTree(dt); };
  layer.drawTree = [](TWindow* window) { window->DrawTree(); };
  // Only a transform of the whole screen (the root's) asks textures to filter linearly.
  layer.managerHasTransform = [] { return g_manager && g_manager->HasTransform(); };
  layer.currentWindowRect = [](TRect* rect) {
    TWindow* current = GetCurrentWindow();
    if (!current) return false;
    *rect = current->GetAbsRect();
    return true;
  };
  InstallWindowLayer(layer);
}
