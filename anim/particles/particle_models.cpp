/*
 * Instantiates the particle system template for four record, creator and update combinations, and
 * ties each matching model class to its file keyword in the model factory.
 */
#include "anim/particles/particle_models.h"

#include "anim/core/model_factory.h"

// Explicit instantiation compiles the template's own members even when nothing calls them, so a
// type that doesn't fit can fail here.
template class ParticleSystem<Particle, ParticleCreator<Particle>, TUpdate_Complex<Particle>>;
template class ParticleSystem<Particle, ParticleCreator<Particle>, TUpdate_Complex_Heart>;
template class ParticleSystem<ParticleAngleVel, AngleParticleCreator, TUpdate_Complex<ParticleAngleVel>>;
template class ParticleSystem<TexParticle, BreakParticleCreator, TUpdate_Complex2_breakable>;

// Call before loading animation files that use these keywords.
void RegisterParticleModels() {
  RegisterModelKeyword("part_system", MakeModel<CParticleSystem>);
  RegisterModelKeyword("break_particle", MakeModel<CBreakParticleSystem>);
  RegisterModelKeyword("particle_heart", MakeModel<CParticleSystemHeart>);
  RegisterModelKeyword("particle3", MakeModel<CParticleSystemAngle>);
}
