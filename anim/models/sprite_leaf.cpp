/*
 * Swings a sprite by the sine of its phase handle, overwriting the angle after each base class
 * update.
 */
#include "anim/models/sprite_leaf.h"

#include <cmath>

#include "engine/math/float_math.h"

CSpriteLeaf::CSpriteLeaf(CAnimator* owner, const std::string& name) : CSpriteAnimModel(owner, name) {
  AddChild(&arg);
}

void CSpriteLeaf::Update(float dt) {
  CSpriteAnimModel::Update(dt);
  previousArg = arg.GetValue();
  angle.SetValue(std::sin(previousArg) * kRadiansPerDegree);
}
