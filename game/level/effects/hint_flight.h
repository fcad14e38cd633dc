#pragma once
// The hint button's answer: a marker flies from the button to the first waiting order
// and selects it on arrival (its needed ingredients light up). Gone after 3 s. And the
// flash over an order item's icon, 4 s long.

#include "anim/core/animator.h"
#include "engine/safe/safe_pointer.h"
#include "game/level/effects/effect_timer.h"
#include "game/level/orders/order.h"
#include "game/world/effects/base_effect.h"

class CGame;
class Item;

class CEffectHint : public CBaseEffect {
 public:
  KV_CLASS_TAG(CEffectHint, CBaseEffect)
  static constexpr float kLife = 3.0f;

  CEffectHint(CGame* owner, COrder* target, float x, float y);

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override;
  void Start() override;

  bool HasArrived() const { return arrived_; }
  COrder* GetTarget() const { return target_.Get(); }
  float GetArrivalTime() const { return arrival_.limit; }
  CAnimator& GetAnimator() { return animator_; }

 private:
  CAnimator animator_;
  // Safe: an order that leaves is never selected (a plain pointer would choose a freed order).
  TSafePointer<COrder*> target_;
  TEffectTimer delay_, life_, arrival_;
  bool arrived_ = false;
};

class COrderSelectFalshEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(COrderSelectFalshEffect, CBaseEffect)
  static constexpr float kLife = 4.0f;

  explicit COrderSelectFalshEffect(Item* item);

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override;
  void Start() override;

  CAnimator& GetAnimator() { return animator_; }

 private:
  CAnimator animator_;
  TEffectTimer life_;
};
