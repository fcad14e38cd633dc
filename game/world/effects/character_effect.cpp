/*
 * Plays a speaking character from an animation file and fades its speech bubble in and out. Say
 * gives the line to the bubble and starts a talk timer; Update moves the animator, the bubble and
 * that timer on. The bubble works on models and handles of the character's animator, so the file
 * must be loaded before the bubble is made.
 */
#include "game/world/effects/character_effect.h"

#include <cmath>

#include "anim/core/engine_access.h"
#include "anim/core/handle.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"

namespace {
// Held safely: read after the quest's effects were deleted, it named the freed character.
TSafePointer<CCharacterEffect*> g_currentCharacter;
}  // namespace

// A newer character takes the older one's place, so once the newer is deleted this gives null even
// while the older lives.
CCharacterEffect* CCharacterEffect::GetCurrent() { return g_currentCharacter.Get(); }

// ---- the bubble -------------------------------------------------------------------

// A character file without "bubble_text" or one of the bubble's handles leaves the step
// that needs it out rather than writing through a null model or handle.
CCharacterEffect::CBubble::CBubble(CAnimator* animator)
    : animator_(animator), text_(CastByTag<CText>(animator->GetModel("bubble_text"))) {
  SetAlpha(0.0f);
}

void CCharacterEffect::CBubble::SetAlpha(float alpha) {
  for (const char* path : {"bubble.trans", "bubble_text.trans"}) {
    if (CFloatHandle* handle = AsFloatHandle(animator_->GetHandle(path))) handle->SetValue(alpha);
  }
}

void CCharacterEffect::CBubble::Show() {
  phase_ = kFadingIn;
  time_ = 0.0f;
}

void CCharacterEffect::CBubble::SetText(const std::string& textId, float seconds) {
  if (text_) text_->SetText(Localize(textId));
  duration_ = seconds;
  Show();
}

// Alpha is written before the time moves on: with dt 0.1 a fade-in writes 0, 0.29, 0.57 and 0.86,
// and that fourth call then passes 0.35 and ends at 1.
void CCharacterEffect::CBubble::Step(float dt) {
  if (phase_ == kFadingIn) {
    if (time_ < kFadeSeconds) SetAlpha(time_ / kFadeSeconds);
    time_ += dt;
    if (time_ >= kFadeSeconds) {
      SetAlpha(1.0f);
      phase_ = kShown;
    }
  }
  // The line's time runs only after the fade-in; a duration of 0 or less is not counted, so the
  // bubble stays until the next text.
  if (phase_ == kShown && duration_ > 0.0f) {
    duration_ -= dt;
    if (duration_ <= 0.0f) {
      // The clock still holds the fade-in's end value; left so, the fade-out would be over at
      // once.
      time_ = 0.0f;
      phase_ = kFadingOut;
    }
  }
  if (phase_ == kFadingOut) {
    if (time_ < kFadeSeconds) SetAlpha(1.0f - time_ / kFadeSeconds);
    time_ += dt;
    if (time_ >= kFadeSeconds) {
      SetAlpha(0.0f);
      phase_ = kHidden;
      time_ = 0.0f;
    }
  }
}

// ---- the character ----------------------------------------------------------------

CCharacterEffect::CCharacterEffect(const std::string& file, float x, float y) {
  g_currentCharacter = this;
  animator_ = std::make_unique<CAnimator>();
  animator_->SetTexturePool(GlobalTexturePool());
  animator_->Load(file, false);
  animator_->Update(0.0f);
  bubble_ = std::make_unique<CBubble>(animator_.get());
  if (std::sqrt(x * x + y * y) == 0.0f) {
    pivotX_ = animator_->GetHandleFloat("bubble_pivot.h.x");
    pivotY_ = animator_->GetHandleFloat("bubble_pivot.h.y");
  } else {
    if (CVectorHandle* pivot = AsVectorHandle(animator_->GetHandle("bubble_pivot.h"))) pivot->SetValue(TVec2(x, y));
    pivotX_ = x;
    pivotY_ = y;
  }
}

CCharacterEffect::~CCharacterEffect() = default;

void CCharacterEffect::Say(const std::string& textId, float seconds) {
  bubble_->SetText(textId, seconds);
  talkTime_ = seconds;
  const CText* text = bubble_->GetText();
  const float w = text ? text->Style().measuredWidth : 0.0f;
  const float h = text ? text->Style().measuredHeight : 0.0f;
  if (CVectorHandle* size = AsVectorHandle(animator_->GetHandle("bubble.size"))) size->SetValue(TVec2(w, h));
  // Worked out from the stored pivot, so repeated lines do not add up: pivot y 100 and a text 40
  // high give 120.
  if (CVectorHandle* pivot = AsVectorHandle(animator_->GetHandle("bubble_pivot.h")))
    pivot->SetValue(TVec2(pivotX_, pivotY_ + h * 0.5f));
  silent_ = false;
}

void CCharacterEffect::Update(float dt) {
  animator_->Update(dt);
  bubble_->Step(dt);
  if (!silent_) {
    talkTime_ -= dt;
    if (talkTime_ <= 0.0f) silent_ = true;
  }
}

void CCharacterEffect::Draw() {
  if (IsDrawn()) animator_->Draw();
}
