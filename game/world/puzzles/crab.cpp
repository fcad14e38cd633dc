/*
 * Moves a crab along the tank floor after the magnet, cuts the thread when it passes close to the
 * crab's centre, and sends the crab home afterwards. Update drives it: Retarget first chooses the
 * state and leaves the way to go in dx_, dy_ and brakeDistance_, the step is taken from those
 * values, and TryCut then tests the new position. Magnet and thread are read afresh from the tank
 * each frame.
 */
#include "game/world/puzzles/crab.h"

#include <algorithm>
#include <cmath>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "game/world/puzzles/aquarium.h"

CCrab::CCrab(TXmlNode& element, CView* view) : CEntity(element, view) {
  SetPick(false);
  CEntity::SetValue("pick", "false");
  kind_ = "CRAB";
  SetAnimator("effects/crab.xml", "");
  if (CSpriteAnimModel* body = EntitySprite()) {
    w_ = body->GetWidth();
    h_ = body->GetHeight();
  }
  const TPoint centre = ModelCentre();
  x_ = static_cast<float>(centre.x);
  y_ = static_cast<float>(centre.y);
  homeX_ = x_;
  homeY_ = y_;
}

CCrab::~CCrab() { ClearSafePointers(); }

CAquarium* CCrab::Tank() const { return CAquarium::Of(view_); }

float CCrab::CurveY(float x) const {
  CAnimator::CAnim* main = animator_ ? animator_->GetAnimation("main") : nullptr;
  auto* floor = main ? CastByTag<CAnimFunction2D>(main->GetFunction("0")) : nullptr;
  // A crab file without its floor spline keeps its height instead of reading a null curve.
  if (!floor) return y_;
  // The curve runs from right to left, one unit of t for 20 pixels: x = 520 gives 0, x = 420 gives
  // 5 and x = 200 gives 16.
  const float t = (kWalkRight - x) / 20.0f;
  if (t == 0.0f && !floor->spline.Keys().empty()) return floor->spline.Keys().front().val.y;
  return floor->spline.GetValue(t).y;
}

bool CCrab::MagnetInReach() const {
  CAquarium* tank = Tank();
  if (!tank || !model_) return false;
  const float w = static_cast<float>(model_->width), h = static_cast<float>(model_->height);
  const auto left = static_cast<int32_t>(x_ - 1.5f * w), right = static_cast<int32_t>(x_ + 1.5f * w);
  const auto top = static_cast<int32_t>(y_ - 3.0f * h), bottom = static_cast<int32_t>(y_ + 3.0f * h);
  const auto mx = static_cast<int32_t>(tank->MagnetX()), my = static_cast<int32_t>(tank->MagnetY());
  return left <= mx && mx < right && top <= my && my < bottom;
}

void CCrab::Retarget() {
  CAquarium* tank = Tank();
  if (!tank) return;
  const bool inReach = MagnetInReach();
  // A target already held at an end of the walk starts no new chase, so a crab resting at 200 or
  // 520 stays there while the magnet is in reach.
  if (inReach && tank->IsActive() && targetX_ != kWalkRight && targetX_ != kWalkLeft) {
    // Step stores brakeSpeed only while it is 0, so a new chase must clear it or it would brake
    // from an earlier walk's speed.
    if (state_ != kSnapping) speed_.brakeSpeed = 0.0;
    state_ = kSnapping;
  }
  if (state_ == kSnapping) {
    targetX_ = std::min(std::max(tank->MagnetX(), kWalkLeft), kWalkRight);
    targetY_ = CurveY(targetX_);
  }
  if (!tank->IsActive() && state_ == kSnapping && x_ - targetX_ > 1.0f) {
    state_ = kWalkingHome;
    targetX_ = homeX_;
    targetY_ = CurveY(homeX_);
  }
  if (state_ == kResting && std::fabs(x_ - homeX_) > 1.0f && !inReach) {
    state_ = kWalkingHome;
    targetX_ = homeX_;
    targetY_ = CurveY(homeX_);
  }
  dx_ = targetX_ - x_;
  dy_ = targetY_ - y_;
  brakeDistance_ = 0.3f * std::sqrt(dx_ * dx_ + dy_ * dy_);
}

void CCrab::TryCut() {
  CAquarium* tank = Tank();
  if (!tank) return;
  const float magnetY = tank->MagnetY();
  if (magnetY < y_ - static_cast<float>(h_) || magnetY > y_ + static_cast<float>(h_ / 2)) return;
  // With the rope top at (300, 70) and the magnet at (340, 470), the thread is at 338 for a crab
  // at height 450; one 80 wide at x = 320 covers 300 to 340 and cuts it.
  const auto thread =
      static_cast<int32_t>(ThreadXAt(y_, tank->TargetX(), tank->RopeTopY(), tank->MagnetX(), magnetY));
  const auto left = static_cast<int32_t>(x_ - static_cast<float>(w_) / 4.0f);
  const auto right = static_cast<int32_t>(x_ + static_cast<float>(w_) / 4.0f);
  if (left <= thread && thread <= right) tank->CutThread();
}

void CCrab::Update(float dt) {
  if (animator_) animator_->Update(dt);
  CAquarium* tank = Tank();
  // In a tank with no game (a layer was missing) the crab stands still instead of
  // using an unset layout.
  if (!tank || !tank->IsPlayable()) return;
  Retarget();
  const float distance = std::sqrt(dx_ * dx_ + dy_ * dy_);
  if (state_ != kResting) {
    speed_.Step(distance, brakeDistance_, dt);
    // A crab on its target has no direction to walk in; stepping would divide by a zero distance.
    if (distance > 0.0f) {
      const float k = state_ == kWalkingHome ? 0.125f : 0.25f;
      x_ += static_cast<float>(speed_.speed) * (dx_ / distance) * k * dt;
    }
    y_ = CurveY(x_);
    if (auto* pos = animator_ ? AsVectorHandle(animator_->GetHandle("entity.pos")) : nullptr)
      pos->SetValue(TVec2(x_, y_));
  }
  if (animator_) animator_->Update(dt);
  if (state_ == kSnapping) TryCut();
  // The distance dates from before the step, so the crab rests one frame after coming within a
  // pixel, and a cut is still tried on that frame.
  if (distance < 1.0f && (state_ == kSnapping || state_ == kWalkingHome)) {
    state_ = kResting;
    dx_ = dy_ = 0.0f;
  }
}
