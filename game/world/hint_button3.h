#pragma once
// The view frame's skip button: a CButton2 on "effects/hint_button_q_skip.xml" with the
// picture "hint", starting with the animation "recreation". A release counts only while
// its animator's "state" reads 0; a locked button swallows it; after a click it nods
// ("down_hint"). It is pressed on its face only.

#include <string>

#include "ui/buttons/button2.h"

class CViewBack;

class CHintButton3 : public CButton2<CViewBack> {
 public:
  CHintButton3(TTexturePool* pool, CViewBack* owner, const std::string& name)
      : CButton2<CViewBack>(owner, pool, name, "hint", "effects/hint_button_q_skip.xml") {
    animator_.SetAnimation("recreation");
  }

  bool OnMouseUp(const TPoint& point) override {
    if (!HitTest(point) || !IsStateOff()) return false;
    if (locked_) return true;
    CButton2<CViewBack>::OnMouseUp(point);
    animator_.SetAnimation("down_hint");
    return true;
  }

  bool IsStateOff() const { return animator_.GetHandleFloat("state") == 0.0f; }
};
