#pragma once
// Path movers: a copy of an entity's picture in a sprite "entity" of the mover's own
// animator, moved, scaled and turned along the functions "moving", "scaling" and
// "rotation" of the file's animation "move". The kinds decide where the path leads and
// what happens on arrival.

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "engine/assets/batch.h"
#include "engine/math/rect.h"
#include "game/world/effects/base_effect.h"

class CAnimFunction1D;
class CAnimFunction2D;
class CEntity;

class CMover : public CBaseEffect {
 public:
  KV_CLASS_TAG(CMover, CBaseEffect)

  CMover(CEntity* entity, const std::string& file);

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override { animator_.Update(dt); }
  void Start() override;

  // Centre points of the picture at both ends; a path of three keys waits, then flies.
  void SetPath(const TPoint& from, const TPoint& to);
  void SetScaling(double from, double to);
  void SetScaleEnd(double to);
  void SetRotation(double fromDegrees, double toDegrees);

  CAnimator& GetAnimator() { return animator_; }
  const TPoint& GetStartPoint() const { return start_; }

 protected:
  // The path function has stopped (or there is none).
  bool PathStopped() const;

  TBatchImage image_;
  CAnimator animator_;
  TPoint start_, end_;
  double startScale_ = 1.0, endScale_ = 1.0;
  double startAngle_ = 0.0, endAngle_ = 0.0;
  CAnimFunction2D* path_ = nullptr;
  CAnimFunction1D* scaling_ = nullptr;
  CAnimFunction1D* rotation_ = nullptr;
  bool started_ = false;
};
