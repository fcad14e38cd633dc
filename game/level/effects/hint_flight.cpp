/*
 * Runs the hint marker's flight to an order and the flash over an order item's icon. The
 * constructors load an animation and write positions into its handles and spline, Start plays
 * "go", and Update moves it on until the life timer ends the effect. The marker reaches its order
 * through a safe pointer, so it can be gone by the time of arrival.
 */
#include "game/level/effects/hint_flight.h"

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "engine/assets/texture_pool.h"
#include "game/level/effects/pick_effect.h"
#include "game/level/game.h"
#include "game/level/orders/order_item.h"
#include "ui/model_bridge.h"

namespace {
void SetVectorHandle(CAnimator& animator, const std::string& path, TVec2 value) {
  if (CVectorHandle* handle = AsVectorHandle(animator.GetHandle(path))) handle->SetValue(value);
}
}  // namespace

CEffectHint::CEffectHint(CGame* owner, COrder* target, float x, float y) : target_(target) {
  delay_.limit = 0.0001f;
  animator_.SetTexturePool(owner->GetTexturePool());
  animator_.Load("effects/hint.xml", false);
  TVec2 aim(x, y);
  if (target) {
    CAnimator& card = target->GetAnimator();
    const TVec2 back = target->GetBackSize();
    // The middle of the order's card: a back of 120 x 160 adds (60, 80) to the card's position.
    // Without an order the aim stays at the button.
    aim = card.GetHandleVector("pos.h") + card.GetHandleVector("pos.shift") + TVec2(back.x / 2, back.y / 2);
  }
  float aimTime = 0.0f;
  if (CAnimator::CAnim* go = animator_.GetAnimation("go")) {
    if (auto* path = CastByTag<CAnimFunction2D>(go->GetFunction("hint"))) {
      const TVec2 beyond = aim + animator_.GetHandleVector("dir_vector");
      EditSplineKeys(path->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
        keys[0].val = TVec2(x, y);
        // The time of key 1 becomes the arrival time, so the order is selected when the marker
        // reaches it: a key at 0.8 gives 0.8. A missing key or a zero time falls back to 1.
        if (keys.size() > 1) keys[1].val = aim, aimTime = keys[1].t;
        if (keys.size() > 2) keys[2].val = beyond;
      });
    }
  }
  SetVectorHandle(animator_, "flash.pos", aim + animator_.GetHandleVector("shift_flash"));
  arrival_.limit = aimTime != 0.0f ? aimTime : 1.0f;
}

void CEffectHint::Start() {
  animator_.SetAnimation("go");
  life_.Restart(kLife);
  delay_.elapsed = 0.0f;
  animator_.Update(0.0f);
}

void CEffectHint::Update(float dt) {
  if (!delay_.Advance(dt)) return;
  // Life is tested before arrival, so a step that ends the effect selects nothing.
  if (life_.Advance(dt)) {
    finished_ = true;
    return;
  }
  if (arrival_.Advance(dt) && !arrived_) {
    arrived_ = true;
    if (COrder* order = target_.Get()) order->Select();
  }
  animator_.Update(dt);
}

COrderSelectFalshEffect::COrderSelectFalshEffect(Item* item) {
  COrder* order = item ? item->order : nullptr;
  // Without an item or its order there is no pool, and the animation keeps its own picture,
  // position and scale.
  animator_.SetTexturePool(order ? order->GetPool() : nullptr);
  animator_.Load("effects/order_hint_flash.xml", false);
  if (order) {
    if (CHandle* im = animator_.GetModel("im")) {
      ShowSpritePicture(im, animator_.GetTexturePool() ? animator_.GetTexturePool()->GetTexture("orders/orders/" + item->name)
                                                       : TSafePointer<TTexture*>(),
                        nullptr);
    }
    SetVectorHandle(animator_, "im.pos", order->GetBurgerPos());
    if (auto* ingr = CastByTag<Ingr>(item))
      if (CFloatHandle* scale = AsFloatHandle(animator_.GetHandle("scale_im.mult"))) scale->SetValue(ingr->GetIconScale());
  }
  animator_.Update(0.0f);
}

void COrderSelectFalshEffect::Start() {
  animator_.SetAnimation("go");
  life_.Restart(kLife);
  animator_.Update(0.0f);
}

void COrderSelectFalshEffect::Update(float dt) {
  finished_ = life_.Advance(dt);
  animator_.Update(dt);
}
