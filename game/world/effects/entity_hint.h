#pragma once
// A message bubble over a scene object: the localised text of an id, kept on the
// screen, opening downwards and then sideways; it goes when its "hide" has ended.

#include <string>

#include "anim/core/animator.h"
#include "engine/math/rect.h"
#include "game/world/effects/base_effect.h"

class CEntity;

class CEntityHint : public CBaseEffect {
 public:
  KV_CLASS_TAG(CEntityHint, CBaseEffect)

  CEntityHint(const std::string& textId, CEntity* entity);

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override;
  void Start() override { animator_.SetAnimation("activate"); }

  CAnimator& GetAnimator() { return animator_; }
  const TPoint& GetPoint() const { return point_; }
  const TPoint& GetSize() const { return size_; }

 private:
  CAnimator animator_;
  TPoint point_;
  TPoint size_;
};

// A size raised to the next even number when odd.
inline int32_t EvenUp(int32_t n) { return n % 2 != 0 ? n + 1 : n; }

// The bubble's anchor kept inside the screen: x in [w/2, 1024 − w/2], y in
// [h/2, 768 − h/2], the left and top bounds first.
TPoint ClampBubble(TPoint at, int32_t w, int32_t h);
