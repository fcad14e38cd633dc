/*
 * Swims a fish between random points of the tank, or sends it after the thread or a portion of
 * food. Once active_ is set, Update has Chase refresh the target of a hunting fish, tests for a
 * bite or a meal from where the head is, and only then moves the fish and its sprite. A wandering
 * fish that arrives gets its next point from NewTarget. The tank learns the outcome through
 * CutThread or the portion's eaten mark.
 */
#include "game/world/puzzles/fish.h"

#include <algorithm>
#include <cmath>

#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/strings/flag_text.h"
#include "game/world/puzzles/aquarium.h"
#include "platform/runtime/random.h"

namespace {

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

}  // namespace

CFish::CFish(TXmlNode& element, CView* view) : CEntity(element, view) {
  SetPick(false);
  CEntity::SetValue("pick", "false");
  kind_ = "FISH";
  SetAnimator("effects/fish.xml", "");
  CSpriteAnimModel* body = EntitySprite();
  CSpriteAnimModel* cross = FindSpriteModel(animator_.get(), "cross");
  if (body && cross && body->GetSprite()) {
    cross->SetTexture(body->GetSprite()->GetTexture());
    const TRect source = body->GetSprite()->GetSourceRect();
    cross->SetSourceRect(source.left, source.top, source.right, source.bottom);
  }
  // While flip is "lock", NewTarget does not turn the fish: this first call only picks the place
  // where it starts, and the second picks its first swim from there.
  CEntity::SetValue("flip", "lock");
  w_ = body ? body->GetWidth() : 0;
  h_ = body ? body->GetHeight() : 0;
  verticalRange_ = 200;
  headOffsetX_ = static_cast<float>(-w_ / 3);
  headOffsetY_ = 0.0f;
  if (CAquarium* tank = Tank()) {
    const TRect& water = tank->FreeArea();
    x_ = 0.0f;
    y_ = static_cast<float>(water.top + (2 * (water.bottom - water.top)) / 3);
  }
  NewTarget();
  CEntity::SetValue("flip", "");
  x_ = targetX_;
  y_ = targetY_;
  if (body) body->pos.SetValue(TVec2(x_, y_));
  NewTarget();
  if (body) body->Update(0.1f);
  speed_ = TAquariumSpeed();
  brakeDistance_ = 50;
  state_ = kWander;
  food_ = nullptr;
  active_ = false;
}

CFish::~CFish() { ClearSafePointers(); }

CAquarium* CFish::Tank() const { return CAquarium::Of(view_); }

// The body's sprite flips at once, while the sprite "cross" keeps its old side until Update finds
// the "switch" animation finished. A dx of 0 counts as rightward, and a fish already facing the
// right way is left alone.
void CFish::TurnToward(float dx) {
  CSpriteAnimModel* body = EntitySprite();
  if (dx < 0.0f && FlagFromText(GetValue("flip"), false)) {
    if (body && body->GetSprite()) body->GetSprite()->SetFlipX(false);
    PlayAnimation("switch");
    CEntity::SetValue("flip", "");
  } else if (dx >= 0.0f && !FlagFromText(GetValue("flip"), false)) {
    if (body && body->GetSprite()) body->GetSprite()->SetFlipX(true);
    PlayAnimation("switch");
    CEntity::SetValue("flip", "true");
  }
}

void CFish::NewTarget() {
  CAquarium* tank = Tank();
  if (!tank) return;
  speed_.brakeSpeed = 0.0;
  const TRect& water = tank->FreeArea();
  const int32_t mid = (water.left + water.right) / 2;
  // The target lies in the other half of the water: with water from 0 to 800, a fish 100 wide at x
  // = 500 gets an x between 50 and 400.
  if (x_ >= static_cast<float>(mid)) {
    targetX_ = static_cast<float>(static_cast<int32_t>(
        RandomFloat(static_cast<float>(water.left + w_ / 2), static_cast<float>(mid))));
  } else {
    targetX_ = static_cast<float>(static_cast<int32_t>(
        RandomFloat(static_cast<float>(mid), static_cast<float>(water.right - w_ / 2))));
  }
  // The height stays within verticalRange_ of the present one and half a body inside both limits:
  // at y = 300, with the agro line at 150, a body 60 high and the water's bottom at 450, the range
  // is 180 to 420.
  const auto top = static_cast<int32_t>(std::max(y_ - static_cast<float>(verticalRange_),
                                                 static_cast<float>(static_cast<int32_t>(tank->AgroLine()) + h_ / 2)));
  const auto bottom = static_cast<int32_t>(
      std::min(y_ + static_cast<float>(verticalRange_), static_cast<float>(water.bottom - h_ / 2)));
  targetY_ = static_cast<float>(
      static_cast<int32_t>(RandomFloat(static_cast<float>(top), static_cast<float>(bottom))));
  brakeDistance_ = static_cast<int32_t>(0.3f * Length(targetX_ - x_, targetY_ - y_));
  if (GetValue("flip") != "lock") TurnToward(targetX_ - x_);
  if (animator_) animator_->Update(0.0f);
}

