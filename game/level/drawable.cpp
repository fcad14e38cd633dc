/*
 * Builds and runs the animator behind a table picture. SetPicture assembles two models by hand,
 * while SetAnimation loads them from a file; both put the picture in place through "pos.h" and
 * remember that point as the anchor. Either call starts from a fresh animator, and until one is
 * made drawing and updating do nothing.
 */
#include "game/level/drawable.h"

#include "anim/core/handle.h"
#include "anim/models/common_handle.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/assets/batch.h"
#include "game/world/drawable_entity.h"

// Replaces the animator, so pointers to the former one or its models must not be kept across a
// call.
void CDrawable::NewAnimator(TTexturePool* pool, TBatch* atlas) {
  animator_ = std::make_unique<CAnimator>();
  animator_->SetTexturePool(pool);
  animator_->SetAtlas(atlas);
}

void CDrawable::SetPicture(const std::string& textureName, TTexturePool* pool, TBatch* atlas) {
  NewAnimator(pool, atlas);
  texture_ = textureName;
  auto* model = new CSpriteAnimModel(animator_.get(), "effect");
  animator_->Models().push_back(model);
  const TBatchImage image(atlas, textureName, 0, 0, 0, 0);
  image.ApplyTo(*model);
  // Placed as the animation files place their pictures: "pos.h" drives "effect.pos".
  auto* pos = new CCommonVectorHandle(animator_.get(), "pos");
  animator_->Models().push_back(pos);
  // Bound only once both models are in the list, so that "effect" is there to be driven.
  pos->BindHandle("effect.pos");
  // The middle of the image: 40 by 30 at (100, 50) gives (120, 65).
  anchor_ = TVec2(float(x + image.width / 2), float(y + image.height / 2));
  pos->h.SetValue(anchor_);
  animator_->Update(0.0f);
}

void CDrawable::SetAnimation(const std::string& file, const std::string& textureName, TTexturePool* pool,
                             TBatch* atlas) {
  NewAnimator(pool, atlas);
  animationFile_ = file;
  texture_ = textureName;
  animator_->Load(file, false);
  CSpriteAnimModel* effect = FindSpriteModel(animator_.get(), "effect");
  // An empty name leaves the picture the file itself gives to "effect".
  if (effect && !textureName.empty()) TBatchImage(atlas, textureName, 0, 0, 0, 0).ApplyTo(*effect);
  const int32_t width = effect ? effect->GetWidth() : 0;
  const int32_t height = effect ? effect->GetHeight() : 0;
  // Halved twice in whole numbers: a width of 80 at x = 100 gives 120, and one of 83 gives 120 as
  // well.
  anchor_ = TVec2(float(x + (width / 2) / 2), float(y + (height / 2) / 2));
  if (CVectorHandle* pos = AsVectorHandle(animator_->GetHandle("pos.h"))) pos->SetValue(anchor_);
  animator_->SetAnimation("start");
  animator_->Update(0.0f);
  animator_->Update(0.0f);
}

void CDrawable::Draw() {
  if (animator_) animator_->Draw();
}

void CDrawable::Update(float dt) {
  if (animator_) animator_->Update(dt);
}
