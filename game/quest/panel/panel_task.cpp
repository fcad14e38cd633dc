/*
 * Holds the common part of a task card and tells whether its animation still plays. The card
 * animator is optional, so it is tested before use.
 */
#include "game/quest/panel/panel_task.h"

#include "anim/core/animation.h"
#include "game/world/script/quest_host.h"

IPanelTask::IPanelTask(ICollectPanel* owner, CQuestHost* quest, const std::string& name, const std::string& kind,
                       bool withCardAnimator)
    : animator_(withCardAnimator ? std::make_unique<CAnimator>() : nullptr),
      name_(name),
      kind_(kind),
      owner_(owner),
      quest_(quest) {
  // The texture pool comes from the quest, so a card without one gets no pool here.
  if (quest_ && animator_) animator_->SetTexturePool(quest_->GetPool());
}

IPanelTask::~IPanelTask() = default;

bool IPanelTask::IsAnimating() {
  CAnimator::CAnim* current = animator_ ? animator_->GetCurrentAnimation() : nullptr;
  return current && current->IsPlaying();
}
