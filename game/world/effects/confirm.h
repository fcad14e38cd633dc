#pragma once
// The purchase confirmation: a small popup over an object for sale with its label, its
// price in bold and one button "yes". It is an effect of the quest (it plays "start",
// waits, plays "close" and finishes) and at the same time a window that the quest takes
// as a child, so that it receives the clicks. "yes" buys the object; a click anywhere
// else closes it.

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "engine/safe/safe_pointer.h"
#include "game/world/effects/base_effect.h"
#include "ui/buttons/button.h"
#include "ui/window.h"

class CBaseEntity;
class CBuyEntity;
class CEntity;
class CQuestHost;

// The effect side of the popup. The popup is also a window of the quest's tree, and the
// tree steps its windows through the same Update(float) the effect list calls: the
// list's call lands in UpdateEffect here, so the popup plays once a frame, while the
// tree's call (TWindow::Update) only steps the window's own, empty animator. Stepped
// from both, its fades ran at double speed.
class CConfirmEffect : public CBaseEffect {
 public:
  void Update(float dt) final { UpdateEffect(dt); }

 protected:
  virtual void UpdateEffect(float dt) = 0;
};

class TConfirm : public CConfirmEffect, public TWindow {
 public:
  // Answers for TConfirm and the effect family, on both sides.
  KV_CLASS_TAG(TConfirm, CBaseEffect)

  // The popup is centred on x with its bottom at y, kept on the screen. The owner's
  // quest is the one it joins.
  TConfirm(CBuyEntity* owner, const std::string& priceText, const std::string& textId, int32_t x, int32_t y);
  // Clears the owner's pointer to it and leaves the quest's windows, each only while it
  // still points here: an older popup going made the owner forget its newer one.
  ~TConfirm() override;

  // Steps the popup (its animation and button) as the effect list does.
  using CConfirmEffect::Update;
  // Drawn at its window's place over the scene, by the quest's effect pass; drawing it
  // as an effect or as a window draws nothing.
  void DrawPlaced();
  bool IsKeptByFinishAll() const override { return true; }

  // Plays "close" unless it is already closing (the quest closing its modal effect).
  void Close();
  bool IsClosing() const;
  void OnYes(const std::string& name);

  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  TWindow* GetWindowPart() override { return this; }
  CAnimator& Animator() { return *animator_; }
  CButton<TConfirm>& YesButton() { return *yes_; }
  CBuyEntity* GetOwner() const;

 protected:
  void UpdateEffect(float dt) override;

 private:
  TPoint lastMouse_;
  // Held safely: a script could delete the object while its popup was open, and "yes"
  // then bought through the freed object.
  TSafePointer<CBaseEntity*> owner_;
  CQuestHost* quest_;  // lives longer than its effects
  std::unique_ptr<CAnimator> animator_;
  std::unique_ptr<CButton<TConfirm>> yes_;
};
