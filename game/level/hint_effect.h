#pragma once
// A marker over a table ingredient: the lit right half of its picture playing "start"
// over the ingredient; done when the animation and its particles are over.

#include <string>

#include "anim/core/animator.h"
#include "game/world/effects/base_effect.h"

class CGame;
class CIngridient;

class CHintEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CHintEffect, CBaseEffect)

  CHintEffect(CGame* owner, const std::string& file, CIngridient* object);

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override;
  void Start() override { animator_.SetAnimation("start"); }

  CAnimator& GetAnimator() { return animator_; }

 private:
  CAnimator animator_;
};
