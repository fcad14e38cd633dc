#pragma once
// A particle burst from an animation file: it plays "start" (or a given animation) and
// lives until its particles are gone, "main_part_sys" (when there is one) has stopped
// emitting, and at least a second has passed.

#include <string>

#include "anim/core/animator.h"
#include "game/world/effects/base_effect.h"

class CQuestHost;
class TTexturePool;

class CParticleEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CParticleEffect, CBaseEffect)

  // The quest's pool, "start".
  CParticleEffect(CQuestHost* quest, const std::string& file);
  CParticleEffect(TTexturePool* pool, const std::string& file, const std::string& animation = "start");
  // "main_part_sys.cpos.pos" at (x, y).
  CParticleEffect(TTexturePool* pool, const std::string& file, float x, float y,
                  const std::string& animation = "start");
  // Both systems ("main_part_sys", "coin_part_sys") at (x, y), spread over the size.
  CParticleEffect(TTexturePool* pool, const std::string& file, float x, float y, float width, float height);

  void Draw() override { animator_.Draw(); }
  void Update(float dt) override;

  CAnimator& GetAnimator() { return animator_; }
  float GetAge() const { return age_; }

 private:
  void Load(TTexturePool* pool, const std::string& file);
  void SetVector(const char* path, float x, float y);
  void SetFloat(const char* path, float value);

  CAnimator animator_;
  float age_ = 0.0f;
};
