/*
 * Destroys its entity once the current animation has stopped, or at the first update when there is
 * none.
 */
#include "game/world/effects/deleter.h"

#include "game/world/entity.h"
#include "game/world/movers/script_mover.h"

void CDeleter::Update(float) {
  if (entity_.IsNull()) {
    finished_ = true;
    return;
  }
  CAnimator* animator = entity_->GetAnimator();
  if (animator && animator->GetCurrentAnimation() && !CurrentAnimationStopped(*animator)) return;
  OnFinish();
}

void CDeleter::OnFinish() {
  CEntity* entity = entity_.Get();
  // Cleared before Destroy, so a second OnFinish finds no entity.
  entity_ = nullptr;
  finished_ = true;
  if (entity) entity->Destroy();
}
