#pragma once
// The quest window of a location and the build mode of a restaurant, so far only with
// what the screen switches use of them beyond the scene host: the name of the view last
// asked for and the enter operation.

#include <string>
#include <vector>

#include "game/world/quest_host.h"

class CQuest : public CQuestHost {
 public:
  KV_CLASS_TAG(CQuest, CQuestHost)

  // The window's name is the quest's name; its saved state lives under name + "_save".
  explicit CQuest(const std::string& name);

  // The quest file, then the location's character.
  bool LoadQuest() override {
    if (!CQuestHost::LoadQuest()) return false;
    CreateCharacter();
    return true;
  }

  // The location becomes the player's current one (first-visit hook, music, opener
  // events as they come).
  void EnterLocation() override { ++enterCount_; }
  // Shows the named view.
  void SwitchView(const std::string& view) override {
    requestedView_ = view;
    CQuestHost::SwitchView(view);
  }
  const std::string& GetRequestedView() const { return requestedView_; }
  int EnterCount() const { return enterCount_; }

 private:
  std::string requestedView_;
  int enterCount_ = 0;
};

// The build mode, so far with what its build view, buyable objects and effects ask of
// it (build.cpp): the build file lives in "quests/build_<name>/", the task list is kept
// by its view, checked tasks are recorded, and a rise effect shows the object and fades
// its glow.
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

 private:
  std::vector<std::string> checkedTasks_;
  int noMoneyCount_ = 0;
  CTaskManager* tasks_ = nullptr;
};

// A switch into a quest ends by entering its location.
inline void ActivateSwitchTarget(CQuest* quest) { quest->EnterLocation(); }
