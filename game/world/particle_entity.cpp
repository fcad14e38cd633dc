/*
 * Turns an entity into an invisible particle source. The constructor blanks the sprite but keeps
 * the picture's model, because SetAnimator takes the emitter's size from it.
 */
#include "game/world/particle_entity.h"

#include "anim/models/sprite_anim_model.h"
#include "anim/particles/cre_func_vector.h"

CParticleEntity::CParticleEntity(TXmlNode& element, CView* view) : CEntity(element, view) {
  kind_ = "PARTICLE_ENTITY";
  if (model_) {
    const TBatchImage copy(*model_);
    SetModel(&copy, true);
  }
  if (CSpriteAnimModel* sprite = EntitySprite()) {
    sprite->trans.SetValue(0.0f);
    sprite->Update(0.1f);
    sprite->SetTexture(TSafePointer<TTexture*>());
  }
  draw_ = true;
  const std::string animator = GetValue("animator");
  if (animator.empty()) return;
  // "a.xml!burn" loads file "a.xml" with animation "burn"; without a '!' the whole text serves as
  // both.
  const size_t bang = animator.find('!');
  if (bang == std::string::npos) {
    SetAnimator(animator, animator);
  } else {
    SetAnimator(animator.substr(0, bang), animator.substr(bang + 1));
  }
}

void CParticleEntity::Draw() {
  if (draw_ && animator_) animator_->Draw();
}

void CParticleEntity::SetAnimator(const std::string& file, const std::string& animation) {
  CEntity::SetAnimator(file, animation);
  // Made transparent again after the base class has changed the animator, so the entity's own
  // picture stays unseen.
  if (CSpriteAnimModel* sprite = EntitySprite()) sprite->trans.SetValue(0.0f);
  auto* emitter = animator_ ? CastByTag<TCreFuncV2_RNDRect>(animator_->GetHandle("particle1.cpos")) : nullptr;
  if (!emitter || !model_) return;
  // The ranges lie around zero and the halves are whole pixels: a width of 101 gives -50 to 50.
  const float halfW = static_cast<float>(model_->width / 2), halfH = static_cast<float>(model_->height / 2);
  emitter->gor.min.SetValue(-halfW);
  emitter->gor.max.SetValue(halfW);
  emitter->vert.min.SetValue(-halfH);
  emitter->vert.max.SetValue(halfH);
}
