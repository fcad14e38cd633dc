#include "ui/window.h"

#include <algorithm>

#include "engine/app/input_event.h"
#include "engine/render/render_device.h"

namespace {

TWindow* g_currentWindow = nullptr;

bool WindowRenderingToTarget() {
  const TRenderDevice* device = GetRenderDevice();
  return device && device->IsRenderingToTarget();
}

}  // namespace

TWindow::TWindow() { UpdateRect(); }

TWindow::~TWindow() {
  watchers_.ClearAll();
  std::vector<TWindow*> children;
  children.swap(children_);
  for (TWindow* child : children) {
    child->parent_ = nullptr;
    delete child;
  }
  if (g_currentWindow == this) g_currentWindow = nullptr;
}

void TWindow::Draw() { animator_.Draw(); }

void TWindow::Update(float dt) { animator_.Update(dt); }

void TWindow::AddChild(TWindow* window) {
  // No null child (every walk would follow it), and a window is never its own child.
  if (!window || window == this) return;
  if (std::find(children_.begin(), children_.end(), window) != children_.end()) return;
  if (window->parent_) window->parent_->RemoveChild(window);
  children_.push_back(window);
  window->parent_ = this;
  window->UpdateRect();
}

void TWindow::RemoveChild(TWindow* window) {
  if (!window) return;  // nothing to recompute, and no null to follow
  auto found = std::find(children_.begin(), children_.end(), window);
  if (found != children_.end()) {
    window->parent_ = nullptr;
    children_.erase(found);
    changed_ = true;
  }
  window->UpdateRect();
}

void TWindow::LoadAnimator(const std::string& file, TTexturePool* pool) {
  animator_.Clear();
  animator_.SetTexturePool(pool);
  animator_.Load(file, false);
  // A handle of another kind under a camera name is left out: read as a camera handle
  // it would be read as the wrong type.
  SetCameraHandles(AsVectorHandle(animator_.GetHandle("camera.pos")),
                   AsFloatHandle(animator_.GetHandle("camera.scale")),
                   AsFloatHandle(animator_.GetHandle("camera.angle")));
}

// Held as safe pointers: a camera handed in here may belong to an animator that goes
// first, and the window must not read its freed handles.
void TWindow::SetCameraHandles(CVectorHandle* position, CFloatHandle* scale, CFloatHandle* angle) {
  cameraPos_ = position;
  cameraScale_ = scale;
  cameraAngle_ = angle;
}

void TWindow::BringToFront() {
  TWindow* parent = parent_;
  if (!parent || parent->children_.back() == this) return;
  auto& list = parent->children_;
  list.erase(std::find(list.begin(), list.end(), this));
  list.push_back(this);
  parent->changed_ = true;
}

void TWindow::MoveBefore(TWindow* other) {
  TWindow* parent = parent_;
  // Without a sibling to stand by, the insert below would run past the end of the list.
  if (!parent || !other || other == this || other->parent_ != parent) return;
  auto& list = parent->children_;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(std::find(list.begin(), list.end(), other) + 1, this);
  parent->changed_ = true;
}

void TWindow::ResetChildCursor() { cursor_ = children_.empty() ? nullptr : children_.front(); }

TWindow* TWindow::NextChild() {
  // A cursor child that has left the list ends the walk: its place is gone, and going on
  // from a stale position would skip or repeat children.
  auto found = std::find(children_.begin(), children_.end(), cursor_);
  if (cursor_ == nullptr || found == children_.end()) {
    cursor_ = nullptr;
    return nullptr;
  }
  TWindow* child = *found;
  ++found;
  cursor_ = found == children_.end() ? nullptr : *found;
  return child;
}

TWindow* TWindow::FindChild(const std::string& name) const {
  for (TWindow* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

void TWindow::SetRect(const TRect& rect) {
  rect_ = rect;
  UpdateRect();
}

void TWindow::UpdateRect() {
  const int32_t x = parent_ ? parent_->absRect_.left : 0;
  const int32_t y = parent_ ? parent_->absRect_.top : 0;
  absRect_ = TRect(rect_.left + x, rect_.top + y, rect_.right + x, rect_.bottom + y);
  for (TWindow* child : children_) child->UpdateRect();
}

void TWindow::SetPos(int32_t x, int32_t y) {
  rect_ = TRect(x, y, x + (rect_.right - rect_.left), y + (rect_.bottom - rect_.top));
  UpdateRect();
}

void TWindow::SetSize(int32_t w, int32_t h) {
  rect_.right = rect_.left + w;
  rect_.bottom = rect_.top + h;
  UpdateRect();
}

void TWindow::UpdateTree(float dt) {
  Update(dt);
  // By index over the live list: a child added meanwhile is appended and updated in
  // this pass; any removal or reorder sets the change flag and ends it.
  for (size_t i = 0; i < children_.size(); ++i) {
    children_[i]->UpdateTree(dt);
    if (changed_) break;
  }
  if (!WindowRenderingToTarget()) changed_ = false;
}

bool TWindow::RouteEvent(const TInputEvent& event) {
  if (event.type == TInputEvent::Character || event.type == TInputEvent::Key) {
    // Handlers may open, close or delete windows: walk a snapshot and skip children
    // that have gone or left this window.
    std::vector<TSafePointer<TWindow*>> snapshot(children_.rbegin(), children_.rend());
    for (TSafePointer<TWindow*>& child : snapshot) {
      if (child.IsNull() || child->parent_ != this) continue;
      if (child->RouteEvent(event)) return true;
    }
    return event.type == TInputEvent::Character ? OnChar(event.code) : OnKey(event.code);
  }
  if (event.type < TInputEvent::LeftDown || event.type > TInputEvent::RightUp) return false;
  return RouteMouse(event);
}

bool TWindow::RouteMouse(const TInputEvent& event) {
  const TPoint screen(event.x, event.y);
  std::vector<TSafePointer<TWindow*>> snapshot(children_.rbegin(), children_.rend());
  for (TSafePointer<TWindow*>& child : snapshot) {
    if (child.IsNull() || child->parent_ != this || !child->absRect_.Contains(screen)) continue;
    if (child->RouteEvent(event)) return true;
  }
  const TPoint local = AbsoluteToLocal(screen);
  switch (event.type) {
    case TInputEvent::LeftDown: return OnMouseDown(local);
    case TInputEvent::LeftUp: return OnMouseUp(local);
    case TInputEvent::MouseMove: return OnMouseMove(local);
    case TInputEvent::RightDown: return OnRightDown(local);
    default: return true;  // a right-button release reaches no handler
  }
}

void SetCurrentWindow(TWindow* window) { g_currentWindow = window; }
TWindow* GetCurrentWindow() { return g_currentWindow; }
