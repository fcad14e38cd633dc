/*
 * Plays one particle burst and decides when it is over. The constructors go through Load first,
 * because the position and size handles are looked up in the animator that it fills; they then set
 * those handles and choose the animation. From there Update advances the animator and the age
 * together and raises finished_ at the end.
 */
#include "game/world/effects/particle_effect.h"

#include "game/world/script/quest_host.h"

CParticleEffect::CParticleEffect(CQuestHost* quest, const std::string& file)
    : CParticleEffect(quest ? quest->GetPool() : nullptr, file, "start") {}

CParticleEffect::CParticleEffect(TTexturePool* pool, const std::string& file, const std::string& animation) {
  Load(pool, file);
  animator_.SetAnimation(animation);
}

CParticleEffect::CParticleEffect(TTexturePool* pool, const std::string& file, float x, float y,
                                 const std::string& animation) {
  Load(pool, file);
  SetVector("main_part_sys.cpos.pos", x, y);
  animator_.SetAnimation(animation);
}

CParticleEffect::CParticleEffect(TTexturePool* pool, const std::string& file, float x, float y, float width,
                                 float height) {
  Load(pool, file);
  // The setters skip a path that the file lacks, so a file with only one of the two systems works
  // here too.
  for (const char* system : {"main_part_sys", "coin_part_sys"}) {
    const std::string at(system);
    SetVector((at + ".cpos.pos").c_str(), x, y);
    // The limits are offsets around the position, so the area is centred on it: a width of 80
    // gives -40 to 40.
    SetFloat((at + ".cpos.gor.min").c_str(), -width / 2);
    SetFloat((at + ".cpos.gor.max").c_str(), width / 2);
    SetFloat((at + ".cpos.vert.min").c_str(), -height / 2);
    SetFloat((at + ".cpos.vert.max").c_str(), height / 2);
  }
  animator_.SetAnimation("start");
}

void CParticleEffect::Load(TTexturePool* pool, const std::string& file) {
  animator_.SetTexturePool(pool);
  animator_.Load(file, false);
  animator_.Update(0.0f);
  age_ = 0.0f;
  finished_ = false;
}

void CParticleEffect::SetVector(const char* path, float x, float y) {
  if (CVectorHandle* handle = AsVectorHandle(animator_.GetHandle(path))) handle->SetValue(TVec2(x, y));
}

void CParticleEffect::SetFloat(const char* path, float value) {
  if (CFloatHandle* handle = AsFloatHandle(animator_.GetHandle(path))) handle->SetValue(value);
}

void CParticleEffect::Update(float dt) {
  animator_.Update(dt);
  age_ += dt;
  // Every particle system has an "emission" handle; only one still emitting keeps the
  // burst alive, or it would never end.
  const CFloatHandle* emission = AsFloatHandle(animator_.GetHandle("main_part_sys.emission"));
  const bool emitting = emission && emission->GetValue() != 0.0f;
  // The age keeps a burst alive while it has not yet emitted anything. Particles that are all gone
  // after 0.4 seconds still leave the effect running until its age passes 1.0; without a
  // "main_part_sys.emission" handle only the particles and the age count.
  if (!animator_.HasLiveParticles() && !emitting && age_ > 1.0f) finished_ = true;
}
