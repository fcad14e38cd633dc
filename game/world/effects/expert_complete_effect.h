#pragma once
// The celebration when the day's money goal is first reached: four seconds of its
// animation. The results popup hides the current one when it opens.

#include "anim/core/animator.h"
#include "game/world/effects/base_effect.h"

class TTexturePool;

class CExpertCompleteEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CExpertCompleteEffect, CBaseEffect)

  explicit CExpertCompleteEffect(TTexturePool* pool);
  ~CExpertCompleteEffect() override;

  void Draw() override {
    if (visible_) animator_.Draw();
  }
  void Update(float dt) override;

  void SetVisible(bool visible) { visible_ = visible; }
  bool IsVisible() const { return visible_; }
  // The celebration made last that still lives, or null.
  static CExpertCompleteEffect* GetCurrent();

 private:
  CAnimator animator_;
  float elapsed_ = 0.0f;
  bool visible_ = true;
};
