#pragma once
// The aquarium's food box: it rises from where it was used, tips over and pours 21
// portions of food, one every half second, then hides. At most one is current; the
// aquarium may end it early and take the box back.

#include "engine/safe/safe_pointer.h"
#include "game/world/movers/mover.h"

class CAquarium;

class CAquariumMover : public CMover {
 public:
  KV_CLASS_TAG(CAquariumMover, CMover)

  static constexpr int32_t kLastDrop = 20;  // the drop count that ends the pouring when passed
  static constexpr float kDropMilliseconds = 500.0f;

  // The box (taken from the hand) now belongs to the mover.
  CAquariumMover(CAquarium* aquarium, CEntity* box);
  ~CAquariumMover() override;

  void Update(float dt) override;
  void OnFinish() override;
  CEntity* GetCarriedEntity() const override { return box_.Get(); }

  // Gives the box up to the caller (the aquarium takes it back); null when it is gone.
  CEntity* ReleaseFood();
  CAquarium* GetAquarium() const { return aquarium_; }
  int32_t Drops() const { return drops_; }
  static CAquariumMover* Current();

 private:
  void DeleteFood();

  // Watched and given up once the aquarium takes it: a plain pointer dangled once the
  // aquarium had taken or deleted the box, and the box was deleted twice.
  TSafePointer<CEntity*> box_;
  CAquarium* aquarium_;
  CAnimFunction1D* turn_ = nullptr;  // "rotation" of the animation "turn"
  int32_t drops_ = 0;
  float dropTimer_ = 0.0f;  // milliseconds
};
