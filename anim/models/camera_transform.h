#pragma once
// The camera transform of a window: pan, zoom and turn of everything the window draws,
// taken from the three handles "camera.pos", "camera.scale" and "camera.angle" of its
// animator (a CCamera model, or any vector and float handles of those paths).
//
// With p = pos, s = scale and a = angle (radians), a point of the scene goes to the
// screen by: translate by -p, scale by s, rotate by a (x' = x cos a - y sin a,
// y' = x sin a + y cos a), translate by (512, 384). A missing scale counts as 1 and a
// missing angle as 0; without a position both translations are left out, so scale and
// angle turn about the window's top-left corner.

#include "engine/math/matrix4.h"
#include "engine/math/vec.h"

class CAnimator;
class CFloatHandle;
class CVectorHandle;

// Handles of the animator's models: valid while the animator keeps those models. Any
// of them may be null.
struct TCameraHandles {
  CVectorHandle* pos = nullptr;
  CFloatHandle* scale = nullptr;
  CFloatHandle* angle = nullptr;

  // The animator's "camera.pos", "camera.scale" and "camera.angle" (null where absent
  // or not of the handle kind).
  static TCameraHandles Find(const CAnimator& animator);

  bool Any() const { return pos != nullptr || scale != nullptr || angle != nullptr; }
  // The scale is there and not 1, or the angle is there and not 0: pictures drawn through
  // the camera then want linear filtering.
  bool HasTransform() const;
};

// The view matrix (row vectors, as TRenderDevice::SetTransforms takes it); the identity
// without handles.
TMatrix4 CameraViewMatrix(const TCameraHandles& camera);

// A scene point to the screen, and back. Both keep the point as it is without handles,
// and do not round: callers that want whole pixels truncate. A scale of 0 has no
// inverse; CameraFromScreen then answers the camera position for every point.
TVec2 CameraToScreen(const TCameraHandles& camera, const TVec2& point);
TVec2 CameraFromScreen(const TCameraHandles& camera, const TVec2& point);
