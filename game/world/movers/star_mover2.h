#pragma once
// A star with a particle trail flying to the next free star slot of the build; it counts
// once it has arrived and goes when its trail has faded. Stars in flight are counted, so
// each one started aims at its own slot.

#include "anim/core/animator.h"
#include "engine/safe/safe_pointer.h"
#include "game/world/effects/base_effect.h"

class CQuestHost;
class TWindow;

class CStarMover2 : public CBaseEffect {
 public:
  KV_CLASS_TAG(CStarMover2, CBaseEffect)

  explicit CStarMover2(CQuestHost* build);
  // Arrives unless it has already, or the build is being torn down.
  ~CStarMover2() override;

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override;
  void OnFinish() override { Arrive(); }
  void Start() override;

  CAnimator& GetAnimator() { return animator_; }
  bool HasArrived() const { return arrived_; }
  static int StarFlightCount() { return flying_; }

 private:
  void Arrive();

  CAnimator animator_;
  CQuestHost* build_ = nullptr;
  TSafePointer<TWindow*> buildWindow_;
  float elapsed_ = 0.0f;
  float baseSize_ = 0.0f;
  float baseSpread_ = 0.0f;
  bool arrived_ = false;
  static int flying_;
};