void CFish::Chase() {
  CAquarium* tank = Tank();
  if (!tank) return;
  speed_.brakeSpeed = 0.0;
  if (state_ == kGoForThread) {
    // A magnet higher than the fish is passed by 5 pixels, because the thread ends at the magnet:
    // magnet at 200, fish at 300, aim at 195. Otherwise the fish swims level.
    targetY_ = tank->MagnetY() < y_ ? tank->MagnetY() - 5.0f : y_;
    targetX_ = ThreadXAt(targetY_, tank->TargetX(), tank->RopeTopY(), tank->MagnetX(), tank->MagnetY());
  }
  if (animator_) animator_->Update(0.0f);
  brakeDistance_ = state_ == kGoForFood ? 0 : static_cast<int32_t>(0.3f * Length(targetX_ - x_, targetY_ - y_));
  if (state_ == kGoForThread || (state_ == kGoForFood && food_)) TurnToward(targetX_ - x_);
}

void CFish::TryBite(float dx) {
  CAquarium* tank = Tank();
  if (!tank || tank->MagnetY() < y_) return;
  const auto thread =
      static_cast<int32_t>(ThreadXAt(y_, tank->TargetX(), tank->RopeTopY(), tank->MagnetX(), tank->MagnetY()));
  const auto x = static_cast<int32_t>(x_);
  // The bite reaches half a body ahead and an eighth behind: for a fish 80 wide at x = 300, 260 to
  // 310 heading left and 290 to 340 heading right.
  const int32_t left = dx <= 0.0f ? x - w_ / 2 : x - w_ / 8;
  const int32_t right = dx <= 0.0f ? x + w_ / 8 : x + w_ / 2;
  if (left <= thread && thread <= right) tank->CutThread();
}

void CFish::TryEat() {
  if (!food_) return;
  // The head point as it is; only the fish's halves and thirds are whole numbers.
  const float left = headX_ - static_cast<float>(w_ / 4);
  const float top = headY_ - static_cast<float>(h_ / 2);
  if (food_->x >= left && food_->x < left + static_cast<float>(w_ / 3) && food_->y >= top &&
      food_->y < top + static_cast<float>(h_)) {
    // The portion is only marked here, since the tank's list holds it; clearing food_ lets Update
    // return the fish to wandering in the same frame.
    food_->eaten = true;
    food_ = nullptr;
  }
}

void CFish::PlaceSprite() {
  if (!animator_) return;
  if (auto* pos = AsVectorHandle(animator_->GetHandle("pos.h"))) pos->SetValue(TVec2(x_, y_));
}

void CFish::Update(float dt) {
  CEntity::Update(dt);
  if (!active_ || Length(targetX_, targetY_) == 0.0f) return;
  CAquarium* tank = Tank();
  if (!tank) return;
  if (state_ == kGoForThread || state_ == kGoForFood) Chase();
  if (food_) {
    targetX_ = food_->x;
    targetY_ = food_->y;
  }
  // Chase may aim 5 pixels above a magnet at the surface, which would lead the fish out of the
  // water.
  targetY_ = std::max(targetY_, static_cast<float>(tank->FreeArea().top));
  // The head is a third of a body ahead of the centre, and distances are measured from it: a fish
  // 90 wide swimming left to x = 100 arrives with its centre at 130.
  if (x_ > targetX_) {
    headX_ = x_ + headOffsetX_, headY_ = y_ + headOffsetY_;
  } else {
    headX_ = x_ - headOffsetX_, headY_ = y_ - headOffsetY_;
  }
  const float dx = targetX_ - headX_, dy = targetY_ - headY_;
  if (state_ == kGoForThread) TryBite(dx);
  if (state_ == kGoForFood && food_) TryEat();
  const float distance = Length(dx, dy);
  speed_.Step(distance, brakeDistance_, dt);
  // A target on the head point gives no direction: the fish stays rather than divide by a zero distance.
  if (distance > 0.0f) {
    x_ += dt * static_cast<float>(speed_.speed) * dx / distance;
    y_ += dt * static_cast<float>(speed_.speed) * dy / distance;
  }
  PlaceSprite();
  if (animator_) animator_->Update(dt);
  // This comes before the wander test so that a fish whose food is gone can pick a new point at
  // once if its head was already there.
  if (state_ == kGoForFood && !food_) state_ = kWander;
  if (state_ == kWander && distance < 1.0f) NewTarget();
  CAnimator::CAnim* current = animator_ ? animator_->GetCurrentAnimation() : nullptr;
  if (current && animator_->GetCurrentAnimationName() == "switch" && !current->IsPlaying()) {
    CSpriteAnimModel* cross = FindSpriteModel(animator_.get(), "cross");
    TSprite* sprite = cross ? cross->GetSprite() : nullptr;
    if (dx < 0.0f && !FlagFromText(GetValue("flip"), false)) {
      if (sprite) sprite->SetFlipX(false);
      CEntity::SetValue("flip", "");
    } else if (dx >= 0.0f && FlagFromText(GetValue("flip"), false)) {
      if (sprite) sprite->SetFlipX(true);
      CEntity::SetValue("flip", "true");
    }
  }
}
