#pragma once
// The build mode of a restaurant, so far only what the quest needs of it: its class tag
// and the script functions the quest registers for it, which do nothing yet.

#include <string>

#include "game/quest/quest.h"

class CBuild : public CQuest {
 public:
  KV_CLASS_TAG(CBuild, CQuest)
  using CQuest::CQuest;

  void ShowTools(std::string show) {}
  void AllowTask(std::string id, std::string allow) {}
  std::string CheckTask(std::string id) { return std::string(); }
  void ActivateTaskGroup(std::string group) {}
  std::string IsCompleted(std::string id) { return std::string(); }
  void ActivateTool(std::string id, std::string active) {}
  void AddBonus(std::string id) {}
  void StarFly(std::string id) {}
  void Switch(std::string id, std::string state) {}
  void ActivateLevel(std::string level) {}
  std::string ToolsIsOpen() { return std::string(); }
  void UnlockTools(std::string names) {}
  void ClearCleanHints() {}
  void PushCleanHint(std::string id) {}
};
