// The window's camera, its point conversions, its view set-up and its drawing walk.

#include "engine/math/float_math.h"
#include "engine/math/logical_screen.h"
#include "engine/math/matrix4.h"
#include "engine/math/quad.h"
#include "engine/math/vec.h"
#include "engine/render/render_device.h"
#include "ui/window.h"

namespace {

constexpr float kScreenCentreX = kScreenWidth / 2.0f;
constexpr float kScreenCentreY = kScreenHeight / 2.0f;

}  // namespace

TWindow::TCamera TWindow::ReadCamera() const {
  TCamera camera;
  camera.any = cameraPos_.IsSet() || cameraScale_.IsSet() || cameraAngle_.IsSet();
  camera.hasPos = cameraPos_.IsSet();
  if (cameraPos_.IsSet()) camera.pos = cameraPos_->GetValue();
  if (cameraScale_.IsSet()) camera.scale = cameraScale_->GetValue();
  if (cameraAngle_.IsSet()) camera.angle = cameraAngle_->GetValue();
  return camera;
}

bool TWindow::HasTransform() const {
  return (cameraScale_.IsSet() && cameraScale_->GetValue() != 1.0f) ||
         (cameraAngle_.IsSet() && cameraAngle_->GetValue() != 0.0f);
}

// Without camera.pos the scale and angle turn about the window's top-left corner, as
// the view set-up draws them.
TVec2 TWindow::CameraToScreen(const TVec2& point) const {
  const TCamera camera = ReadCamera();
  if (!camera.any) return point;
  TVec2 v = (camera.hasPos ? point - camera.pos : point) * camera.scale;
  RotateVec2(v, camera.angle);
  return camera.hasPos ? v.Add(kScreenCentreX, kScreenCentreY) : v;
}

TVec2 TWindow::CameraFromScreen(const TVec2& point) const {
  const TCamera camera = ReadCamera();
  if (!camera.any) return point;
  TVec2 v = camera.hasPos ? point.Sub(kScreenCentreX, kScreenCentreY) : point;
  RotateVec2(v, -camera.angle);
  // A zero scale shows everything at one point; its inverse is taken as that point
  // (dividing by the scale would divide by zero).
  v = camera.scale != 0.0f ? v / camera.scale : TVec2();
  return camera.hasPos ? v + camera.pos : v;
}

TPoint TWindow::ToScreen(const TPoint& point) const {
  const TVec2 v = CameraToScreen(TVec2(static_cast<float>(point.x), static_cast<float>(point.y)));
  return TPoint(TruncToInt(v.x), TruncToInt(v.y));
}

TPoint TWindow::FromScreen(const TPoint& point) const {
  const TVec2 v = CameraFromScreen(TVec2(static_cast<float>(point.x), static_cast<float>(point.y)));
  return TPoint(TruncToInt(v.x), TruncToInt(v.y));
}

TPoint TWindow::AbsoluteToLocal(const TPoint& point) const {
  return FromScreen(TPoint(point.x - absRect_.left, point.y - absRect_.top));
}

TPoint TWindow::LocalToAbsolute(const TPoint& point) const {
  const TPoint p = ToScreen(point);
  return TPoint(p.x + absRect_.left, p.y + absRect_.top);
}

TPoint TWindow::ParentToLocal(const TPoint& point) const {
  return FromScreen(TPoint(point.x - rect_.left, point.y - rect_.top));
}

TPoint TWindow::LocalToParent(const TPoint& point) const {
  const TPoint p = ToScreen(point);
  return TPoint(p.x + rect_.left, p.y + rect_.top);
}

void TWindow::SetupView() {
  TRenderDevice* device = GetRenderDevice();
  if (!device) return;  // no device to set up (shut down, or none made): not used through null
  const bool toTarget = device->IsRenderingToTarget();

  TMatrix4 projection;
  if (toTarget) {
    projection = device->GetMatrix(0);
  } else {
    // Logical (x, y) lands on device pixel (x·sx + ox, y·sy + oy) of the back buffer.
    const TLetterbox& box = device->Letterbox();
    const TVec2 size = device->GetScreenSize();
    projection.m[0] = 2.0f * box.scaleX / size.x;
    projection.m[5] = -2.0f * box.scaleY / size.y;
    projection.m[10] = -1.0f;
    projection.m[12] = 2.0f * static_cast<float>(box.offsetX) / size.x - 1.0f;
    projection.m[13] = 1.0f - 2.0f * static_cast<float>(box.offsetY) / size.y;
  }

  TMatrix4 world;
  world.Translate(static_cast<float>(absRect_.left) - 0.5f, static_cast<float>(absRect_.top) - 0.5f);

  const TCamera camera = ReadCamera();
  TMatrix4 view;
  if (camera.hasPos) view.Translate(-camera.pos.x, -camera.pos.y);
  view.Scale(camera.scale);
  view.Rotate(camera.angle);
  if (camera.hasPos) view.Translate(kScreenCentreX, kScreenCentreY);
  device->SetTransforms(world, projection, view);

  TQuad clip(static_cast<float>(absRect_.left), static_cast<float>(absRect_.top), static_cast<float>(absRect_.right),
             static_cast<float>(absRect_.bottom));
  if (!toTarget) clip.ClampToRect(0.01f, 0.01f, static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight));
  // With the half-pixel alignment pixel centres lie on whole numbers: the clip edges go
  // on the pixel edges between them, so no centre sits on a clip plane.
  clip = clip.OffsetBack(0.5f, 0.5f);
  if (camera.any) {
    clip.P0 = CameraFromScreen(clip.P0);
    clip.P1 = CameraFromScreen(clip.P1);
    clip.P2 = CameraFromScreen(clip.P2);
    clip.P3 = CameraFromScreen(clip.P3);
  }
  device->SetClipRect(clip);
}

void TWindow::DrawTree() {
  SetupView();
  SetCurrentWindow(this);
  Draw();
  // A child's drawing may close or delete windows: the walk goes over a snapshot of safe
  // pointers and skips a child that has gone or left, rather than draw freed memory.
  std::vector<TSafePointer<TWindow*>> snapshot(children_.begin(), children_.end());
  for (TSafePointer<TWindow*>& child : snapshot) {
    if (child.IsSet() && child->parent_ == this) child->DrawTree();
  }
  SetCurrentWindow(this);
  SetupView();
  DrawOver();
}
