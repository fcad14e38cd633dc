/*
 * Flies the picture of a picked object from one point to another, with particles around it. The
 * constructor loads the animation, aims its path and sets the flying picture; Start adds the
 * explosion and plays "go"; Update then waits for the flight to end and after that for the
 * particles to die out. A file without a flight path or without some of the particle systems still
 * works.
 */
#include "game/level/effects/free_pick_effect.h"

#include "anim/core/anim_function.h"
#include "anim/core/handle.h"
#include "engine/assets/texture.h"
#include "game/level/effects/pick_bonus_effect.h"
#include "game/level/game.h"
#include "game/level/ingredient.h"
#include "ui/model_bridge.h"

namespace {
// A null texture gives the zero vector.
TVec2 SizeOf(const TSafePointer<TTexture*>& texture) {
  const TTexture* t = texture.Get();
  return t ? TVec2(float(t->GetWidth()), float(t->GetHeight())) : TVec2();
}

void SetVector(CAnimator& animator, const std::string& path, TVec2 value) {
  if (CVectorHandle* handle = AsVectorHandle(animator.GetHandle(path))) handle->SetValue(value);
}
}  // namespace

CFreePickEffect::CFreePickEffect(const TSafePointer<TTexture*>& explosion, const TSafePointer<TTexture*>& picked,
                                 TTexturePool* pool, const std::string& file, TVec2 start, TVec2 end)
    : start_(start), end_(end), explosionTexture_(explosion), pickedTexture_(picked) {
  animator_.SetTexturePool(pool);
  animator_.Load(file, false);
  // May be null, which Start and Update both allow for.
  path_ = FindFlightPath(animator_);
  AimFlightPath(path_, start_, end_);
  ShowSpritePicture(animator_.GetModel("pick"), pickedTexture_, nullptr);
  systems_.Find(animator_);
  // The hollows take the shape and size of the picked picture, so both are set together and only
  // if the file has that system.
  if (IParticleSystem* hollows = systems_[TPickSystems::kHollows]) {
    SetParticleTexture(hollows, pickedTexture_);
    SetVector(animator_, "hollows.csize", SizeOf(pickedTexture_));
  }
  animator_.Update(0.0f);
  finished_ = false;
}

void CFreePickEffect::Start() {
  SetVector(animator_, "expl.csize", SizeOf(explosionTexture_));
  animator_.SetAnimation("go");
  if (path_) path_->Update(0.01f);
  animator_.Update(0.0f);
  // A picture that could not be made keeps the file's own explosion picture: without a
  // texture the particles drew with whatever texture was bound last.
  if (!explosionTexture_.IsNull()) SetParticleTexture(systems_[TPickSystems::kExplosion], explosionTexture_);
}

// The flight counts as over once its path stops running, or on the first call if there is none.
void CFreePickEffect::Update(float dt) {
  animator_.Update(dt);
  // Kept once set, so the path is not asked again after the arrival.
  if (!arrived_ && !(path_ && path_->IsRunning())) arrived_ = true;
  // Particles still alive keep the effect going after the picture has arrived; ending it at once
  // would cut them off.
  if (arrived_ && systems_.Empty()) finished_ = true;
}

// Makes the flight of a clicked coin to the fixed money target. One square texture, cut from the
// right frame of the coin's picture, serves as both the explosion and the flying picture. The
// effect is returned unstarted, and the caller takes charge of it.
CFreePickEffect* NewMoneyPick(CGame& game, CIngridient& picked) {
  const TSafePointer<TTexture*> square = RightFrameSquareTexture(picked.GetTexture(), picked.GetSource());
  return new CFreePickEffect(square, square, game.GetTexturePool(), "effects/pick_money.xml",
                             PickStartPoint(picked.x, picked.y, picked.GetSource()),
                             TVec2(CPickMoneyEffect::kTargetX, CPickMoneyEffect::kTargetY));
}
