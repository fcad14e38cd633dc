#pragma once
// Build-mode windows in a test: build files written into the temporary asset tree (the
// room pictures for every view), a progress record with Joe's scores, a day chooser and
// task lists the test sets up and reads back.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/engine_main.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "game/quest/build.h"
#include "game/quest/build_tasks.h"
#include "game/quest/build_tools.h"
#include "game/quest/day_chooser.h"
#include "tests/quest/quest_fixture.h"

namespace build_test {

// A task list whose answers the test sets.
class FakeTasks : public IBuildTasks {
 public:
  bool HasGroup(const std::string& id) override { return groups.count(id) > 0; }
  bool HasCashGroups() override { return !cash.empty(); }
  // With none left, the last group's id (here the last released, or none).
  std::string TakeCashGroup() override {
    ++cashTakes;
    if (cash.empty()) return released.empty() ? std::string() : released.back();
    std::string id = cash.front();
    cash.erase(cash.begin());
    released.push_back(id);
    return id;
  }
  TaskState FindTask(const std::string& id) override {
    auto found = tasks.find(id);
    return found == tasks.end() ? TaskState::kUnknown : found->second;
  }
  bool CheckTask(const std::string& id) override {
    checked.push_back(id);
    return checkAnswer;
  }
  void ActivateGroup(const std::string& id) override { activated.push_back(id); }
  void ActivateNextGroup() override { ++nextGroupCalls; }
  bool HasCurrentTask() override { return hasCurrent; }
  bool IsCurrentTaskDone() override { return currentDone; }
  bool IsListDone() override { return listDone; }
  bool CallCurrentTaskScript(const std::string& function, const std::string& argument, std::string* result) override {
    calls.push_back(function + ":" + argument);
    auto found = scriptAnswers.find(function);
    if (found == scriptAnswers.end()) return false;
    *result = found->second;
    return true;
  }

  std::set<std::string> groups;
  std::vector<std::string> cash, released, checked, activated, calls;
  std::map<std::string, TaskState> tasks;
  std::map<std::string, std::string> scriptAnswers;
  bool checkAnswer = true, hasCurrent = true, currentDone = false, listDone = false;
  int cashTakes = 0, nextGroupCalls = 0;
};

// A day chooser without pictures: a bare window, an open flag, a selected day.
class FakeChooser : public IDayChooser {
 public:
  FakeChooser() : window(std::make_unique<TWindow>()) {}
  TWindow* GetWindow() override { return window.get(); }
  bool IsOpen() const override { return open; }
  void SetOpen(bool value) override { open = value; }
  void MoveIn() override { open = true; }
  bool IsMoving() override { return moving; }
  void StandStill() override {}
  void FlashPlay() override { ++flashes; }
  void ShowNoMoney() override { ++noMoney; }
  // Day 0 is the played one (none when its state is below 0); opening the next days
  // selects day 1, whose state stays "nextState".
  int GetSelectedDay() const override { return state < 0 ? -1 : selected; }
  int GetDayState(int day) const override { return day == 0 ? state : day == 1 ? nextState : -1; }
  std::string GetDayId(int day) const override { return day == 0 ? "day1" : "day2"; }
  void SetDayState(int day, int value) override { (day == 0 ? state : nextState) = value; }
  void ShowDayMoney(int day) override { moneyShown += day == 0 ? 1 : 100; }
  void DoLevel(bool selected) override {
    if (selected) this->selected = 1;
    doLevels.push_back(selected);
    TSettings* settings = GetSettingsStore();
    atDoLevel.emplace_back(settings ? settings->GetUserInt("joe_days", 0) : -1, state);
  }
  void SelectNextLevel() override { ++nextSelections; }
  void SaveContent() override { ++saves; }

  std::unique_ptr<TWindow> window;
  bool open = false, moving = false;
  int state = 1, selected = 0, nextState = 1, flashes = 0, moneyShown = 0, nextSelections = 0, saves = 0, noMoney = 0;
  std::vector<bool> doLevels;
  std::vector<std::pair<int, int>> atDoLevel;  // the days counted and the day's state then
};

// A map location that is only its name.
class NamedLocation : public IQuestLocation {
 public:
  explicit NamedLocation(std::string name) : name_(std::move(name)) {}
  const std::string& GetName() const override { return name_; }

