#pragma once
// Deletes an entity once the animation of its own animator has ended (its hide).

#include "engine/safe/safe_pointer.h"
#include "game/world/effects/base_effect.h"

class CEntity;

class CDeleter : public CBaseEffect {
 public:
  KV_CLASS_TAG(CDeleter, CBaseEffect)

  explicit CDeleter(CEntity* entity) : entity_(entity) {}

  void Update(float dt) override;
  void OnFinish() override;

 private:
  TSafePointer<CEntity*> entity_;
};
