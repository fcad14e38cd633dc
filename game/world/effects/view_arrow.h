#pragma once
// The hint arrow that points to a neighbouring view. One at most: the quest makes no
// second while one is current, and sets its finished flag when it opens another view.

#include "game/world/movers/script_mover.h"

class CViewArrow : public CScriptMover {
 public:
  KV_CLASS_TAG(CViewArrow, CScriptMover)

  // Turned by the angle (degrees, clockwise for a positive angle) at the screen point.
  CViewArrow(TTexturePool* pool, float angle, int32_t x, int32_t y);
  ~CViewArrow() override;

  static CViewArrow* Current() { return current_; }

 private:
  static CViewArrow* current_;
};
