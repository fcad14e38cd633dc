#pragma once
// The gear mechanism: turns the gears, their places, shadows and the handle at the
// speeds its file gives, until the first gear has made a little more than one full turn
// backwards; then it closes the view "mechanizm" and plays the stairs going down.

#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "game/world/effects/base_effect.h"

class CEntity;
class CQuestHost;

class CMechanizmMover : public CBaseEffect {
 public:
  KV_CLASS_TAG(CMechanizmMover, CBaseEffect)

  CMechanizmMover(const std::string& file, CQuestHost* quest);

  void Update(float dt) override;
  // Closes the view "mechanizm" through the view's own close.
  void OnFinish() override;

  struct TPart {
    CEntity* object;
    float speed;  // radians per second
  };
  const std::vector<TPart>& Parts() const { return parts_; }

 private:
  std::unique_ptr<CAnimator> animator_;  // speeds only; never drawn
  std::vector<TPart> parts_;
  CQuestHost* quest_;
};
