#pragma once
// Base of the particle system models: only what the animator asks of them, so far.

#include <string>

#include "anim/core/anim_model.h"

class IParticleSystem : public CAnimModel {
 public:
  KV_CLASS_TAG(IParticleSystem, CAnimModel)
  IParticleSystem(CAnimator* owner, std::string name) : CAnimModel(owner, name) {}
  virtual int GetParticleCount() const = 0;
};
