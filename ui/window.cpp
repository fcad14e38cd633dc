#include "ui/window.h"

#include <algorithm>

namespace {
TWindow* g_currentWindow = nullptr;
}

TWindow::~TWindow() {
  for (TWindow* child : children_) {
    child->parent_ = nullptr;
    delete child;
  }
  if (g_currentWindow == this) g_currentWindow = nullptr;
}

void TWindow::AddChild(TWindow* child) {
  if (!child || child->parent_ == this) return;
  if (child->parent_) child->parent_->RemoveChild(child);
  child->parent_ = this;
  children_.push_back(child);
}

void TWindow::RemoveChild(TWindow* child) {
  auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) return;
  children_.erase(found);
  child->parent_ = nullptr;
}

void TWindow::UpdateRect(TWindow* window) {
  const TWindow* parent = window->parent_;
  const int32_t originX = parent ? parent->absoluteRect.left : 0;
  const int32_t originY = parent ? parent->absoluteRect.top : 0;
  window->absoluteRect = window->rect;
  window->absoluteRect.left += originX;
  window->absoluteRect.right += originX;
  window->absoluteRect.top += originY;
  window->absoluteRect.bottom += originY;
  for (TWindow* child : window->children_) UpdateRect(child);
}

void TWindow::UpdateTree(TWindow* window, float dtSeconds) {
  window->Update(dtSeconds);
  const std::vector<TWindow*> snapshot = window->children_;
  for (TWindow* child : snapshot) {
    if (window->children_ != snapshot) break;
    UpdateTree(child, dtSeconds);
  }
}

void TWindow::DrawTree(TWindow* window) {
  TWindow* previous = g_currentWindow;
  SetCurrentWindow(window);
  window->Draw();
  const std::vector<TWindow*> snapshot = window->children_;
  for (TWindow* child : snapshot) DrawTree(child);
  SetCurrentWindow(window);
  window->DrawOver();
  SetCurrentWindow(previous);
}

void TWindow::BringToFront(TWindow* window) {
  TWindow* parent = window->parent_;
  if (!parent || parent->children_.back() == window) return;
  parent->RemoveChild(window);
  parent->AddChild(window);
}

void SetCurrentWindow(TWindow* window) { g_currentWindow = window; }
TWindow* GetCurrentWindow() { return g_currentWindow; }
