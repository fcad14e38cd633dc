#pragma once
// The name bubble of a table ingredient: the screen's shared "hint" text model in a talk
// bubble over the ingredient, kept inside the table. It hides early once the ingredient
// no longer wants it (or has gone).

#include <string>

#include "engine/math/rect.h"
#include "engine/safe/safe_pointer.h"
#include "game/level/ingredient.h"
#include "game/world/effects/talk.h"

class CGame;

class CIngrHint : public CTalk<CGame> {
 public:
  KV_CLASS_TAG(CIngrHint, CTalk<CGame>)

  CIngrHint(CGame* owner, CIngridient* ingredient, const std::string& text, int x, int y);

  void Update(float dt) override;

  TPoint GetPoint() const { return point_; }
  TPoint GetSize() const { return size_; }

 private:
  std::string text_;
  TSafePointer<CIngridient*> ingredient_;
  TPoint point_;
  TPoint size_;
};

// The bubble's point: x within [20 + w/2, 770 - w/2], y within [20 + h/2, 750 - h/2].
TPoint ClampIngredientBubble(TPoint at, int32_t w, int32_t h);
