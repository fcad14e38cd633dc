#pragma once
// A money bonus picked on the table flies to the money counter and bursts there: its
// picture follows the path "moving" of the animation "go" from the start point to the
// end point. It ends once it has arrived and none of its particle systems holds a live
// particle.

#include <string>

#include "anim/core/animator.h"
#include "engine/math/vec.h"
#include "engine/safe/safe_pointer.h"
#include "game/level/effects/pick_particles.h"
#include "game/world/effects/base_effect.h"

class CGame;
class CIngridient;
class TTexturePool;

class CFreePickEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CFreePickEffect, CBaseEffect)

  // The picked texture flies and fills "hollows"; "expl" bursts in the explosion texture.
  CFreePickEffect(const TSafePointer<TTexture*>& explosion, const TSafePointer<TTexture*>& picked, TTexturePool* pool,
                  const std::string& file, TVec2 start, TVec2 end);

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override;
  void Start() override;

  CAnimator& GetAnimator() { return animator_; }
  bool HasArrived() const { return arrived_; }
  const TSafePointer<TTexture*>& GetExplosionTexture() const { return explosionTexture_; }
  const TSafePointer<TTexture*>& GetPickedTexture() const { return pickedTexture_; }

 private:
  TVec2 start_, end_;
  TSafePointer<TTexture*> explosionTexture_;
  TSafePointer<TTexture*> pickedTexture_;
  CAnimator animator_;
  CAnimFunction2D* path_ = nullptr;
  TPickSystems systems_;
  bool arrived_ = false;
};

// The flight of a money bonus picked on the table: from the centre of its picture's left
// frame to the money counter, flying and bursting in its right frame centred in a square.
CFreePickEffect* NewMoneyPick(CGame& game, CIngridient& picked);
