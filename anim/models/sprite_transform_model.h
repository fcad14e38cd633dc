#pragma once
// Base of every animator model that has a position: five child handles through which
// animations move, turn, scale and fade it.

#include <string>

#include "anim/core/anim_model.h"

class CSpriteTransformModel : public CAnimModel {
 public:
  KV_CLASS_TAG(CSpriteTransformModel, CAnimModel)

  // "pos" (0, 0), "center" (0, 0), "scale" 1, "trans" 1 and "angle" 0, registered as
  // children so that "<model>.pos.x" and the like reach them.
  CSpriteTransformModel(CAnimator* owner, const std::string& name);

  void LoadBinary(SBinary& data) override {}
  virtual int32_t GetWidth() const { return 0; }
  virtual int32_t GetHeight() const { return 0; }

  CVectorHandle pos{"pos"};             // centre point in the animator's space
  CVectorHandle center{"center"};       // pivot inside the texture rectangle, texels
  CFloatVectorHandle scale{"scale"};
  CFloatHandle trans{"trans"};          // opacity, 0 to 1
  CFloatHandle angle{"angle"};          // radians
};
