#pragma once
// Hearts flying from the full expert scale to the money counter; done when the last
// particle is gone.

#include "anim/core/animator.h"
#include "game/world/effects/base_effect.h"

class TTexturePool;

class CHeartToMoney : public CBaseEffect {
 public:
  KV_CLASS_TAG(CHeartToMoney, CBaseEffect)

  explicit CHeartToMoney(TTexturePool* pool);
  ~CHeartToMoney() override { animator_.Clear(); }

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override;

  CAnimator& GetAnimator() { return animator_; }

 private:
  CAnimator animator_;
};
