#pragma once
// Least window tree: a window with a local rectangle, an absolute one, children in
// drawing order, and the per-frame Update and Draw that derived windows override.

#include <vector>

#include "engine/math/rect.h"

struct TInputEvent;

class TWindow {
 public:
  TWindow() = default;
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  virtual void Update(float dtSeconds) {}
  virtual void Draw() {}
  virtual void DrawOver() {}
  // True when the window used the record.
  virtual bool HandleInput(TInputEvent* event) { return false; }

  void AddChild(TWindow* child);
  // Detaches without deleting.
  void RemoveChild(TWindow* child);
  const std::vector<TWindow*>& Children() const { return children_; }
  TWindow* Parent() const { return parent_; }

  TRect rect;          // relative to the parent
  TRect absoluteRect;  // on the logical screen

  // Absolute rectangle from the parent's origin, recursively for the children.
  static void UpdateRect(TWindow* window);
  // Update, then the children in list order; stops when the child list changes.
  static void UpdateTree(TWindow* window, float dtSeconds);
  // Draw, the children in list order, then DrawOver.
  static void DrawTree(TWindow* window);
  // Moves the window to the end of its parent's list (drawn last).
  static void BringToFront(TWindow* window);

 private:
  TWindow* parent_ = nullptr;
  std::vector<TWindow*> children_;  // owned
};

void SetCurrentWindow(TWindow* window);
TWindow* GetCurrentWindow();
