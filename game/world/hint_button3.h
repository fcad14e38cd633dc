#pragma once
// The view frame's skip button: a CButton2 on "effects/hint_button_q_skip.xml" with the
// picture "hint", starting with the animation "recreation". A release counts only while
// its animator's "state" reads 0; a locked button swallows it; after a click it nods
// ("down_hint"). Its caption on the frame's skip tab is part of the button: a press on
// the word "Skip" counts as one on the face.

#include <string>

#include "anim/models/text_model.h"
#include "ui/buttons/button2.h"

class CViewBack;

class CHintButton3 : public CButton2<CViewBack> {
 public:
  KV_CLASS_TAG(CHintButton3, CButton2<CViewBack>)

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

  bool HitTest(const TPoint& point) const override {
    if (CButton2<CViewBack>::HitTest(point)) return true;
    const auto* caption = CastByTag<CText>(animator_.GetModel("text"));
    if (!caption) return false;
    const TVec2 centre = caption->pos.GetValue();
    const float halfWidth = caption->Style().boxWidth * 0.5f, halfHeight = caption->Style().boxHeight * 0.5f;
    const float px = static_cast<float>(point.x), py = static_cast<float>(point.y);
    return centre.x - halfWidth <= px && px < centre.x + halfWidth && centre.y - halfHeight <= py &&
           py < centre.y + halfHeight;
  }
};
