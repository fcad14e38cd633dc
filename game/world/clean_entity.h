#pragma once
// A cleaning spot: an entity that a held tool cleans with strokes of the mouse. The view
// walks spots for the strokes, the hint shines and the check after a tool was used;
// what a stroke, a hint or a shine does is the spot's own.

#include "game/world/entity.h"

class CCleanEntity : public CEntity {
 public:
  KV_CLASS_TAG(CCleanEntity, CEntity)

  using CEntity::CEntity;

  // A stroke of the held tool from the previous to the current point; true when the
  // stroke was taken and the view should test no further spot.
  virtual bool CleanStroke(const TPoint& previous, CEntity* spot, const TPoint& current) { return false; }
  virtual void ShowHint() {}
  virtual void HideHint() {}
  virtual void RefreshShine() {}
};