 private:
  std::string name_;
};

inline std::map<std::string, FakeTasks>& TaskLists() {
  static std::map<std::string, FakeTasks> lists;
  return lists;
}

inline FakeChooser*& LastChooser() {
  static FakeChooser* chooser = nullptr;
  return chooser;
}

inline std::vector<std::string>& ModalTexts() {
  static std::vector<std::string> texts;
  return texts;
}

class BuildModeTest : public quest_test::QuestTest {
 protected:
  void SetUp() override {
    QuestTest::SetUp();
    if (IsSkipped()) return;
    std::vector<std::string> files = {"effects/panel_move.xml", "effects/panel_money.xml", "images/panel.png",
                                      "images/panel_level.png", "effects/hint_button_q.xml"};
    for (const char* set : {"middle", "switch", "knopka_tools"})
      for (const char* state : {"", "_down", "_move", "_gray"})
        files.push_back(std::string("buttons/") + set + state + ".png");
    for (const std::string& file : files)
      Assets().Write("assets/" + file, testing_support::ReadFile(testing_support::SourceDir() / "assets" / file));
    TaskLists().clear();
    ModalTexts().clear();
    // The task lists are named by their view ("" for a view the test left without one).
    SetBuildTasksLookup([](CView* view) -> IBuildTasks* {
      auto found = TaskLists().find(view->GetName());
      return found == TaskLists().end() ? nullptr : &found->second;
    });
    SetDayChooserFactory([](CBuild*) -> std::unique_ptr<IDayChooser> {
      auto chooser = std::make_unique<FakeChooser>();
      LastChooser() = chooser.get();
      return chooser;
    });
    TQuestServices services = GetQuestServices();
    services.openModalText = [](CQuest*, const std::string& text, const std::string&) -> TWindowFader* {
      ModalTexts().push_back(text);
      return nullptr;
    };
    InstallQuestServices(services);
    progress_ = StartGameProgress(settings_);
    progress_->mBuildInfo["joe"].price_min = 20;
    progress_->mBuildInfo["joe"].price_max = 50;
    progress_->mBuildInfo["joe"].daily_max = 600;
    progress_->mCScores["joe"] = TScoreRecord(0, 1, 6);
    progress_->mBScores["joe"] = TScoreRecord(0, 1, 5);
  }
  void TearDown() override {
    ShutdownWindowsWithoutSaving();
    EndGameProgress();
    SetBuildTasksLookup(nullptr);
    SetDayChooserFactory(nullptr);
    SetToolsPanelFactory(nullptr);
    ResetBuildTools();
    QuestTest::TearDown();
  }

  // quests/build_<name>/<name>.xml around the body; every view named in views gets the
  // room's pictures.
  void WriteBuild(const std::string& name, const std::string& body, const std::vector<std::string>& views = {"room"}) {
    const std::string folder = "assets/quests/build_" + name + "/";
    for (const std::string& view : views)
      for (const char* file : {"page0.png", "batch.xml", "layers.xml"})
        Assets().Write(folder + view + "/" + file,
                       testing_support::ReadFile(Assets().Root() / "assets/quests/quest_test/room" / file));
    Assets().Write(folder + name + ".xml", "<BUILDQUEST>" + body + "</BUILDQUEST>");
  }
  // A build loaded and opened on top (the window manager owns it).
  CBuild& OpenBuild(const std::string& name) {
    auto* build = new CBuild;
    build->LoadBuild(name);
    OpenWindow(build);
    chooser_ = LastChooser();
    return *build;
  }
  // The build `name` of a map location named `location`, loaded and opened on top.
  CBuild& OpenBuildOf(const std::string& location, const std::string& name) {
    auto* build = new CBuild(&locations_.emplace_back(location));
    build->LoadBuild(name);
    OpenWindow(build);
    chooser_ = LastChooser();
    return *build;
  }
  std::string User(const std::string& key) { return settings_.GetUserString(key, ""); }

  std::deque<NamedLocation> locations_;  // outlive the builds, which the window manager deletes
  TGameProgress* progress_ = nullptr;
  FakeChooser* chooser_ = nullptr;
};

}  // namespace build_test
