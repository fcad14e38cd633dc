#pragma once
// The window tree. Every screen, panel, pop-up, fader and switch is a TWindow: a
// rectangle in the 1024×768 logical screen, an ordered list of owned children (the last
// is drawn on top and offered the mouse first), its own animator, and an optional
// camera (three handles of that animator) that pans, zooms and turns everything the
// window and its children draw.

#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "anim/core/handle.h"
#include "engine/math/logical_screen.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/safe/safe_pointer.h"
#include "engine/util/class_tag.h"

struct TInputEvent;
class TTexturePool;

// The virtual-key code of Escape.
constexpr int32_t kKeyEscape = 27;

class TWindow {
 public:
  // Deletes the children in list order. It does not unlink the window from its parent:
  // whoever deletes a window has taken it out of its tree first.
  virtual ~TWindow();
  KV_CLASS_TAG_ROOT(TWindow)

  // Full logical screen, no parent, no children, no camera.
  TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  // Drawing and updating default to the window's animator.
  virtual void Draw();
  // Called after the children have been drawn.
  virtual void DrawOver() {}
  virtual void Update(float dt);
  // Appends the window on top (taking it from another parent first); adding a child
  // twice changes nothing.
  virtual void AddChild(TWindow* window);
  // Unlinks a child without deleting it and marks this window changed.
  virtual void RemoveChild(TWindow* window);
  // Mouse handlers get the point in the window's local camera coordinates; true means
  // the event was consumed.
  virtual bool OnRightDown(const TPoint& point) { return true; }
  virtual bool OnMouseDown(const TPoint& point) { return true; }
  virtual bool OnMouseUp(const TPoint& point) { return true; }
  virtual bool OnMouseMove(const TPoint& point) { return true; }
  // Key codes are virtual-key codes (kKeyEscape below).
  virtual bool OnKey(int32_t code) { return false; }
  virtual bool OnChar(int32_t code) { return false; }
  // Inside the absolute rectangle. Event routing does not call it.
  virtual bool HitTest(const TPoint& point) const { return absRect_.Contains(point); }

  std::string GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  // Clears the animator, loads the file through the pool and picks up the camera
  // handles "camera.pos", "camera.scale" and "camera.angle" (null where absent).
  void LoadAnimator(const std::string& file, TTexturePool* pool);
  void SetCameraHandles(CVectorHandle* position, CFloatHandle* scale, CFloatHandle* angle);
  CAnimator& GetAnimator() { return animator_; }

  void BringToFront();
  // Reorders the parent's children so that this window comes right after `other`.
  void MoveBefore(TWindow* other);
  bool HasChildren() const { return !children_.empty(); }
  const std::vector<TWindow*>& Children() const { return children_; }
  TWindow* GetParent() const { return parent_; }
  // Puts the child cursor on the first child.
  void ResetChildCursor();
  // The child under the cursor, the cursor already moved on (so the caller may remove
  // it); null at the end.
  TWindow* NextChild();
  // The first direct child of that name, or null.
  TWindow* FindChild(const std::string& name) const;

  const TRect& GetRect() const { return rect_; }
  const TRect& GetAbsRect() const { return absRect_; }
  void SetRect(const TRect& rect);
  // Recomputes the absolute rectangle of this window and its subtree.
  void UpdateRect();
  void SetPos(int32_t x, int32_t y);
  void SetSize(int32_t w, int32_t h);

  void MarkChanged() { changed_ = true; }
  void ClearChanged() { changed_ = false; }
  bool IsChanged() const { return changed_; }

  // Camera scale not 1 or camera angle not 0.
  bool HasTransform() const;
  // The camera transform and its inverse on integer points (unchanged without camera).
  TPoint ToScreen(const TPoint& point) const;
  TPoint FromScreen(const TPoint& point) const;
  TPoint AbsoluteToLocal(const TPoint& point) const;
  TPoint LocalToAbsolute(const TPoint& point) const;
  TPoint ParentToLocal(const TPoint& point) const;
  TPoint LocalToParent(const TPoint& point) const;

  // Projection, world and camera view of this window, and its clip quadrilateral.
  void SetupView();
  void DrawTree();
  // Stops walking the children once a child's update changed this window's list.
  void UpdateTree(float dt);
  // The event's mouse point is on the logical screen; true when a window consumed it.
  bool RouteEvent(const TInputEvent& event);

  TSafePointerInterface<TWindow*>& SafePointers() { return watchers_; }

 private:
  struct TCamera {
    bool any = false;     // at least one handle
    bool hasPos = false;  // camera.pos present: the view turns about the screen centre
    TVec2 pos;
    float scale = 1.0f;
    float angle = 0.0f;
  };
  TCamera ReadCamera() const;
  TVec2 CameraToScreen(const TVec2& point) const;
  TVec2 CameraFromScreen(const TVec2& point) const;
  bool RouteMouse(const TInputEvent& event);

  TSafePointerInterface<TWindow*> watchers_;  // first member: cleared last
  TRect rect_ = kScreenRect;
  TRect absRect_ = kScreenRect;
  TWindow* parent_ = nullptr;
  TWindow* cursor_ = nullptr;  // the next child NextChild answers (compared, never followed)
  bool changed_ = false;
  std::vector<TWindow*> children_;  // owned
  std::string name_;
  CAnimator animator_;
  TSafePointer<CVectorHandle*> cameraPos_;
  TSafePointer<CFloatHandle*> cameraScale_;
  TSafePointer<CFloatHandle*> cameraAngle_;
};

// The window being drawn (null outside drawing); the render state push clips to it.
void SetCurrentWindow(TWindow* window);
TWindow* GetCurrentWindow();
