#pragma once
// The stars over an object under the mouse, or over an object that the held item can
// be applied to. Every live one is listed, so that a click can stop them all.

#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "game/world/effects/base_effect.h"

class CEntity;

class CMouseOver : public CBaseEffect {
 public:
  KV_CLASS_TAG(CMouseOver, CBaseEffect)

  // Stars rising from the entity's own shape, at its place on the screen.
  CMouseOver(CEntity* entity, const std::string& file);
  ~CMouseOver() override;

  void Draw() override { animator_.Draw(); }
  // "star" ends once it has stopped and its particles are gone; "stop" once the
  // particles are gone.
  void Update(float dt) override;

  CAnimator& GetAnimator() { return animator_; }

  // Makes "stop" current on every live mouse-over effect.
  static void Stop();
  static bool AnyAlive() { return !Live().empty(); }
  static const std::vector<CMouseOver*>& Live() { return live_; }

 private:
  CAnimator animator_;
  static std::vector<CMouseOver*> live_;
};
