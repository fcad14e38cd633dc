#pragma once
// The purchase confirmation: a small popup over an object for sale with its label, its
// price in bold and one button "yes". It is an effect of the quest (it plays "start",
// waits, plays "close" and finishes) and owns a window that the quest takes as a child,
// so that it receives the clicks. "yes" buys the object; a click anywhere else closes it.

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "engine/safe/safe_pointer.h"
#include "game/effects/base_effect.h"
#include "ui/buttons/button.h"
#include "ui/window.h"

class CBaseEntity;
class CBuyEntity;
class CEntity;
class CQuestHost;

class TConfirm : public CBaseEffect {
 public:
  KV_CLASS_TAG(TConfirm, CBaseEffect)

  // The popup is centred on x with its bottom at y, kept on the screen. The owner's
  // quest is the one it joins.
  TConfirm(CBuyEntity* owner, const std::string& priceText, const std::string& textId, int32_t x, int32_t y);
  // Clears the owner's pointer to it and leaves the quest's windows.
  ~TConfirm() override;

  // The window part: the quest's tree updates it too, so it leaves the animation to the
  // effect list and only passes the input on.
  class CWindow : public TWindow {
   public:
    KV_CLASS_TAG(CWindow, TWindow)
    explicit CWindow(TConfirm* popup) : popup_(popup) {}
    void Draw() override {}
    void Update(float) override {}
    bool OnMouseDown(const TPoint& point) override { return popup_->OnMouseDown(point); }
    bool OnMouseUp(const TPoint& point) override { return popup_->OnMouseUp(point); }
    bool OnMouseMove(const TPoint& point) override { return popup_->OnMouseMove(point); }

   private:
    TConfirm* popup_;
  };

  // Drawn at its window's place over the scene.
  void Draw() override;
  void Update(float dt) override;
  bool IsKeptByFinishAll() const override { return true; }

  // Plays "close" unless it is already closing.
  void Close();
  bool IsClosing() const;
  void OnYes(const std::string& name);

  bool OnMouseDown(const TPoint& point);
  bool OnMouseUp(const TPoint& point);
  bool OnMouseMove(const TPoint& point);

  TWindow* GetWindow() const { return window_.get(); }
  TWindow* GetWindowPart() override { return window_.get(); }
  CAnimator& Animator() { return *animator_; }
  CButton<TConfirm>& YesButton() { return *yes_; }
  CBuyEntity* GetOwner() const;

 private:
  TPoint lastMouse_;
  TSafePointer<CBaseEntity*> owner_;
  CQuestHost* quest_;  // lives longer than its effects
  std::unique_ptr<CWindow> window_;
  std::unique_ptr<CAnimator> animator_;
  std::unique_ptr<CButton<TConfirm>> yes_;
};
