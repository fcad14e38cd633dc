#include "anim/particles/particle_models.h"

#include "anim/core/model_factory.h"

template class ParticleSystem<Particle, ParticleCreator<Particle>, TUpdate_Complex<Particle>>;
template class ParticleSystem<Particle, ParticleCreator<Particle>, TUpdate_Complex_Heart>;
template class ParticleSystem<ParticleAngleVel, AngleParticleCreator, TUpdate_Complex<ParticleAngleVel>>;
template class ParticleSystem<TexParticle, BreakParticleCreator, TUpdate_Complex2_breakable>;

namespace {

template <class T>
CHandle* Make(CAnimator* owner, const std::string& name) {
  return new T(owner, name);
}

}  // namespace

void RegisterParticleModels() {
  RegisterModelKeyword("part_system", &Make<CParticleSystem>);
  RegisterModelKeyword("break_particle", &Make<CBreakParticleSystem>);
  RegisterModelKeyword("particle_heart", &Make<CParticleSystemHeart>);
  RegisterModelKeyword("particle3", &Make<CParticleSystemAngle>);
}
