#pragma once
// Hearts rising over a paid order: more of them the happier the guest (the fraction f),
// following the order's point for their first second.

#include <string>

#include "anim/core/animator.h"
#include "engine/safe/safe_pointer.h"
#include "game/world/effects/base_effect.h"

class CHandle;
class TTexturePool;

class CHeartMover : public CBaseEffect {
 public:
  KV_CLASS_TAG(CHeartMover, CBaseEffect)

  // The target is a vector handle (the order's point); it may go before the hearts do.
  CHeartMover(TTexturePool* pool, const std::string& file, float fraction, CHandle* target);

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override;

  CAnimator& GetAnimator() { return animator_; }
  int GetHeartCount() const { return hearts_; }

 private:
  void FollowTarget();

  CAnimator animator_;
  TSafePointer<CHandle*> target_;
  int hearts_ = 0;
};

// Hearts for a fraction: 15 above 0.7, 10 above 0.4, 5 above 0.1, else none.
int HeartCountFor(float fraction);
