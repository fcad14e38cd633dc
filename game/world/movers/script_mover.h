#pragma once
// A script mover: an effect whose behaviour lives in one animation file. It plays one
// named animation and finishes when that animation has stopped playing.

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "game/world/effects/base_effect.h"

class TTexturePool;

class CScriptMover : public CBaseEffect {
 public:
  KV_CLASS_TAG(CScriptMover, CBaseEffect)

  // No animator: for kinds that make their own.
  CScriptMover() = default;
  // Loads the file through the pool, makes the animation current and advances twice
  // by 0.01 s.
  CScriptMover(TTexturePool* pool, const std::string& file, const std::string& animation);

  void Draw() override;
  void Update(float dt) override;
  // Plays the stored animation again from its start.
  void Start() override;

  // Makes another animation current; the stored name stays.
  void SetAnimation(const std::string& name);
  // The vector handle "pos.h".
  void SetPosition(float x, float y);
  CAnimator* GetAnimator() const { return animator_.get(); }

 protected:
  std::string animation_;
  std::unique_ptr<CAnimator> animator_;
};

// Whether the animator's current animation has stopped playing (its active function has
// run out, or without one its playing flag is down). An animator with no current
// animation never stops.
bool CurrentAnimationStopped(CAnimator& animator);
