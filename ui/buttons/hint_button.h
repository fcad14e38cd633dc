#pragma once
// The hint button of a panel: a CButton2 on "effects/hint_button.xml" with the picture
// "hint" that fires on the press, and only while its animator's "state" reads 0 (ready).
// The handler gets the command name + "_on".

#include <string>

#include "ui/buttons/button2.h"

template <class T>
class CHintButton : public CButton2<T> {
 public:
  KV_CLASS_TAG(CHintButton, CButton2<T>)
  CHintButton(T* owner, TTexturePool* pool, const std::string& name)
      : CButton2<T>(owner, pool, name, "hint", "effects/hint_button.xml") {}

  bool OnMouseDown(const TPoint& point) override {
    if (!CButton2<T>::OnMouseDown(point)) return false;
    if (!IsReady()) return false;
    if (!this->locked_) this->Call(this->command_ + "_on");
    return true;
  }

  bool IsReady() const { return this->animator_.GetHandleFloat("state") == 0.0f; }
  bool IsIdle() const { return IsReady(); }  // the cooking day's name for it
  void Flash() {
    this->animator_.SetAnimation("flash");
    this->animator_.Update(0.0f);
  }
  // The nod after a hint; the button is busy while it plays.
  void DownHint() { this->animator_.SetAnimation("down_hint"); }
  void PlayDownHint() { DownHint(); }  // the cooking day's name for it
};
