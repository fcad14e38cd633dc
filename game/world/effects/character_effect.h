#pragma once
// The location's character: an effect that lives as long as its quest and says a
// localised line in a speech bubble whenever a script asks. The bubble fades in, stays
// for the line's time and fades out; a silent character with its bubble gone draws
// nothing.

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "engine/safe/safe_pointer.h"
#include "game/world/effects/base_effect.h"

class CText;

class CCharacterEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CCharacterEffect, CBaseEffect)

  // The bubble and its text, fading through their "trans" handles together.
  class CBubble {
   public:
    enum Phase : int { kFadingIn = 0, kShown = 1, kFadingOut = 2, kHidden = 3 };
    static constexpr float kFadeSeconds = 0.35f;

    explicit CBubble(CAnimator* animator);
    void SetAlpha(float alpha);
    void Show();
    bool IsHidden() const { return phase_ == kHidden; }
    // The localised text of the id, shown for that many seconds (0 or less: until told).
    void SetText(const std::string& textId, float seconds);
    void Step(float dt);

    int GetPhase() const { return phase_; }
    CText* GetText() const { return text_; }

   private:
    CAnimator* animator_;  // the character's
    CText* text_;          // a model of the animator, or null
    float time_ = 0.0f;
    float duration_ = 0.0f;
    int phase_ = kHidden;
  };

  // The pivot is the file's "bubble_pivot.h" when (x, y) is the origin, else (x, y).
  CCharacterEffect(const std::string& file, float x, float y);
  ~CCharacterEffect() override;

  // Says the localised text of the id for that many seconds.
  void Say(const std::string& textId, float seconds);

  void Update(float dt) override;
  void Draw() override;
  bool IsKeptByFinishAll() const override { return true; }

  bool IsSilent() const { return silent_; }
  // False once the character is silent and its bubble has faded out.
  bool IsDrawn() const { return !(silent_ && bubble_->IsHidden()); }
  const CBubble& Bubble() const { return *bubble_; }
  CAnimator& Animator() { return *animator_; }

  // The character made last, while it lives.
  static CCharacterEffect* GetCurrent();

 private:
  std::unique_ptr<CAnimator> animator_;
  float talkTime_ = 0.0f;
  bool silent_ = true;
  float pivotX_ = 0.0f, pivotY_ = 0.0f;
  std::unique_ptr<CBubble> bubble_;
};
