#pragma once
// The marker a hint puts on a quest entity, or on a point (the panel item to use). It
// plays "go" of "effects/quest_hint.xml" and goes once the animation has begun and its
// particles are gone, so its file must emit from the start.

#include "anim/core/animator.h"
#include "engine/math/rect.h"
#include "game/world/effects/base_effect.h"

class CEntity;
class TTexturePool;

class CQuestHintEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CQuestHintEffect, CBaseEffect)

  // Over the entity's "entity" part, on the screen.
  explicit CQuestHintEffect(CEntity* entity);
  CQuestHintEffect(TTexturePool* pool, int32_t x, int32_t y);

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override;
  void Start() override;

  CAnimator& GetAnimator() { return animator_; }
  const TPoint& GetPoint() const { return point_; }

 private:
  void Begin(TTexturePool* pool);

  CAnimator animator_;
  TPoint point_;
};
