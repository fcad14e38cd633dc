// The entity's picture in motion: its per-frame update (with the star twinkle), the
// glow that follows the cursor, the mouse-over marker, the glow, shine and star
// effects, the change of its animation file and the centre moves.

#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "engine/assets/batch.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/particles/cre_func_texture.h"
#include "engine/math/float_math.h"
#include "game/world/effects/mouse_over.h"
#include "engine/strings/flag_text.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "platform/runtime/random.h"

namespace {

// The form is "file!animation". ShowStarEffect stores this text and loads its two halves
// separately, and Update knows the twinkle by comparing the stored value with it, so these places
// must change together.
constexpr char kTwinkleAnimator[] = "effects/entity_star.xml!star";

// The one-dimensional function of that name in the animation, or null.
CAnimFunction1D* FloatFunction(CAnimator::CAnim* anim, const char* name) {
  return anim ? CastByTag<CAnimFunction1D>(anim->GetFunction(name)) : nullptr;
}

}  // namespace

void CEntity::Update(float dt) {
  // Only a real step ends the first frame: the zero steps of moves and animator changes
  // must not let a click reach an entity made during that very click.
  if (dt > 0.0f) fresh_ = false;
  if (animator_ && location_ == kEntityInView && GetValue("animator") == kTwinkleAnimator &&
      animator_->GetCurrentAnimationName() != "star") {
    // While another animation is current, each update draws from 0 to 1000 and starts the star at
    // 501 or more, so the pause between twinkles varies.
    if (TruncToInt(RandomFloat(0.0f, 1000.0f)) > 500) {
      if (CAnimator::CAnim* star = animator_->GetAnimation("star")) {
        // Drawn before PlayAnimation, so the run about to start already uses the new time.
        if (CAnimEvent* reset = star->GetEvent("reset")) reset->t = RandomFloat(3.0f, 10.0f);
      }
      PlayAnimation("star");
    }
  }
  if (animator_) animator_->Update(dt);
}

// Tests at position_, which MoveCentreTo and DragCentreTo change without touching the model's own
// x and y, so hits follow the moved picture.
bool CEntity::HitTest(const TPoint& point) const { return HitTestAt(position_.x, position_.y, point); }

void CEntity::SetModel(const TBatchImage* image, bool keepPlace) {
  CDrawableEntity::SetModel(image, keepPlace);
  // The hit position is read back from the model after the base has placed it; with no model it
  // keeps its last value.
  if (model_) position_ = TPoint(model_->x, model_->y);
}

void CEntity::SetPos(float x, float y) {
  CDrawableEntity::SetPos(x, y);
  // TruncToInt: a huge or "nan" coordinate from a script or file must not reach an
  // undefined cast.
  position_ = TPoint(TruncToInt(x), TruncToInt(y));
}

void CEntity::SyncPosHandle() {
  CVectorHandle* posH = animator_ ? AsVectorHandle(animator_->GetHandle("pos.h")) : nullptr;
  if (!posH || !model_) return;
  // Halves are whole numbers: position 100 with width 41 gives centre 120, the same rounding the
  // centre moves use.
  posH->SetValue(TVec2(static_cast<float>(position_.x + model_->width / 2),
                       static_cast<float>(position_.y + model_->height / 2)));
}

// ---- cursor -----------------------------------------------------------------------

