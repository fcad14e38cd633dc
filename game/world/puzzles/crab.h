#pragma once
// The crab of the aquarium (CRAB): it rests on the floor of the tank, walks along the
// floor's curve to snap at the thread when the magnet comes within its reach, and walks
// home when the magnet has gone.

#include "game/world/puzzles/aquarium_motion.h"
#include "game/world/entity.h"

class CAquarium;

class CCrab : public CEntity {
 public:
  enum : int32_t { kResting = 0, kSnapping = 1, kWalkingHome = 2 };
  static constexpr float kWalkLeft = 200.0f;
  static constexpr float kWalkRight = 520.0f;

  CCrab(TXmlNode& element, CView* view);
  ~CCrab() override;

  void Update(float dt) override;

  // The floor's height at x: the spline "0" of the animation "main".
  float CurveY(float x) const;
  // The magnet's whole-number centre lies in the box round the crab.
  bool MagnetInReach() const;
  void Retarget();
  void TryCut();

  int32_t GetWalkState() const { return state_; }
  float X() const { return x_; }
  float Y() const { return y_; }
  void PlaceAt(float x) { x_ = x, y_ = CurveY(x); }
  float TargetX() const { return targetX_; }
  void SetTarget(float x) { targetX_ = x, targetY_ = CurveY(x); }
  float HomeX() const { return homeX_; }
  const TAquariumSpeed& Speed() const { return speed_; }

 private:
  CAquarium* Tank() const;

  float x_ = 0.0f, y_ = 0.0f;
  float targetX_ = 0.0f, targetY_ = 0.0f;
  int32_t w_ = 0, h_ = 0;
  TAquariumSpeed speed_;
  float brakeDistance_ = 50.0f;
  float homeX_ = 0.0f, homeY_ = 0.0f;
  float dx_ = 0.0f, dy_ = 0.0f;
  int32_t state_ = kResting;
};
