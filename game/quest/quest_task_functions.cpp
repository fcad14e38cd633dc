// The quest's script functions for the panel's tasks, for sound and for leaving the
// location for the map.

#include "engine/sound/music_player.h"
#include "game/quest/quest.h"
#include "game/quest/quest_services.h"
#include "game/world/entity.h"
#include "ui/script/script_limits.h"

// The task calls do nothing without a task list (a quest whose panel is not built):
// they wrote through a null list.
void CQuest::Cash(std::string id) {
  if (testFlag_ || !tasks_) return;
  if (auto* entity = CastByTag<CEntity>(FindEntity(id))) tasks_->CashEntity(entity);
}

void CQuest::AddTask(std::string taskId, std::string second, std::string third) {
  if (testFlag_ || !tasks_) return;
  tasks_->AddPlaceItem(taskId, second, third);
}

void CQuest::AddCashTask(std::string id) {
  if (testFlag_ || !tasks_) return;
  tasks_->MoveCashTaskIn(id);
}

void CQuest::DeleteTask(std::string id) {
  if (testFlag_ || !tasks_) return;
  tasks_->MarkDone(id);
}

void CQuest::PlayEnvironment(std::string name) {
  CMusicPlayer* player = GetMusicPlayer();
  if (!player) return;
  if (name == "none") {
    player->StopEnvironment();
  } else {
    player->PlayEnvironment(name);
  }
}

void CQuest::LoadMap(std::string map) {
  if (testFlag_) return;
  // Loading a map mid-save closed the quest under its own save: the load waits for it.
  if (IsSaving()) {
    mapAfterSave_ = map;
    return;
  }
  // The click alert's hold would outlive the quest and keep the mouse blocked on the map.
  ReleaseClickAlert();
  ChargeScriptWork(kScriptOpenerInstructions);
  GetQuestServices().loadMap(this, map);
}

void CQuest::MapMessage(std::string luaText) {
  if (testFlag_) return;
  GetQuestServices().runMapScript(this, luaText);
}
