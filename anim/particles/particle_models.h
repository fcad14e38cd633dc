#pragma once
// The four particle system models an animation file can hold:
//
//   "part_system"     CParticleSystem        quads: motion, COLOR, SIZE, ANGLE
//   "particle_heart"  CParticleSystemHeart   the same, and a kill line (UPDATE granica)
//   "particle3"       CParticleSystemAngle   quads that turn at a drawn rate (CANGLE_VEL)
//   "break_particle"  CBreakParticleSystem   a picture cut into triangles that fly apart
//
// Child handles: "emission" (particles kept alive), "first_init" (a non-zero value
// restarts the system at the next update) and the creator's functions ("cpos", "cvel",
// "cacc", "cgrav", "ctanacc", "cage", "cangle", "csize", "cfrict", "cangle_vel").

#include "anim/particles/particle_creator.h"
#include "anim/particles/particle_system_template.h"
#include "anim/particles/particle_update.h"

class CParticleSystem : public ParticleSystem<Particle, ParticleCreator<Particle>, TUpdate_Complex<Particle>> {
 public:
  KV_CLASS_TAG(CParticleSystem, IParticleSystem)
  using ParticleSystem::ParticleSystem;
};

class CParticleSystemHeart : public ParticleSystem<Particle, ParticleCreator<Particle>, TUpdate_Complex_Heart> {
 public:
  KV_CLASS_TAG(CParticleSystemHeart, IParticleSystem)
  using ParticleSystem::ParticleSystem;
};

class CParticleSystemAngle
    : public ParticleSystem<ParticleAngleVel, AngleParticleCreator, TUpdate_Complex<ParticleAngleVel>> {
 public:
  KV_CLASS_TAG(CParticleSystemAngle, IParticleSystem)
  using ParticleSystem::ParticleSystem;
};

class CBreakParticleSystem : public ParticleSystem<TexParticle, BreakParticleCreator, TUpdate_Complex2_breakable> {
 public:
  KV_CLASS_TAG(CBreakParticleSystem, IParticleSystem)
  using ParticleSystem::ParticleSystem;
};

// Registers the four keywords with the model factory.
void RegisterParticleModels();
