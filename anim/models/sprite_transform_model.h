#pragma once
// Positioned models: only the class tag the animator sorts by, so far. The handles
// ("pos", "center", "scale", "trans", "angle") come with the sprite models.

#include <string>

#include "anim/core/anim_model.h"

class CSpriteTransformModel : public CAnimModel {
 public:
  KV_CLASS_TAG(CSpriteTransformModel, CAnimModel)
  CSpriteTransformModel(CAnimator* owner, std::string name) : CAnimModel(owner, name) {}
};
