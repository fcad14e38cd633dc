#include "anim/models/sprite_leaf.h"

#include <cmath>

CSpriteLeaf::CSpriteLeaf(CAnimator* owner, const std::string& name) : CSpriteAnimModel(owner, name) {
  AddChild(&arg);
}

void CSpriteLeaf::Update(float dt) {
  CSpriteAnimModel::Update(dt);
  previousArg = arg.GetValue();
  constexpr float kDegree = 3.14159265358979323846f / 180.0f;
  angle.SetValue(std::sin(previousArg) * kDegree);
}
