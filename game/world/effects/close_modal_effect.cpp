/*
 * Starts "close" through the effect's modal animator; a null effect, or one giving no animator, is
 * passed over.
 */
#include "game/world/effects/close_modal_effect.h"

#include "anim/core/animator.h"
#include "game/world/effects/base_effect.h"

void CloseModalEffect(CBaseEffect* effect) {
  CAnimator* animator = effect ? effect->GetModalAnimator() : nullptr;
  if (animator && animator->GetCurrentAnimationName() != "close") animator->SetAnimation("close");
}
