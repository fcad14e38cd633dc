#pragma once
// An ingredient (or a bonus) clicked on the table flies to its order: the right half of
// its picture follows the path "moving" of the animation "go" to the order's item place
// or to its dish picture, then bursts. On landing the order item is filled. The effect
// ends once it has landed and none of its particle systems holds a live particle; an
// order that leaves first ends it at once without a delivery.

#include <string>

#include "anim/core/animator.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/safe/safe_pointer.h"
#include "game/level/effects/pick_particles.h"
#include "game/level/orders/order.h"
#include "game/world/effects/base_effect.h"

class CAnimFunction2D;
class CGame;
class CIngridient;
class Item;
class TTexture;

class CPickEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CPickEffect, CBaseEffect)

  CPickEffect(CIngridient* picked, Item* target, CGame* owner, const std::string& file, int amount, COrder* order,
              float targetX, float targetY);

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override;
  void Start() override;
  virtual void SetExplosionTexture(IParticleSystem* system);

  CAnimator& GetAnimator() { return animator_; }
  // The flight's start, its current target and whether that is the dish picture.
  TVec2 GetStartPoint() const { return start_; }
  TVec2 GetTargetPoint() const;
  bool IsHeadingToBurger() const { return burger_; }
  bool HasArrived() const { return arrived_; }

 protected:
  void SetTargetPoint(TVec2 point);
  bool PathRunning() const;

  CGame* owner_;
  Item* target_;
  TSafePointer<COrder*> order_;
  int amount_;
  TSafePointer<TTexture*> itemTexture_;
  TRect image_{0, 0, 0, 0};  // the picked picture's source rectangle
  TSafePointer<TTexture*> particleTexture_;
  TSafePointer<TTexture*> hollowTexture_;
  CAnimator animator_;
  CAnimFunction2D* path_ = nullptr;
  TPickSystems systems_;
  TVec2 start_;
  bool arrived_ = false;
  bool burger_ = false;
};

// Where a picked picture starts its flight: a quarter of the image's width and half its
// height from its corner (whole-number divisions).
TVec2 PickStartPoint(int32_t x, int32_t y, const TRect& image);
