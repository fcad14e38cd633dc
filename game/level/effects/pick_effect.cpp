/*
 * Carries a clicked picture from the table to its order and fills the order item on landing. The
 * constructor picks the destination, aims the path and gives the particle systems their textures;
 * Start plays the flight and marks the item as waiting; Update steers towards the moving order and
 * delivers once. Start has to come before the first Update, because a path that is not running is
 * taken for a finished flight.
 */
#include "game/level/effects/pick_effect.h"

#include "anim/core/anim_function.h"
#include "anim/particles/particle_system.h"
#include "engine/assets/texture_pool.h"
#include "game/level/game.h"
#include "game/level/ingredient.h"
#include "game/level/orders/order_item.h"
#include "ui/model_bridge.h"

TVec2 PickStartPoint(int32_t x, int32_t y, const TRect& image) {
  // The centre of the left frame of a two-frame strip: a 100 x 80 image at (10, 20) starts at (35,
  // 60).
  return TVec2(float(x + (image.right - image.left) / 4), float(y + (image.bottom - image.top) / 2));
}

CPickEffect::CPickEffect(CIngridient* picked, Item* target, CGame* owner, const std::string& file, int amount,
                         COrder* order, float targetX, float targetY)
    : owner_(owner), target_(target), order_(target ? target->order : order), amount_(amount) {
  animator_.SetTexturePool(owner->GetTexturePool());
  animator_.Load(file, false);
  TRect& image = image_;
  if (picked) {
    itemTexture_ = picked->GetTexture();
    image = picked->GetSource();
    start_ = PickStartPoint(picked->x, picked->y, image);
  }
  path_ = FindFlightPath(animator_);

  TVec2 aim(targetX, targetY);
  COrder* heading = order_.Get();
  if (target_ && heading && heading->GetStateValue() == TOrderState::kOpen) {
    aim = target_->GetPos();
    // An item placed beyond place 3 in y goes to the dish instead: with place 3 at 200, an item at
    // 230 is redirected and one at 200 keeps its own place.
    if (heading->GetItemPos(3).y < aim.y) aim = heading->GetBurgerPos(), burger_ = true;
  } else if (heading) {
    aim = heading->GetBurgerPos();
    burger_ = true;
  }
  AimFlightPath(path_, start_, aim);

  const int32_t half = image.left + (image.right - image.left) / 2;
  const TRect right(half, image.top, image.right, image.bottom);
  ShowSpritePicture(animator_.GetModel("pick"), itemTexture_, &right);
  if (TTexturePool* pool = owner->GetTexturePool()) particleTexture_ = pool->GetTexture("_particle1_norm");
  systems_.Find(animator_);
  // Only from a picture: the right half of a missing one was drawn into the texture, and
  // the hollows showed a picture that is not there.
  if (systems_[TPickSystems::kHollows] && !itemTexture_.IsNull()) {
    hollowTexture_ = CopyToTexture(itemTexture_, right, right.right - right.left, right.bottom - right.top);
    SetParticleTexture(systems_[TPickSystems::kHollows], hollowTexture_);
    if (CVectorHandle* size = AsVectorHandle(animator_.GetHandle("hollows.csize")))
      size->SetValue(TVec2(float(right.right - right.left), float(right.bottom - right.top)));
  }
  // During construction this virtual call runs CPickEffect's version, even for a derived class
  // that overrides it.
  if (systems_[TPickSystems::kExplosion]) SetExplosionTexture(systems_[TPickSystems::kExplosion]);
  animator_.Update(0.0f);
}

void CPickEffect::SetExplosionTexture(IParticleSystem* system) {
  if (system) system->SetTexture("_particle1");
}

void CPickEffect::Start() {
  animator_.SetAnimation("go");
  if (path_) path_->Update(0.01f);
  animator_.Update(0.0f);
  if (target_) target_->StartWaiting();
}

bool CPickEffect::PathRunning() const { return path_ && path_->IsRunning(); }

TVec2 CPickEffect::GetTargetPoint() const {
  if (!path_) return TVec2();
  const auto keys = path_->spline.Keys();
  return keys.size() > 2 ? keys[2].val : TVec2();
}

void CPickEffect::SetTargetPoint(TVec2 point) { SetFlightTarget(path_, point); }

void CPickEffect::Update(float dt) {
  animator_.Update(dt);
  COrder* order = order_.Get();
  // target_ is a plain pointer, so it is used only after its order has been found alive.
  if (!order) {
    finished_ = true;
    return;
  }
  if (PathRunning() && target_) {
    // An order that stops being open in mid-flight sends the picture to the dish; burger_ keeps
    // the constructor's choice.
    if (!burger_ && order->GetStateValue() == TOrderState::kOpen)
      SetTargetPoint(target_->GetPos());
    else
      SetTargetPoint(target_->order->GetBurgerPos());
  }
  if (!arrived_ && !PathRunning()) {
    // Set before the delivery and never cleared, so the item is filled once while the effect lives
    // on for its particles.
    arrived_ = true;
    if (target_) target_->Fill();
    order->UpdateCooking();
  }
  if (arrived_ && !finished_ && systems_.Empty()) finished_ = true;
}
