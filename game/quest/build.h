#pragma once
// The build mode of a restaurant, so far with what its build view, buyable objects and
// effects ask of it (build.cpp): the build file lives in "quests/build_<name>/", the
// task list is kept by its view, checked tasks are recorded, and a rise effect shows the
// object and fades its glow. The rest of its script functions do nothing yet.

#include <string>
#include <vector>

#include "game/quest/quest.h"

class CBuild : public CQuest {
 public:
  KV_CLASS_TAG(CBuild, CQuest)
  using CQuest::CQuest;
  ~CBuild() override;

  std::string GetFolder() const override { return "quests/build_" + GetName() + "/"; }
  bool IsBuildMode() const override { return true; }
  void CheckTask(std::string taskId) override;
  // "quest" brings the build view back from under its dimming.
  void Switch(const std::string& mode) override;
  void ShowEffect(const std::string& id, const std::string& name) override;
  void ShowNoMoney() override;
  bool SetPanelTasks(CTaskManager* tasks) override;

  const std::vector<std::string>& CheckedTasks() const { return checkedTasks_; }
  int NoMoneyCount() const { return noMoneyCount_; }

  // ---- script functions ----
  void ShowTools(std::string show) {}
  void AllowTask(std::string id, std::string allow) {}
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

 private:
  std::vector<std::string> checkedTasks_;
  int noMoneyCount_ = 0;
  CTaskManager* tasks_ = nullptr;
};
