#pragma once
// The hint button of the quest and build panels: a CButton2 on
// "effects/hint_button_q.xml" with the pictures "middle_blue". A release counts only
// while the animator's "state" reads 0; a locked button swallows it; with flash after
// click the button nods ("down_hint") after calling its panel.

#include <string>

#include "ui/buttons/button2.h"

class IPanel;

class CHintButton2 : public CButton2<IPanel> {
 public:
  CHintButton2(TTexturePool* pool, IPanel* owner, const std::string& name)
      : CButton2<IPanel>(owner, pool, name, "middle_blue", "effects/hint_button_q.xml") {}

  bool OnMouseUp(const TPoint& point) override {
    if (!HitTest(point)) return false;
    if (!IsIdle()) return false;
    if (locked_) return true;
    CButton2<IPanel>::OnMouseUp(point);
    if (flashAfterClick_) animator_.SetAnimation("down_hint");
    return true;
  }
  bool IsIdle() const { return animator_.GetHandleFloat("state") == 0.0f; }
  void SetFlashAfterClick(bool on) { flashAfterClick_ = on; }
  // The caption in the "text" model, drawn in the colour.
  void SetCaption(const std::string& text, uint32_t colour);

 private:
  bool flashAfterClick_ = true;
};
