#pragma once
// A leaf that rocks one degree each way with its "arg" handle (the phase a cell tree
// gives it through its LEAF element). Keyword "leaf".

#include <string>

#include "anim/models/sprite_anim_model.h"

class CSpriteLeaf : public CSpriteAnimModel {
 public:
  CSpriteLeaf(CAnimator* owner, const std::string& name);

  // The sprite model's update, then "angle" := sin(arg) degrees.
  void Update(float dt) override;

  CFloatHandle arg{"arg"};
  float previousArg = 0;
};
