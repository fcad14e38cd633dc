#include "game/world/effects/carried_entity.h"

#include <algorithm>

#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"

bool IsInScene(const CEntity* entity) {
  CQuestHost* quest = entity->GetQuest();
  if (quest && quest->GetHand() == entity) return true;
  const CView* view = entity->GetView();
  if (!view) return false;
  const auto& list = view->Entities();
  return std::find(list.begin(), list.end(), entity) != list.end();
}

void DeleteIfCarried(CEntity* entity) {
  if (entity && !IsInScene(entity)) delete entity;
}
