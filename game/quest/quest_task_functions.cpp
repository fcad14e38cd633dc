// The quest's script functions for the panel's tasks, for sound and for leaving the
// location for the map.

#include "engine/sound/music_player.h"
#include "game/quest/quest.h"
#include "game/quest/quest_services.h"
#include "game/world/entity.h"
#include "ui/script/script_limits.h"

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
  if (IsSaving()) {
    mapAfterSave_ = map;
    return;
  }
  ReleaseClickAlert();
  ChargeScriptWork(kScriptOpenerInstructions);
  GetQuestServices().loadMap(this, map);
}

void CQuest::MapMessage(std::string luaText) {
  if (testFlag_) return;
  GetQuestServices().runMapScript(this, luaText);
}
