/*
 * Plays one particle animation and finishes after the first update that leaves no particle alive.
 */
#include "game/world/effects/heart_to_money.h"

CHeartToMoney::CHeartToMoney(TTexturePool* pool) {
  animator_.SetTexturePool(pool);
  animator_.Load("scripts/heart_to_money.xml", false);
  animator_.SetAnimation("go");
}

void CHeartToMoney::Update(float dt) {
  animator_.Update(dt);
  if (!animator_.HasLiveParticles()) finished_ = true;
}
