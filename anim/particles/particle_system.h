#pragma once
// Base of the particle system models: what the animator, effects and game code ask of
// any of the four kinds (particle_models.h).

#include <string>

#include "anim/core/anim_model.h"
#include "engine/assets/texture.h"

class IParticleSystem : public CAnimModel {
 public:
  KV_CLASS_TAG(IParticleSystem, CAnimModel)
  IParticleSystem(CAnimator* owner, const std::string& name) : CAnimModel(owner, name) {}

  // Particles alive after the last step.
  virtual int GetParticleCount() const = 0;
  // The owning animator's pool texture for the name (an atlas item draws only its item).
  virtual void SetTexture(const std::string& name) = 0;
  virtual TSafePointer<TTexture*> GetTexture() const = 0;
};
