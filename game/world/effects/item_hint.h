#pragma once
// A text bubble a build task shows over an item; the task raises its finished flag once
// the bubble has served (the quest's finish-all ends it too).

#include <string>

#include "anim/core/animator.h"
#include "game/world/effects/base_effect.h"

class TTexturePool;

class CItemHint : public CBaseEffect {
 public:
  KV_CLASS_TAG(CItemHint, CBaseEffect)

  CItemHint(const std::string& textId, TTexturePool* pool, int32_t x, int32_t y);

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override { animator_.Update(dt); }

  CAnimator& GetAnimator() { return animator_; }

 private:
  CAnimator animator_;
};