bool CEntity::OnMouseOver(const TPoint& previous, const TPoint& current) {
  CQuestHost* quest = GetQuest();
  CEntity* held = quest ? quest->GetHand() : nullptr;
  if (!held) {
    // An empty hand forgets the last item, so taking the same one again asks the Apply hook
    // afresh.
    lastHeld_ = nullptr;
    applyOk_ = false;
  } else if (held != lastHeld_.Get()) {
    // Remembered before asking, so the hook runs once per held item and later cursor moves reuse
    // applyOk_.
    lastHeld_ = held;
    // Asked only to learn the answer: the quest's functions that change things are off.
    quest->SetTestFlag(true);
    TSafePointer<CEntity*> self(this);
    const std::string heldId = held->GetId();
    const bool accepts = scriptText_.find("function Apply") != std::string::npos && CanApply(heldId);
    quest->SetTestFlag(false);
    // The Apply hook may have deleted this entity: touching it now would use freed memory.
    if (self.IsNull()) return false;
    applyOk_ = accepts;
  }
  // While any marker is alive, no second one is added.
  if (applyOk_ && quest && !CMouseOver::AnyAlive() && HitTest(current)) {
    quest->AddEffect(new CMouseOver(this, "effects/mouse_over.xml"));
  }
  if (!FlagFromText(GetValue("glow_effect"), false)) return HitTest(current);
  if (!animator_) return IntersectsRect(previous, current);
  if (!IntersectsRect(previous, current)) {
    CAnimator::CAnim* current_anim = animator_->GetCurrentAnimation();
    // If "hide" is already current, leave it alone: cursor moves outside the picture would
    // otherwise restart the fade each time.
    if (!current_anim || current_anim->GetName() == "hide" || !animator_->GetAnimation("hide")) return false;
    FadeGlow("hide", "hides", false);
    return false;
  }
  if (animator_->GetCurrentAnimationName() == "show" || !animator_->GetAnimation("show")) return true;
  FadeGlow("show", "shows", true);
  return true;
}

bool CEntity::FadeGlow(const char* animation, const char* function, bool fadeIn) {
  const float v = animator_->GetHandleFloat("shine_trans.h");
  if (CAnimFunction1D* f = FloatFunction(animator_->GetAnimation(animation), function)) {
    // A full fade in takes 0.25 and a full fade out 0.5, scaled by the distance left. From level
    // 0.6, showing lasts 0.4 * 0.25 = 0.1 and hiding 0.6 * 0.5 = 0.3. The first key takes the
    // current level, so a fade reversed halfway doesn't jump. The caller must have checked that
    // the animator exists.
    const float duration = fadeIn ? (1.0f - v) * 0.25f : v * 0.5f;
    EditSplineKeys(f->spline, [&](std::vector<TSplineKey<float>>& keys) {
      keys.front().val = v;
      keys.back().t = duration;
    });
  }
  PlayAnimation(animation);
  animator_->Update(0.01f);
  return fadeIn;
}

bool CEntity::IntersectsRect(const TPoint& a, const TPoint& b) const {
  if (!model_) return false;
  // Takes a as the upper left corner and b as the lower right, edges included. For a picture
  // spanning x 100 to 150, a step from 90 to 200 counts although neither point is on it. With a
  // equal to b this is a plain point test.
  return b.x >= model_->x && b.y >= model_->y && model_->x + model_->width >= a.x &&
         model_->y + model_->height >= a.y;
}

// ---- effects ----------------------------------------------------------------------

void CEntity::Glow(const std::string& file) {
  SetValue("glow_effect", "true");
  SetClickMode(true);
  const TBatchImage* shine = view_ ? view_->GetLayer(id_ + "_shine") : nullptr;
  // Second try without the id's first character: "xlamp" looks for "lamp_shine". The check for an
  // empty id is needed because substr(1) would throw on it.
  if (!shine && view_ && !id_.empty()) shine = view_->GetLayer(id_.substr(1) + "_shine");
  // With no shine layer the current animator stays and only its stars are fitted.
  if (!shine) {
    FitStars();
    return;
  }
  SetValue("animator", file);
  SetAnimator(file, "");
  if (CSpriteAnimModel* sprite = FindSpriteModel(animator_.get(), "shine")) {
    shine->ApplyTo(*sprite);
    animator_->Update(0.0f);
    // A shine smaller than the picture in either direction is moved to the back.
    if (model_ && (shine->width < model_->width || shine->height < model_->height))
      animator_->MoveModelToBack("shine");
  }
  FitStars();
}

