#pragma once
// A fish of the aquarium (FISH): it swims from one half of the tank to the other,
// goes for the thread while it is hungry and the magnet hangs low, and for the food
// portion it is given. It bites the thread through when the thread passes its mouth.

#include <string>

#include "game/world/puzzles/aquarium_motion.h"
#include "game/world/entity.h"

class CAquarium;
struct TFoodPortion;

class CFish : public CEntity {
 public:
  enum : int32_t { kWander = 0, kGoForThread = 1, kGoForFood = 2 };

  CFish(TXmlNode& element, CView* view);
  ~CFish() override;

  void Update(float dt) override;

  // A target in the other half of the tank; the fish turns toward it.
  void NewTarget();
  // The target follows the thread (going for it) or the food.
  void Chase();
  // The thread inside the mouth's span at the fish's height is bitten through.
  void TryBite(float dx);
  // The portion inside the box before the head is eaten.
  void TryEat();

  int32_t GetSwimState() const { return state_; }
  void SetSwimState(int32_t state) { state_ = state; }
  TFoodPortion* GetFood() const { return food_; }
  void SetFood(TFoodPortion* food) { food_ = food; }
  void SetActive(bool active) { active_ = active; }
  bool IsActive() const { return active_; }

  float X() const { return x_; }
  float Y() const { return y_; }
  void PlaceAt(float x, float y) { x_ = x, y_ = y; }
  float TargetX() const { return targetX_; }
  float TargetY() const { return targetY_; }
  void SetTarget(float x, float y) { targetX_ = x, targetY_ = y; }
  float HeadX() const { return headX_; }
  int32_t Width() const { return w_; }
  const TAquariumSpeed& Speed() const { return speed_; }

 private:
  CAquarium* Tank() const;
  // Mirrors the fish toward a target on the other side and plays "switch".
  void TurnToward(float dx);
  void PlaceSprite();

  float x_ = 0.0f, y_ = 0.0f;
  float targetX_ = 0.0f, targetY_ = 0.0f;
  float headX_ = 0.0f, headY_ = 0.0f;
  int32_t w_ = 0, h_ = 0;
  TAquariumSpeed speed_;
  bool active_ = false;
  int32_t brakeDistance_ = 50;
  int32_t verticalRange_ = 200;
  float headOffsetX_ = 0.0f, headOffsetY_ = 0.0f;
  TFoodPortion* food_ = nullptr;  // owned by the aquarium's food list
  int32_t state_ = kWander;
};
