#pragma once
// A sound played as an effect: once (it finishes when the sound ends) or in a loop (its
// owner ends it by raising its finished flag). Deleting it stops the sound.

#include <string>

#include "anim/core/animator.h"
#include "game/world/effects/base_effect.h"

class CSoundModel;

class CPlaySndEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CPlaySndEffect, CBaseEffect)

  CPlaySndEffect(const std::string& name, bool loop);

  void Update(float dt) override;

  bool IsLooping() const { return loop_; }
  const std::string& GetName() const { return name_; }
  CSoundModel* GetSoundModel() const { return sound_; }

 private:
  std::string name_;
  CAnimator animator_;
  CSoundModel* sound_ = nullptr;  // owned by the animator
  bool loop_ = false;
};
