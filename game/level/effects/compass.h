#pragma once
// The compass bonus: an arrow at the pick point turns to the table ingredients the first
// waiting order still needs, one after the other, with the ingredient's icon; without a
// target it spins. After 10 s it blinks 16 times and goes. At most one is current.

#include <list>

#include "anim/core/animator.h"
#include "engine/safe/safe_pointer.h"
#include "game/level/effects/effect_timer.h"
#include "game/level/ingredient.h"
#include "game/level/orders/order.h"
#include "game/world/effects/base_effect.h"

class CGame;
class Item;

class CCompas : public CBaseEffect {
 public:
  KV_CLASS_TAG(CCompas, CBaseEffect)
  static constexpr float kLife = 10.0f, kSpinSpeed = 4.0f;

  struct TTarget {
    TSafePointer<CIngridient*> ingredient;
    Item* item = nullptr;
    TVec2 point;
  };

  explicit CCompas(CGame* owner);
  ~CCompas() override;

  void DrawOver() override;
  void Update(float dt) override;
  void Start() override;

  void PlaceExplosion(int x, int y);

  // The compass made last and still alive, or null.
  static CCompas* GetCurrent();

  float GetArrowAngle() const { return angle_; }
  const std::list<TTarget>& GetTargets() const { return targets_; }
  const TTarget* GetCurrentTarget() const { return current_; }
  int GetBlinkCount() const { return clock_.blinks; }
  CAnimator& GetAnimator() { return animator_; }

 private:
  void SearchTargets();
  void Aim(float dt);

  CGame* owner_;
  CAnimator animator_;
  TVec2 pos_;
  float angle_ = 0.0f;
  std::list<TTarget> targets_;
  const TTarget* current_ = nullptr;
  CIngridient* shownIngredient_ = nullptr;  // compared only, never used
  TSafePointer<COrder*> order_;
  TBlinkingLife clock_;
  bool started_ = false;
};

// The angle of (x, y) in radians, between -pi/2 and 3pi/2 (0 for the null vector).
float CompassAngle(float x, float y);
