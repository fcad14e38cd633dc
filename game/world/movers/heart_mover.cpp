/*
 * Sets up a particle effect from a guest's fraction and keeps its source on a target point while
 * it starts. The fraction widens the range of start positions and picks the number of hearts,
 * which is written into the animation's event before "start" is played. Update then moves the
 * source, advances the animator and looks for the end.
 */
#include "game/world/movers/heart_mover.h"

#include "anim/core/anim_event.h"
#include "anim/core/animation.h"
#include "anim/core/handle.h"
#include "anim/particles/cre_func_float.h"

int HeartCountFor(float fraction) {
  // The limits are strict: exactly 0.7f gives 10 hearts, and 0.1f gives none.
  if (fraction > 0.7f) return 15;
  if (fraction > 0.4f) return 10;
  if (fraction > 0.1f) return 5;
  return 0;
}

CHeartMover::CHeartMover(TTexturePool* pool, const std::string& file, float fraction, CHandle* target)
    : target_(target) {
  animator_.SetTexturePool(pool);
  animator_.Load(file, false);
  FollowTarget();
  if (auto* spread = CastByTag<TCreFuncF_Range>(animator_.GetHandle("heart_fly.cpos.gor")))
    spread->max.SetValue(spread->max.GetValue() + animator_.GetHandleFloat("size") * fraction);
  hearts_ = HeartCountFor(fraction);
  if (CAnimator::CAnim* start = animator_.GetAnimation("start")) {
    if (CAnimEvent* event = start->GetEvent("st")) {
      for (auto& item : event->items)
        if (auto* set = CastByTag<CAnimEvent::CSetValue>(item.get())) set->value = static_cast<float>(hearts_);
    }
  }
  animator_.SetAnimation("start");
  finished_ = false;
}

// The target is the order's handle, held by safe pointer: once the order is deleted the
// hearts stop following rather than read its freed handle.
void CHeartMover::FollowTarget() {
  auto* target = CastByTag<CVectorHandle>(target_.Get());
  CVectorHandle* pos = AsVectorHandle(animator_.GetHandle("heart_fly.cpos.pos"));
  if (target && pos) pos->SetValue(target->GetValue());
}

void CHeartMover::Update(float dt) {
  CAnimator::CAnim* current = animator_.GetCurrentAnimation();
  // Before the animator's update, so that hearts made in this step start from the target's present
  // point.
  if (current && current->GetTime() < 1.0f) FollowTarget();
  animator_.Update(dt);
  // Both conditions are needed: while emission is still on, a moment without live hearts is not
  // the end.
  if (!animator_.HasLiveParticles() && animator_.GetHandleFloat("heart_fly.emission") == 0.0f) finished_ = true;
}
