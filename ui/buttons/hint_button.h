#pragma once
// The hint button of a panel: a CButton2 on "effects/hint_button.xml" with the picture
// "hint" that fires on the press, and only while its animator's "state" reads 0 (idle).
// The handler gets the command name + "_on".

#include <string>

#include "ui/buttons/button2.h"

template <class T>
class CHintButton : public CButton2<T> {
 public:
  // No tag of its own: it answers what the animated button answers. CButton2's tag,
  // reached through this class, would let a cast take any animated button for a hint
  // button, so the name is closed.
  static TClassTag ClassTag() = delete;

  CHintButton(TTexturePool* pool, const std::string& name, T* owner)
      : CButton2<T>(owner, pool, name, "hint", "effects/hint_button.xml") {}

  bool OnMouseDown(const TPoint& point) override {
    if (!CButton2<T>::OnMouseDown(point)) return false;
    if (!IsIdle()) return false;
    if (!this->locked_) this->Call(this->command_ + "_on");
    return true;
  }

  bool IsIdle() const { return this->animator_.GetHandleFloat("state") == 0.0f; }
  void Flash() {
    this->animator_.SetAnimation("flash");
    this->animator_.Update(0.0f);
  }
  // The nod after a hint; the button is busy while it plays.
  void PlayDownHint() { this->animator_.SetAnimation("down_hint"); }
  // The button's own names for the two: ready is idle, the down hint is the nod.
  bool IsReady() const { return IsIdle(); }
  void DownHint() { PlayDownHint(); }
};
