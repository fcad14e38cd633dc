/*
 * Reaches the quest and its texture pool through the owner panel, giving null where a link is
 * absent.
 */
#include "game/world/collect_panel.h"

#include "game/world/panel.h"
#include "game/world/script/quest_host.h"

CQuestHost* ICollectPanel::GetQuest() const { return ownerPanel_ ? ownerPanel_->GetOwner() : nullptr; }

TTexturePool* ICollectPanel::GetTexturePool() const {
  CQuestHost* quest = GetQuest();
  return quest ? quest->GetPool() : nullptr;
}
