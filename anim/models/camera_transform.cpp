/*
 * Maps points between scene and screen through the camera handles an animator may hold. Find looks
 * the handles up once; the functions read their values at each call, so a moving camera needs no
 * new lookup. CameraFromScreen builds the inverse by hand and must change together with
 * CameraViewMatrix.
 */
#include "anim/models/camera_transform.h"

#include "anim/core/animator.h"
#include "anim/core/handle.h"

namespace {

constexpr float kScreenCentreX = 512.0f;
constexpr float kScreenCentreY = 384.0f;

float ScaleOf(const TCameraHandles& camera) { return camera.scale ? camera.scale->GetValue() : 1.0f; }
float AngleOf(const TCameraHandles& camera) { return camera.angle ? camera.angle->GetValue() : 0.0f; }

TVec2 Apply(const TMatrix4& matrix, const TVec2& point) {
  const TVec4 v = TMatrix4::Transform(matrix, TVec4(point));
  return TVec2(v.x, v.y);
}

}  // namespace

TCameraHandles TCameraHandles::Find(const CAnimator& animator) {
  TCameraHandles camera;
  camera.pos = AsVectorHandle(animator.GetHandle("camera.pos"));
  camera.scale = AsFloatHandle(animator.GetHandle("camera.scale"));
  camera.angle = AsFloatHandle(animator.GetHandle("camera.angle"));
  return camera;
}

bool TCameraHandles::HasTransform() const {
  return (scale != nullptr && scale->GetValue() != 1.0f) || (angle != nullptr && angle->GetValue() != 0.0f);
}

TMatrix4 CameraViewMatrix(const TCameraHandles& camera) {
  TMatrix4 view;
  if (!camera.Any()) return view;
  const TVec2 p = camera.pos ? camera.pos->GetValue() : TVec2();
  // Steps apply in the order written. With p (100, 100), scale 2 and angle 0, the point (110, 100)
  // becomes (10, 0), then (20, 0), then (532, 384).
  if (camera.pos) view.Translate(-p.x, -p.y);
  view.Scale(ScaleOf(camera));
  view.Rotate(AngleOf(camera));
  if (camera.pos) view.Translate(kScreenCentreX, kScreenCentreY);
  return view;
}

TVec2 CameraToScreen(const TCameraHandles& camera, const TVec2& point) {
  if (!camera.Any()) return point;
  return Apply(CameraViewMatrix(camera), point);
}

TVec2 CameraFromScreen(const TCameraHandles& camera, const TVec2& point) {
  if (!camera.Any()) return point;
  const TVec2 p = camera.pos ? camera.pos->GetValue() : TVec2();
  const float s = ScaleOf(camera);
  // Returns before the division by s below.
  if (s == 0.0f) return p;
  TMatrix4 inverse;
  // Undoes the view's steps in reverse order: (532, 384) becomes (20, 0), then (10, 0), then (110,
  // 100).
  if (camera.pos) inverse.Translate(-kScreenCentreX, -kScreenCentreY);
  inverse.Rotate(-AngleOf(camera));
  inverse.Scale(1.0f / s);
  if (camera.pos) inverse.Translate(p.x, p.y);
  return Apply(inverse, point);
}
