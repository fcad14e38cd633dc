#pragma once

#include "game/world/effects/base_effect.h"
#include "game/world/entity.h"

namespace world_test {

// An effect that carries an entity, detached from its view, and owns it until it goes.
struct CCarryingEffect : CBaseEffect {
  explicit CCarryingEffect(CEntity* carried) : entity(carried) {}
  ~CCarryingEffect() override { delete entity; }
  void Update(float) override {}
  CEntity* GetCarriedEntity() const override { return entity; }
  CEntity* entity;
};

}  // namespace world_test
