#pragma once
// The camera of an animation file (MODEL type="camera"): a plain handle node holding a
// view position, scale and angle. The animator neither updates nor draws it; the window
// that owns the animator reads "camera.pos", "camera.scale" and "camera.angle" and
// transforms its drawing with them (see camera_transform.h).

#include "anim/core/handle.h"

class CCamera : public CHandle {
 public:
  KV_CLASS_TAG(CCamera, CHandle)

  // Children: "size" (512, 384), "shift" (0, 0), "pos" (512, 384), "scale" 1, "angle" 0.
  explicit CCamera(const std::string& name);

  // "size_x"/"size_y", "x"/"y" and "shift_x"/"shift_y" each count only as a pair and are
  // truncated to whole numbers; "scale" and "angle" are taken as they are. What is
  // absent takes the value above.
  void Load(TXmlNode& node) override;

  CVectorHandle size{"size"};
  CVectorHandle shift{"shift"};
  CVectorHandle pos{"pos"};
  CFloatHandle scale{"scale"};
  CFloatHandle angle{"angle"};
  // Created with the camera but reachable by no path, and read by nothing.
  CFloatHandle use{"use"};
};