void CEntity::FitStars() {
  auto* stars = animator_ ? CastByTag<TCreFuncV2_RNDTex>(animator_->GetHandle("stars.cpos")) : nullptr;
  if (!stars || !model_) return;
  if (model_->textured) {
    stars->SetSprite(model_->name);
  } else {
    stars->SetRect(0, 0, model_->width, model_->height);
  }
}

void CEntity::ShowStarEffect() {
  SetValue("star_effect", "true");
  // The value is stored before SetAnimator, which ends in an Update that reads it. Storing it also
  // lets loading apply the same effect again.
  SetValue("animator", kTwinkleAnimator);
  SetAnimator("effects/entity_star.xml", "star");
  FitStars();
}

void CEntity::ShowStarMarkEffect() {
  SetValue("star_mark_effect", "true");
  // This text differs from kTwinkleAnimator, so Update doesn't restart this star at random.
  SetValue("animator", "effects/entity_star_mark.xml!star");
  SetAnimator("effects/entity_star_mark.xml", "star");
  // Must follow SetAnimator: the star handle belongs to the newly loaded file.
  FitStars();
}

void CEntity::SetAnimator(const std::string& file, const std::string& animation) {
  if (animator_) animator_->Clear();
  animator_ = NewAnimator();
  animator_->Load(file, false);
  if (model_ && model_->textured) {
    if (CSpriteAnimModel* light = FindSpriteModel(animator_.get(), "light")) model_->ApplyTo(*light);
  }
  if (CSpriteAnimModel* sprite = EntitySprite(); sprite && model_) {
    if (model_->textured) model_->ApplyTo(*sprite);
    const TPoint centre = ModelCentre();
    sprite->pos.SetValue(TVec2(static_cast<float>(centre.x), static_cast<float>(centre.y)));
    sprite->scale.SetValue(1.0f);
  }
  // The new animator has its own "pos.h", which knows nothing of earlier moves, so it is set
  // before the first animation step.
  SyncPosHandle();
  if (!animation.empty() && animator_->GetAnimation(animation)) {
    animator_->SetAnimation(animation);
    animator_->Update(0.0f);
  }
  Update(0.0f);
}

void CEntity::PlayAnimation(const std::string& name) {
  // An unknown name changes nothing, so the value "animation" isn't overwritten with one the file
  // lacks.
  if (!animator_ || !animator_->GetAnimation(name)) return;
  SetValue("animation", name);
  animator_->SetAnimation(name);
  animator_->Update(0.0f);
}

// ---- moves ------------------------------------------------------------------------

void CEntity::CenterOn(CDrawableEntity* other) {
  if (!other || !model_ || !other->GetModel()) return;
  const TPoint centre = other->ModelCentre();
  // The model's own place moves too, since MoveCentreTo sets only position_ and the sprite. Centre
  // 200 with width 51 gives 175 in both.
  model_->x = centre.x - model_->width / 2;
  model_->y = centre.y - model_->height / 2;
  MoveCentreTo(static_cast<float>(centre.x), static_cast<float>(centre.y));
}

void CEntity::MoveCentreTo(float x, float y) {
  if (!model_) return;
  // TruncToInt, as in SetPos: no undefined cast of a huge or "nan" centre.
  position_ = TPoint(TruncToInt(x - static_cast<float>(model_->width / 2)),
                     TruncToInt(y - static_cast<float>(model_->height / 2)));
  CSpriteAnimModel* sprite = EntitySprite();
  if (sprite) sprite->pos.SetValue(TVec2(x, y));
  SyncPosHandle();
  if (sprite) sprite->Update(0.1f);
}

void CEntity::DragCentreTo(int32_t x, int32_t y) {
  if (!model_) return;
  position_ = TPoint(x - model_->width / 2, y - model_->height / 2);
  if (CSpriteAnimModel* sprite = EntitySprite())
    sprite->pos.SetValue(TVec2(static_cast<float>(x), static_cast<float>(y)));
  SyncPosHandle();
  // The zero step refreshes the animator at the new place without ending the entity's first frame.
  Update(0.0f);
}
