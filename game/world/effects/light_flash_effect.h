#pragma once
// The flashing lamps: while the mirror's place ("zercalo_place") is not picked, one of
// the first seven lamps flashes every second over a dim glow; once it is picked, all
// lamps brighten together and the effect ends.

#include <vector>

#include "engine/safe/safe_pointer.h"
#include "game/world/effects/base_effect.h"

class CQuestHost;

class CLightFlashEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CLightFlashEffect, CBaseEffect)

  struct TLamp {
    TSafePointer<CEntity*> object;
    float level = 0.03f;
    bool flashing = false;
  };
  static constexpr int kLampCount = 8;

  explicit CLightFlashEffect(CQuestHost* quest);

  void Update(float dt) override;

  const std::vector<TLamp>& Lamps() const { return lamps_; }

 private:
  void Flash(float dt);
  void Brighten(float dt);

  CQuestHost* quest_;
  std::vector<TLamp> lamps_;
  float timer_ = 0.0f;
  float interval_ = 0.01f;
};
