/*
 * Plays one named animation of a file as an effect and finishes when it stops. Update advances the
 * animator and then checks it; without an animator, the methods here do nothing, which leaves
 * derived kinds free to supply their own.
 */
#include "game/world/movers/script_mover.h"

#include "anim/core/animation.h"

bool CurrentAnimationStopped(CAnimator& animator) {
  CAnimator::CAnim* anim = animator.GetCurrentAnimation();
  return anim && !anim->IsPlaying();
}

CScriptMover::CScriptMover(TTexturePool* pool, const std::string& file, const std::string& animation)
    : animation_(animation), animator_(std::make_unique<CAnimator>()) {
  animator_->SetTexturePool(pool);
  animator_->Load(file, false);
  animator_->SetAnimation(animation);
  animator_->Update(0.01f);
  animator_->Update(0.01f);
  finished_ = false;
}

void CScriptMover::Draw() {
  if (animator_) animator_->Draw();
}

void CScriptMover::Update(float dt) {
  if (!animator_) return;
  animator_->Update(dt);
  if (CurrentAnimationStopped(*animator_)) finished_ = true;
}

void CScriptMover::Start() {
  if (!animator_) return;
  // Returns to the name given at construction, even if SetAnimation has since chosen another; the
  // update by 0 then applies its first moment.
  animator_->SetAnimation(animation_);
  animator_->Update(0.0f);
}

void CScriptMover::SetAnimation(const std::string& name) {
  if (animator_) animator_->SetAnimation(name);
}

void CScriptMover::SetPosition(float x, float y) {
  if (CVectorHandle* pos = animator_ ? AsVectorHandle(animator_->GetHandle("pos.h")) : nullptr)
    pos->SetValue(TVec2(x, y));
}
