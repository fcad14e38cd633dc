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

// A mover ended before delivery owns what it carries: not deleted here it would never be
// freed; one already back in a view or the hand is that owner's to delete.
void DeleteIfCarried(CEntity* entity) {
  if (entity && !IsInScene(entity)) delete entity;
}
