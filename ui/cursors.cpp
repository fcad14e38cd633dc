#include "ui/cursors.h"

#include <algorithm>
#include <map>
#include <memory>

#include "anim/core/animator.h"
#include "anim/core/engine_access.h"
#include "platform/window/system_cursor.h"
#include "ui/model_bridge.h"

namespace {

struct TCursorState {
  std::map<std::string, std::unique_ptr<CAnimator>> cursors;
  std::string currentName;
  CAnimator* current = nullptr;
  bool custom = false;
  std::unique_ptr<bool> systemVisible;  // exists between InitCursors and ShutdownCursors
  bool mouseBlocked = false;
  int x = 0;
  int y = 0;
};

TCursorState g_state;

void ShowSystemArrow(bool show) {
  if (!g_state.systemVisible || *g_state.systemVisible == show) return;
  ShowSystemCursor(show);
  *g_state.systemVisible = show;
}

}  // namespace

void InitCursors() { g_state.systemVisible = std::make_unique<bool>(true); }

void ShutdownCursors() {
  // The animators go with the map: the current one must not be drawn, moved or reported
  // afterwards, nor after a later InitCursors, so no cursor is current again.
  g_state.current = nullptr;
  g_state.cursors.clear();
  g_state.systemVisible.reset();
  g_state.currentName.clear();
  g_state.custom = false;
}

void LoadCursor(const std::string& file, const std::string& name) {
  auto animator = std::make_unique<CAnimator>();
  animator->SetTexturePool(GlobalTexturePool());
  animator->Load(file, false);
  animator->SetAnimation("default");
  auto& slot = g_state.cursors[name];
  // Replacing the current cursor's animator would free it while in use: the new one
  // becomes current in its place. A new name makes nothing current.
  if (g_state.current && slot.get() == g_state.current) g_state.current = animator.get();
  slot = std::move(animator);
}

void SetCursor(const std::string& name) {
  if (!g_state.systemVisible) return;
  if (name == "none") {
    g_state.custom = false;
    ShowSystemArrow(false);
    return;
  }
  auto found = g_state.cursors.find(name);
  if (found != g_state.cursors.end()) {
    g_state.custom = true;
    if (name != "default") ShowSystemArrow(false);
    if (g_state.current && g_state.current->GetCurrentAnimationName() != "default") {
      g_state.current->RunAnimation("default");
    }
    g_state.currentName = name;
    g_state.current = found->second.get();
    if (g_state.current->GetCurrentAnimationName() != "default") g_state.current->SetAnimation("default");
    g_state.current->Update(0.0f);
    SetCursorPos(g_state.x, g_state.y);
  }
  if (name == "default") {
    g_state.custom = false;
    ShowSystemArrow(true);
  }
}

std::string GetCursor() {
  if (g_state.custom) return g_state.currentName;
  return g_state.systemVisible && *g_state.systemVisible ? "default" : "none";
}

void SetCursorPos(int x, int y) {
  CAnimator* cursor = g_state.current;
  if (!cursor) return;  // no cursor current (none loaded, or shut down): nothing to move through null
  x = std::min(x, 1020);
  y = std::min(y, 764);
  CVectorHandle* position = AsVectorHandle(cursor->GetHandle("pos.h"));
  if (!position) position = AsVectorHandle(cursor->GetHandle("cursor.pos"));
  const TVec2 size = SpriteModelSize(cursor->GetModel("cursor"));
  // A malformed cursor file lacks the handle (or the "cursor" model, size 0): the cursor
  // stays where it is rather than writing through a null handle.
  if (position) {
    position->SetValue(TVec2(static_cast<float>(x) + static_cast<float>(static_cast<int>(size.x) / 2),
                             static_cast<float>(y) + static_cast<float>(static_cast<int>(size.y) / 2)));
  }
  cursor->Update(0.0f);
}

void BlockMouse() {
  g_state.mouseBlocked = true;
  ShowSystemArrow(false);
}

void UnblockMouse() {
  g_state.mouseBlocked = false;
  if (g_state.currentName == "default") ShowSystemArrow(true);
}

bool IsMouseBlocked() { return g_state.mouseBlocked; }

CAnimator* GetCursorAnimator() { return g_state.current; }

void StoreCursorPosition(int x, int y) {
  g_state.x = x;
  g_state.y = y;
}

void GetCursorPosition(int* x, int* y) {
  *x = g_state.x;
  *y = g_state.y;
}

void UpdateCursor(float dt) {
  if (g_state.custom && !g_state.mouseBlocked && g_state.current) g_state.current->Update(dt);
}

void DrawCursor() {
  if (g_state.custom && !g_state.mouseBlocked && g_state.current) g_state.current->Draw();
}
