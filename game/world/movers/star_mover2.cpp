/*
 * Flies one star to its slot in the build and counts it there once. The constructor raises a
 * flight count shared by all stars, Start aims the path by that count, and Update plays the
 * flight, shrinks the trail and lets the star arrive when the animation stops. Start each star
 * before constructing the next: two built first would read the same count and aim at one slot.
 */
#include "game/world/movers/star_mover2.h"

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "engine/math/float_math.h"
#include "game/world/effects/play_snd_effect.h"
#include "game/world/movers/script_mover.h"
#include "game/world/script/quest_host.h"

int CStarMover2::flying_ = 0;

namespace {

void SetFloat(CAnimator& animator, const char* path, float value) {
  if (CFloatHandle* handle = AsFloatHandle(animator.GetHandle(path))) handle->SetValue(value);
}

}  // namespace

CStarMover2::CStarMover2(CQuestHost* build) : build_(build), buildWindow_(build) {
  animator_.SetTexturePool(build ? build->GetPool() : nullptr);
  animator_.Load("effects/star_fly2.xml", false);
  baseSize_ = animator_.GetHandleFloat("part.csize.x");
  baseSpread_ = animator_.GetHandleFloat("part.cpos.gor.max");
  ++flying_;
  finished_ = false;
}

CStarMover2::~CStarMover2() {
  // A build being torn down has no star statistics left to count on: counting then
  // would write into a half-destroyed build.
  if (buildWindow_.IsSet() && !build_->IsTearingDown()) Arrive();
  // Still true when the build is gone or closing. The shared count must drop all the same, or
  // later stars would aim one slot too far.
  if (!arrived_) {
    arrived_ = true;
    --flying_;
  }
}

void CStarMover2::Start() {
  if (build_) {
    auto* sound = new CPlaySndEffect("sounds/take_star.ogg", false);
    build_->AddEffect(sound);
    sound->Start();
  }
  TPoint slot(0, 0);
  if (build_) build_->GetStarSlotPos(flying_ - 1, &slot);
  if (CAnimator::CAnim* move = animator_.GetAnimation("move")) {
    if (auto* path = CastByTag<CAnimFunction2D>(move->GetFunction("moving"))) {
      // Only the fourth key is moved: a slot at (100, 40) gives (116, 56). A shorter path keeps
      // the file's points.
      EditSplineKeys(path->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
        if (keys.size() > 3) keys[3].val = TVec2(static_cast<float>(slot.x + 16), static_cast<float>(slot.y + 16));
      });
    }
  }
  animator_.SetAnimation("move");
  animator_.Update(0.0f);
  animator_.Update(0.0f);
}

void CStarMover2::Update(float dt) {
  animator_.Update(dt);
  elapsed_ += dt;
  // At 1.5 s the size is 0.5 + 0.3 = 0.8 of its base and the spread 0.65; towards 2 s they near
  // 0.3 and 0.15 and then stay there.
  if (elapsed_ > 1.0f && elapsed_ < 2.0f) {
    const float size = (2.0f - elapsed_) * baseSize_ + 0.3f * baseSize_;
    SetFloat(animator_, "part.csize.x", size);
    SetFloat(animator_, "part.csize.y", size);
    const float v = (2.0f - elapsed_) * baseSpread_ + 0.15f * baseSpread_;
    SetFloat(animator_, "part.cpos.vert.max", v);
    SetFloat(animator_, "part.cpos.vert.min", -v);
    SetFloat(animator_, "part.cpos.gor.min", -v);
    SetFloat(animator_, "part.cpos.gor.max", v);
  }
  if (!arrived_ && CurrentAnimationStopped(animator_)) Arrive();
  if (arrived_ && !animator_.HasLiveParticles()) finished_ = true;
}

// Once only: the end of the flight and the destructor both arrive, and the star would
// count twice.
void CStarMover2::Arrive() {
  if (arrived_) return;
  arrived_ = true;
  --flying_;
  if (build_ && buildWindow_.IsSet()) build_->OnStarArrived();
}
