/*
 * Sets up the shared transform handles; scale and opacity start at 1, full size and opaque.
 */
#include "anim/models/sprite_transform_model.h"

CSpriteTransformModel::CSpriteTransformModel(CAnimator* owner, const std::string& name) : CAnimModel(owner, name) {
  AddChild(&pos);
  AddChild(&center);
  AddChild(&scale);
  AddChild(&trans);
  AddChild(&angle);
  scale.SetValue(1.0f);
  trans.SetValue(1.0f);
}
