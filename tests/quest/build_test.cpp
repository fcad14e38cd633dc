// The build mode: switching between the task panel and the day chooser, the day
// cycle, what the task list decides, modal messages around flying stars, the build's
// script functions, its music, and its save.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xml/xml_reads.h"
#include "game/quest/build_sounds.h"
#include "game/quest/build_tools.h"
#include "game/quest/panel/action_task.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/panel/build_panel.h"
#include "game/quest/panel/entity_task.h"
#include "game/quest/tools/tools_content.h"
#include "game/quest/tools/tools_panel.h"
#include "game/world/build_view.h"
#include "game/world/effects/confirm.h"
#include "game/world/effects/item_hint.h"
#include "game/world/entity.h"
#include "game/world/movers/star_mover2.h"
#include "game/world/view.h"
#include "tests/anim/xml_text.h"
#include "tests/quest/build_fixture.h"
#include "tests/quest/panel_fixture.h"
#include "tests/support/test_support.h"
#include "ui/script/script_limits.h"

namespace {

using build_test::BuildModeTest;
using build_test::FakeTasks;
using build_test::ModalTexts;
using build_test::TaskLists;
using quest_test::ServiceCalls;

const char* const kRoom = R"(<BUILD name="room" type="base" tex="back"/>)";

// Counts the requests to empty the hand, and leaves the hand as it is.
class CHandCountingBuild : public CBuild {
 public:
  using CBuild::CBuild;
  void PushFromHand(std::string, std::string) override { ++pushes; }
  int pushes = 0;
};

TEST_F(BuildModeTest, SwitchFollowsTheModeTheOpenPanelsTheTaskAndTheSlide) {
  struct Case {
    const char* mode = "";  // "" toggles
    bool chooserOpen = false, panelOpen = false, taskOpen = true, sliding = false;
    const char* allowPanel = "";
    bool expectChooser = false, expectPanel = false;
    const char* expectFade = "";
    // The tool in the hand ("tool_id"; none when null) and whether it stays there.
    const char* held = nullptr;
    bool expectHeld = false;
  } cases[] = {
      // toggling: the chooser comes up over the panel and darkens the scene
      {.panelOpen = true, .expectChooser = true, .expectFade = "true"},
      // toggling back needs an open task
      {.chooserOpen = true, .expectPanel = true, .expectFade = "false"},
      {.chooserOpen = true, .taskOpen = false, .expectChooser = true, .expectFade = "true"},
      // a view that allows no panel keeps the chooser and its scene bright, even when
      // the script had darkened it
      {.panelOpen = true, .allowPanel = "false", .expectChooser = true},
      {.chooserOpen = true, .allowPanel = "false", .expectChooser = true, .expectFade = "false"},
      {.mode = "quest", .chooserOpen = true, .allowPanel = "false", .expectChooser = true, .expectFade = "false"},
      {.mode = "level", .panelOpen = true, .expectChooser = true, .expectFade = "true"},
      {.mode = "level", .chooserOpen = true, .expectChooser = true, .expectFade = "true"},
      {.mode = "quest", .chooserOpen = true, .expectPanel = true, .expectFade = "false"},
      {.mode = "quest", .chooserOpen = true, .taskOpen = false, .expectChooser = true, .expectFade = "true"},
      {.mode = "quest", .panelOpen = true, .expectPanel = true},
      // nothing moves while a panel slides, and other modes do nothing
      {.panelOpen = true, .sliding = true, .expectPanel = true},
      {.mode = "level", .panelOpen = true, .sliding = true, .expectPanel = true},
      {.mode = "other", .panelOpen = true, .expectPanel = true},
      // the paint stays in the hand when the chooser or the panel comes up; a toggle and
      // other tools empty the hand
      {.mode = "level",
       .panelOpen = true,
       .expectChooser = true,
       .expectFade = "true",
       .held = "paint:paint",
       .expectHeld = true},
      {.mode = "level", .panelOpen = true, .expectChooser = true, .expectFade = "true", .held = "brush:brush"},
      {.mode = "quest",
       .chooserOpen = true,
       .expectPanel = true,
       .expectFade = "false",
       .held = "paint:paint",
       .expectHeld = true},
      {.mode = "quest", .chooserOpen = true, .expectPanel = true, .expectFade = "false", .held = "brush:brush"},
      {.panelOpen = true, .expectChooser = true, .expectFade = "true", .held = "paint:paint"},
  };
  WriteBuild("joe", kRoom);
  auto* counting = new CHandCountingBuild;
  counting->LoadBuild("joe");
  OpenWindow(counting);
  chooser_ = build_test::LastChooser();
  CBuild& build = *counting;
  CView* room = build.GetCurrentView();
  ASSERT_NE(room, nullptr);
  ASSERT_NE(room->GetLayer("box"), nullptr);
  auto* tool = new CEntity("tool", *room->GetLayer("box"), room);
  FakeTasks& tasks = TaskLists()["room"];
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("mode '") + c.mode + "' chooser " + (c.chooserOpen ? "open" : "closed"));
    for (int step = 0; step < 50; ++step) build.BuildPanel()->Update(0.1f);  // any slide has ended
    CastByTag<CBuildView>(room)->Fade(c.chooserOpen);
    if (!c.chooserOpen) room->SetFlag("fade", "");
    room->SetFlag("allow_panel", c.allowPanel);
    chooser_->open = c.chooserOpen;
    chooser_->moving = c.sliding;
    build.BuildPanel()->SetShown(c.panelOpen);
    tasks.hasCurrent = c.taskOpen;
    if (c.held) {
      tool->SetValue("tool_id", c.held);
      build.TakeIntoHand(tool);
    }
    counting->pushes = 0;
    build.Switch(c.mode);
    EXPECT_EQ(chooser_->open, c.expectChooser);
    EXPECT_EQ(build.BuildPanel()->IsShown(), c.expectPanel);
    EXPECT_EQ(room->GetFlag("fade"), c.expectFade);
    if (c.held) {
      EXPECT_EQ(counting->pushes == 0, c.expectHeld) << c.held;
    }
    build.ReleaseHand();
  }
  delete tool;
}

TEST_F(BuildModeTest, APlayedDayCountsHatsDaysAndTileStatesAndQueuesTheReportWhenAllowed) {
  struct Case {
    int state;
    bool won;
    float hats;
    int days, stateAfter;
    bool doLevel, scriptHook;
  } cases[] = {
      {1, true, 1, 1, 3, true, false},   // a first win: a hat, a day, passed high
      {1, false, 0, 1, 2, true, false},  // a first loss still counts the day
      {2, true, 1, 0, 3, false, true},   // a replay won: a hat, no day, the script asked
      {3, true, 0, 0, 3, false, true},   // a replay of a high pass adds nothing
  };
  WriteBuild("joe", std::string(kRoom) + R"(<SCRIPT content="function OnLevelPlayed(id) SetActor(id) end"/>)");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "state " << c.state << (c.won ? " won" : " lost"));
    settings_.SetUserInt("joe_days", 0);
    progress_->mBScores["joe"].value = 0;
    CBuild& build = OpenBuild("joe");
    chooser_->state = c.state;
    TaskLists()["room"].hasCurrent = true;
    build.LevelPlayed(c.won);
    EXPECT_FLOAT_EQ(progress_->GetBScore("joe"), c.hats);
    EXPECT_EQ(settings_.GetUserInt("joe_days", 0), c.days);
    EXPECT_EQ(chooser_->state, c.stateAfter);
    EXPECT_EQ(chooser_->doLevels.size(), c.doLevel ? 1u : 0u);
    // The opening of the next days comes first: the day is still open and not counted.
    if (c.doLevel) EXPECT_EQ(chooser_->atDoLevel, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(chooser_->nextState, 1);  // the day it then selected keeps its state
    EXPECT_EQ(chooser_->nextSelections, 1);
    EXPECT_EQ(chooser_->moneyShown, 1);  // the played day's money
    EXPECT_EQ(build.GetPortrait(), c.scriptHook ? "day1" : "candy");
    EXPECT_TRUE(build.BuildPanel()->IsShown());  // back to the task panel
    EXPECT_TRUE(build.Events().Openers().empty());
    CloseWindow(&build);
  }

  settings_.SetUserString("joe_allow_stats", "true");
  CBuild& build = OpenBuild("joe");
  // Scripts have filled the openers: the day's report is queued all the same.
  for (size_t i = 0; i < kScriptQueueItemCap; ++i) build.Events().AddScriptEvent(TEvent("Unknown"), false);
  build.LevelPlayed(true);
  ASSERT_EQ(build.Events().Openers().size(), kScriptQueueItemCap + 1);
  EXPECT_EQ(build.Events().Openers().back().type, "ShowResult");
  EXPECT_EQ(build.Events().Openers().back().Param(0), "joe_stats_daily");
  // With no report window the event is let go when it fires.
  build.Events().Fire(false);
  EXPECT_TRUE(build.Events().GetPending().type.empty());

  // The report is always the build's own daily one, whatever the event names.
  std::string report;
  SetReportOpener([&report](CBuild*, const std::string& statistics) { report = statistics; });
  TEvent other("ShowResult");
  other.parameters.push_back("western_stats_daily");
  build.Events().AddEvent(other, false);
  build.Events().Fire(false);
  EXPECT_EQ(report, "joe_stats_daily");
  EXPECT_EQ(build.Events().GetPending().type, "ShowResult");
  SetReportOpener(nullptr);
}

// The restaurant's own values (its stars, hats, days and figures) go by the name of the
// map location the build belongs to; the build's own values go by the build's name.
TEST_F(BuildModeTest, TheRestaurantsValuesGoByItsLocationsNameAndTheBuildsByItsOwn) {
  class CRecordedStats : public IMiniStats {
   public:
    explicit CRecordedStats(std::vector<std::string>* shownFor) : shownFor_(shownFor) {}
    bool IsShown() const override { return false; }
    void Show() override {}
    void Hide() override {}
    void SetValues(const std::string& location, int, int, int) override { shownFor_->push_back(location); }

   private:
    std::vector<std::string>* shownFor_;
  };
  std::vector<std::string> shownFor;
  SetMiniStatsFactory([&shownFor](CBuild*) { return std::make_unique<CRecordedStats>(&shownFor); });
  progress_->mCScores.clear();
  progress_->mBScores.clear();
  progress_->mCScores["corner"] = TScoreRecord(0, 1, 6);
  progress_->mBScores["corner"] = TScoreRecord(0, 1, 5);
  settings_.SetUserString("joe_allow_stats", "true");
  WriteBuild("joe", kRoom);
  CBuild& build = OpenBuildOf("corner", "joe");
  EXPECT_EQ(build.GetStarCounter()->GetRestaurant(), "corner");
  EXPECT_EQ(shownFor, std::vector<std::string>{"corner"});

  build.AddBonus("1");  // a full step of the corner's stars
  EXPECT_EQ(CStarMover2::StarFlightCount(), 1);
  build.FinishEffects();  // the star lands
  EXPECT_FLOAT_EQ(progress_->GetCScore("corner"), 1.0f);
  build.AddBonus("0.5");

  chooser_->state = 1;
  build.LevelPlayed(true);
  EXPECT_FLOAT_EQ(progress_->GetBScore("corner"), 1.0f);
  EXPECT_EQ(settings_.GetUserInt("corner_days", 0), 1);
  EXPECT_EQ(settings_.GetUserInt("joe_days", 0), 0);
  EXPECT_EQ(shownFor, (std::vector<std::string>{"corner", "corner", "corner"}));
  ASSERT_EQ(build.Events().Openers().size(), 1u);
  EXPECT_EQ(build.Events().Openers()[0].Param(0), "joe_stats_daily");
  build.SaveQuest();
  EXPECT_EQ(User("joe_score_part"), "0.500000");
  EXPECT_EQ(User("corner_score_part"), "");
  SetMiniStatsFactory(nullptr);
}

// A film shown from a completed restaurant holding a deposit lets the report open after
// each of its days; without a deposit, or not completed, nothing changes.
TEST_F(BuildModeTest, AFilmFromACompletedRestaurantWithADepositAllowsTheReport) {
  struct Case {
    int deposit;
    bool completed;
    const char* allowed;
  } cases[] = {{120, true, "true"}, {0, true, ""}, {120, false, ""}};
  WriteBuild("joe", kRoom);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "deposit " << c.deposit << (c.completed ? " completed" : ""));
    settings_.SetUserString("joe_allow_stats", "");
    progress_->mBuildInfo["joe"].deposit = c.deposit;
    progress_->mBuildInfo["joe"].completed = false;
    SetRestaurantCompletedQuery([&c](const std::string& name) { return c.completed && name == "joe"; });
    CBuild& build = OpenBuild("joe");
    build.ShowFilm("movie2", "", "");
    EXPECT_EQ(User("joe_allow_stats"), c.allowed);
    EXPECT_EQ(quest_test::ServiceCalls().back(), "film:movie2|");
    CloseWindow(&build);
  }
  SetRestaurantCompletedQuery(nullptr);
}

TEST_F(BuildModeTest, EntityHooksAreGatedByTheCurrentTask) {
  WriteBuild("joe", kRoom);
  CBuild& build = OpenBuild("joe");
  FakeTasks& tasks = TaskLists()["room"];
  tasks.hasCurrent = false;
  EXPECT_TRUE(build.OnEntityPick("sofa", "pick_panel"));
  EXPECT_TRUE(build.OnEntityPick("sofa", "open"));
  EXPECT_FALSE(build.OnEntityPick("sofa", "Pick"));
  tasks.hasCurrent = true;
  EXPECT_FALSE(build.OnEntityPick("sofa", "Pick"));  // the task script has no DoPick
  tasks.scriptAnswers["DoPick"] = "true";
  EXPECT_TRUE(build.OnEntityPick("sofa", "Pick"));
  tasks.scriptAnswers["DoPick"] = "false";
  EXPECT_FALSE(build.OnEntityPick("sofa", "Pick"));
  EXPECT_EQ(tasks.calls.back(), "DoPick:sofa");
  tasks.listDone = true;
  EXPECT_TRUE(build.OnEntityPick("sofa", "Pick"));
}

TEST_F(BuildModeTest, NextTaskStartsAKnownGroupAndOtherwiseOpensTheChooserUnlessTheViewWaits) {
  WriteBuild("joe",
             std::string(kRoom) + R"(<SCRIPT content="function StartTask(id, when) started = id SetActor(id) end"/>)");
  CBuild& build = OpenBuild("joe");
  FakeTasks& tasks = TaskLists()["room"];
  tasks.groups = {"furniture"};
  EXPECT_EQ(build.NextTask("furniture"), "true");
  EXPECT_EQ(build.GetPortrait(), "furniture");
  EXPECT_FALSE(chooser_->open);

  build.GetCurrentView()->SetFlag("wait_change", "true");
  EXPECT_EQ(build.NextTask("nothing"), "false");
  EXPECT_FALSE(chooser_->open);
  build.GetCurrentView()->SetFlag("wait_change", "");
  EXPECT_EQ(build.NextTask("nothing"), "false");
  EXPECT_TRUE(chooser_->open);

  build.SetTestFlag(true);
  EXPECT_EQ(build.NextTask("furniture"), "false");
  build.SetTestFlag(false);
}

TEST_F(BuildModeTest, AMessageWaitsForAFlyingStarOnlyWhenNothingIsPendingAndASaveOpensIt) {
  WriteBuild("joe", kRoom);
  CBuild& build = OpenBuild("joe");
  auto* star = new CStarMover2(nullptr);  // one star in flight
  build.ModalTextMessage("first", "");
  EXPECT_TRUE(ModalTexts().empty());
  EXPECT_EQ(build.Events().GetPending().Param(0), "first");
  build.ModalTextMessage("second", "");  // the first one's event is pending: at once
  EXPECT_EQ(ModalTexts(), std::vector<std::string>{"second"});
  build.Update(0.1f);
  EXPECT_EQ(ModalTexts().size(), 1u);
  delete star;  // landed
  build.Update(0.1f);
  EXPECT_EQ(ModalTexts(), (std::vector<std::string>{"second", "first"}));

  star = new CStarMover2(nullptr);
  build.Events().ClearPending();
  build.ModalTextMessage("third", "");
  EXPECT_EQ(ModalTexts().size(), 2u);
  build.SaveQuest();  // finishing the effects opens the waiting message
  EXPECT_EQ(ModalTexts().back(), "third");
  delete star;
}

// The build answers its own buttons only: the day chooser opens the pause menu itself.
TEST_F(BuildModeTest, AMenuCommandToTheBuildDoesNothing) {
  WriteBuild("joe", kRoom);
  CBuild& build = OpenBuild("joe");
  build.OnCommand("menu");
  build.OnCommand("anything");
  EXPECT_TRUE(ServiceCalls().empty());
}

// With every cash group out, AllowTask starts the list's last group again, as the
// task list names it when no cash group is left.
TEST_F(BuildModeTest, AllowTaskWithNoCashGroupLeftStartsTheLastGroup) {
  for (const char* file : {"effects/task.xml", "effects/taskmanager.xml"})
    Assets().Write(std::string("assets/") + file,
                   testing_support::ReadFile(testing_support::SourceDir() / "assets" / file));
  SetBuildTasksLookup(nullptr);
  WriteBuild("joe", R"(<BUILD name="room" type="base" tex="back"><TASKLIST><TASKGROUP id="g"/>
                         <CASH><TASKGROUP id="c"/></CASH></TASKLIST></BUILD>
                       <SCRIPT content="function StartTask(id, when) starts = (starts or '') .. id .. ';' SetActor(starts) end"/>)");
  CBuild& build = OpenBuild("joe");
  build.AllowTask("room", "");
  build.AllowTask("room", "3");
  EXPECT_EQ(build.GetPortrait(), "c;c;");
}

TEST_F(BuildModeTest, ScriptFunctionsAskTheTaskListsInViewOrder) {
  WriteBuild("joe",
             R"(<BUILD name="hall" type="child"/><BUILD name="room" type="base"/>
                <SCRIPT content="function StartTask(id, when) starts = (starts or '') .. id .. ';' SetActor(starts) end"/>)",
             {"hall", "room"});
  CBuild& build = OpenBuild("joe");
  // The first build view has no task list: CheckTask answers "true" at once.
  EXPECT_EQ(build.CheckTaskDone("anything"), "true");

  FakeTasks& hall = TaskLists()["hall"];
  FakeTasks& room = TaskLists()["room"];
  hall.tasks["wipe"] = IBuildTasks::TaskState::kOpen;
  room.tasks["paint"] = IBuildTasks::TaskState::kFinished;
  hall.checkAnswer = false;
  EXPECT_EQ(build.CheckTaskDone("wipe"), "false");
  EXPECT_EQ(build.CheckTaskDone("paint"), "true");
  EXPECT_EQ(build.CheckTaskDone("ghost"), "false");
  EXPECT_EQ(room.checked, std::vector<std::string>{"paint"});

  EXPECT_EQ(build.IsCompleted("wipe"), "false");
  EXPECT_EQ(build.IsCompleted("paint"), "true");
  EXPECT_EQ(build.IsCompleted("ghost"), "false");
  room.listDone = true;
  EXPECT_EQ(build.IsCompleted("ghost"), "true");  // no task has it: is any list done?

  // Two cash groups released; only the first starts, and only while the view is idle.
  room.cash = {"c1", "c2", "c3"};
  room.currentDone = true;
  build.AllowTask("room", "2");
  EXPECT_EQ(room.released, (std::vector<std::string>{"c1", "c2"}));
  EXPECT_EQ(build.GetPortrait(), "c1;");
  room.currentDone = false;
  build.AllowTask("room", "");
  EXPECT_EQ(build.GetPortrait(), "c1;");
  // A huge count stops once no cash group is left.
  build.AllowTask("room", "2000000000");
  EXPECT_EQ(room.cashTakes, 4);
  // A damaged count is logged and held to 0..2^31-1: "1e30" takes every group, "nan" none.
  room.cash = {"c4", "c5"};
  testing_support::LogCapture log;
  build.AllowTask("room", "nan");
  EXPECT_EQ(room.cashTakes, 4);
  build.AllowTask("room", "1e30");
  EXPECT_EQ(room.released, (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}));
  EXPECT_TRUE(log.Contains("AllowTask count=nan is damaged"));
  EXPECT_TRUE(log.Contains("AllowTask count=1e30 is damaged"));

  build.ActivateTaskGroup("walls");
  EXPECT_EQ(room.activated, std::vector<std::string>{"walls"});
}

TEST_F(BuildModeTest, BonusLaunchesAStarPerFullStepAndNeverWithoutAScoreRecord) {
  WriteBuild("joe", kRoom);
  CBuild& build = OpenBuild("joe");
  build.AddBonus("0.5");
  EXPECT_EQ(CStarMover2::StarFlightCount(), 0);
  build.AddBonus("0.5");
  EXPECT_EQ(CStarMover2::StarFlightCount(), 1);
  TPoint slot;
  ASSERT_TRUE(build.GetStarSlotPos(0, &slot));
  EXPECT_EQ(slot, TPoint(415 + 3, 20));
  build.FinishEffects();
  EXPECT_EQ(CStarMover2::StarFlightCount(), 0);
  EXPECT_FLOAT_EQ(progress_->GetCScore("joe"), 1.0f);

  // Without a record the step is 0: no star, and the slot is the counter itself.
  progress_->mCScores.clear();
  build.AddBonus("3");
  EXPECT_EQ(CStarMover2::StarFlightCount(), 0);
  ASSERT_TRUE(build.GetStarSlotPos(2, &slot));
  EXPECT_EQ(slot, TPoint(415, 0));
  build.SaveQuest();
  EXPECT_FLOAT_EQ(std::stof(User("joe_score_part")), 3.0f);
}

// Mends: a saved score part or a bonus of "1e30" never shrank by a step, so the stars
// were launched for ever; a saved "nan" stayed and was saved back.
TEST_F(BuildModeTest, ADamagedScorePartOrAnAbsurdBonusLaunchesAtMostACounterOfStars) {
  struct Case {
    const char* saved;
    const char* bonus;
    int stars;
    float partAfter;
  } cases[] = {
      {"nan", "0.5", 0, 0.5f},   // the damaged part reads 0
      {"1e30", "0.5", 6, 0.0f},  // held to six steps
      {"", "1e30", 6, 0.0f},
      {"-1e30", "0.5", 0, -5.5f},
  };
  WriteBuild("joe", kRoom);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "saved " << c.saved << ", bonus " << c.bonus);
    settings_.SetUserString("joe_score_part", c.saved);
    testing_support::LogCapture log;
    CBuild& build = OpenBuild("joe");
    build.AddBonus(c.bonus);
    EXPECT_EQ(CStarMover2::StarFlightCount(), c.stars);
    EXPECT_FLOAT_EQ(build.GetStarCounter()->GetScorePart(), c.partAfter);
    EXPECT_TRUE(log.Contains("joe_score_part="));
    build.Effects().DeleteAll();
    CloseWindow(&build);
  }
}

TEST_F(BuildModeTest, TheFirstEntryGreetsOnceAndUnlockedToolsStayUnlocked) {
  WriteBuild(
      "joe",
      std::string(kRoom) +
          R"(<SCRIPT content="function OnFirstVisit(name) visits = (visits or 0) + 1 SetActor('visit' .. visits) UnlockTools() end"/>)");
  CBuild& build = OpenBuild("joe");
  FakeTasks& room = TaskLists()["room"];
  EXPECT_TRUE(build.GetToolsButton()->IsDisabled());
  build.EnterLocation();
  build.EnterLocation();
  EXPECT_EQ(build.GetPortrait(), "visit1");
  EXPECT_EQ(User("joe_visted"), "1");
  EXPECT_EQ(User("joeallow_tools"), "true");
  EXPECT_FALSE(build.GetToolsButton()->IsDisabled());
  EXPECT_EQ(room.nextGroupCalls, 2);
  CloseWindow(&build);

  CBuild& again = OpenBuild("joe");
  EXPECT_TRUE(again.GetToolsButton()->IsDisabled());
  again.EnterLocation();
  EXPECT_FALSE(again.GetToolsButton()->IsDisabled());
  EXPECT_EQ(again.GetPortrait(), "candy");
}

// A hint's dry run through a hook that asks for the day chooser moves no panel; the
// item hints go as with every switch.
TEST_F(BuildModeTest, UnderTheDryRunSwitchOnlyEndsTheItemHints) {
  Assets().Write("assets/effects/item_hint.xml",
                 testing_support::ReadFile(testing_support::SourceDir() / "assets/effects/item_hint.xml"));
  WriteBuild("joe", kRoom);
  CBuild& build = OpenBuild("joe");
  TaskLists()["room"].hasCurrent = true;
  build.BuildPanel()->SetShown(true);
  build.AddEffect(new CItemHint("joe_sofa_label", build.GetPool(), 100, 100));
  build.SetTestFlag(true);
  build.Switch("level");
  build.SetTestFlag(false);
  EXPECT_FALSE(chooser_->open);
  EXPECT_TRUE(build.BuildPanel()->IsShown());
  for (CBaseEffect* effect : build.Effects().Live()) EXPECT_EQ(CastByTag<CItemHint>(effect), nullptr);
  build.Switch("level");
  EXPECT_TRUE(chooser_->open);
}

TEST_F(BuildModeTest, ShortMoneyShowsOnTheBuildPanelWhenItIsUpElseOnTheDayChooser) {
  WriteBuild("joe", kRoom);
  CBuild& build = OpenBuild("joe");
  build.BuildPanel()->SetShown(false);
  build.ShowNoMoney();
  EXPECT_EQ(chooser_->noMoney, 1);
  EXPECT_NE(build.BuildPanel()->GetMoneyAnimator().GetCurrentAnimationName(), "no_money");
  build.BuildPanel()->SetShown(true);
  build.ShowNoMoney();
  EXPECT_EQ(chooser_->noMoney, 1);
  EXPECT_EQ(build.BuildPanel()->GetMoneyAnimator().GetCurrentAnimationName(), "no_money");
}

TEST_F(BuildModeTest, EnteringChecksTheVisualTasksOfThePanelsListAgain) {
  for (const char* file :
       {"effects/trash_task.xml", "effects/trash_empty.png", "effects/trash_half.png", "effects/trash_full.png"})
    Assets().Write(std::string("assets/") + file,
                   testing_support::ReadFile(testing_support::SourceDir() / "assets" / file));
  InstallBuildVisualTasks();
  WriteBuild("joe", R"(<BUILD name="room" type="base" tex="back"><ENTITY id="peel"/></BUILD>)");
  CBuild& build = OpenBuild("joe");
  CBuildContent list(build.GetPanel(), TRect(250, 16, 873, 111));
  TXmlNode document;
  anim_test::ParseXmlText(R"(<TASK id="1"><TRASH id="litter"><ITEM entity="peel"/></TRASH></TASK>)", document);
  TXmlNode* stage = FirstChild(document);
  ASSERT_NE(stage, nullptr);
  list.LoadTasks(*stage);
  ASSERT_EQ(list.Tasks().size(), 1u);
  build.BuildPanel()->AttachTaskList(&list);
  build.SetValue("peel", "del", "true");  // cleared while the build was away
  EXPECT_FALSE(list.Tasks()[0]->IsHideRequested());
  build.EnterLocation();
  EXPECT_TRUE(list.Tasks()[0]->IsHideRequested());
  build.BuildPanel()->AttachTaskList(nullptr);
}

// The restaurant keeps its build: the main menu takes it off the screen and leaves it
// to its location.
TEST_F(BuildModeTest, TheMainMenuDetachesTheBuild) {
  TQuestServices services = GetQuestServices();
  services.goToMainMenu = [](CQuest* quest) { ServiceCalls().push_back("mainmenu:" + quest->GetName()); };
  InstallQuestServices(services);
  WriteBuild("joe", kRoom);
  CBuild& build = OpenBuild("joe");
  TSafePointer<TWindow*> watch(&build);
  build.OnMenuCommand("mainmenu");
  GetWindowManager()->Update(0.01f);
  ASSERT_TRUE(watch.IsSet());
  EXPECT_EQ(build.GetParent(), nullptr);
  EXPECT_FALSE(IsHeldByWindowManager(&build));
  EXPECT_EQ(ServiceCalls(), std::vector<std::string>{"mainmenu:joe"});
  delete &build;
}

TEST(BuildSounds, EachRestaurantAndViewHasItsPlaylists) {
  struct Case {
    const char* restaurant;
    const char* view;
    int days;
    const char* music;
    const char* environment;
  } cases[] = {
      {"joe", "room", 0, "brooklin", "city"},
      {"western", "int", 2, "westbar_slow", "people_talk"},
      {"western", "int", 3, "westbar_fast", "people_talk"},
      {"western", "ext", 9, "westbar_slow", "city"},
      {"maldives", "ext", 0, "maldives", "city_malibu"},
      {"tropic_bar", "int", 0, "", ""},  // silent: what plays goes on
      {"boncafe", "cellar", 0, "", ""},
  };
  for (const Case& c : cases) {
    const TBuildSounds sounds = BuildSoundsFor(c.restaurant, c.view, c.days);
    EXPECT_EQ(sounds.music, c.music) << c.restaurant << " " << c.view << " " << c.days;
    EXPECT_EQ(sounds.environment, c.environment) << c.restaurant << " " << c.view << " " << c.days;
  }
}

}  // namespace

namespace {

using build_test::BuildModeTest;
using build_test::TaskLists;
using quest_test::ServiceCalls;

const char* const kJoe = R"(
  <SCRIPT content="function OnFirstVisit(name) end"/>
  <EVENT_MANAGER><OPENERS><EVENT type="QuestTalk"><PARAM value="joe_hello"/></EVENT></OPENERS></EVENT_MANAGER>
  <TUTORIAL><STAGE id="first" text="tutor_1"><ARROW x="10" y="20"/></STAGE></TUTORIAL>
  <VIEW name="hall" type="child" tex="back"/>
  <BUILD name="room" type="base" tex="back">
    <TASKLIST curGroup="furniture"><TASKGROUP id="furniture"><TASK id="buy_sofa"/></TASKGROUP></TASKLIST>
  </BUILD>
  <BUILD name="yard" type="base"/>
  <IGNORED/>)";

TEST_F(BuildModeTest, TheSavedBuildComesBackWithItsViewsEventsTutorialChooserAndScorePart) {
  progress_->SetAllowTutor(true);  // the build writes its tutorial only for a player who has it on
  WriteBuild("joe", kJoe, {"room", "hall", "yard"});
  CBuild& build = OpenBuild("joe");
  EXPECT_EQ(build.GetCurrentView()->GetName(), "room");
  build.GetCurrentView()->SetFlag("wait_change", "true");
  build.Switch("level");
  build.AddBonus("0.25");
  EXPECT_FALSE(build.IsSaved());
  build.SaveQuest();
  EXPECT_TRUE(build.IsSaved());
  EXPECT_EQ(User("joe_panel"), "level");
  EXPECT_EQ(User("joe_curView"), "room");
  EXPECT_EQ(User("joe_score_part"), "0.250000");
  const std::string saved = SavedText("joe");
  for (const char* part : {"BUILDQUEST", "SCRIPT", "OnFirstVisit", "joe_hello", "TUTORIAL", "tutor_1", "ARROW",
                           "TASKLIST", "furniture", "hall", "yard", "wait_change"})
    EXPECT_NE(saved.find(part), std::string::npos) << part;
  EXPECT_EQ(saved.find("IGNORED"), std::string::npos);
  CloseWindow(&build);

  CBuild& again = OpenBuild("joe");
  EXPECT_TRUE(chooser_->open);  // saved with the chooser up
  EXPECT_FALSE(again.BuildPanel()->IsShown());
  EXPECT_EQ(again.GetCurrentView()->GetName(), "room");
  EXPECT_EQ(again.GetCurrentView()->GetFlag("wait_change"), "true");
  EXPECT_EQ(again.Events().Openers().size(), 1u);
  EXPECT_FLOAT_EQ(again.GetStarCounter()->GetScorePart(), 0.25f);
  again.SaveQuest();
  EXPECT_EQ(SavedText("joe"), saved);  // a reloaded build saves the same bytes again
  CloseWindow(&again);

  // A stored view that is no base build view: the first base build view is current.
  for (const char* stored : {"hall", "nowhere", ""}) {
    settings_.SetUserString("joe_curView", stored);
    CBuild& other = OpenBuild("joe");
    ASSERT_NE(other.GetCurrentView(), nullptr) << stored;
    EXPECT_EQ(other.GetCurrentView()->GetName(), "room") << stored;
    CloseWindow(&other);
  }
  settings_.SetUserString("joe_curView", "yard");
  EXPECT_EQ(OpenBuild("joe").GetCurrentView()->GetName(), "yard");
}

// Mends: a save asked for by an effect that the save finishes ran inside the save in progress.
TEST_F(BuildModeTest, LeavingOrAMapAskedForDuringASaveComesAfterItAndASecondSaveIsRefused) {
  // The services note whether the save has written the current view yet.
  static TSettings* settings;
  settings = &settings_;
  static auto written = [] {
    return std::string(settings->GetUserString("joe_curView", "") == "room" ? " after the save" : " before the save");
  };
  TQuestServices services = GetQuestServices();
  services.leaveToMap = [](CQuest* quest) { ServiceCalls().push_back("leave:" + quest->GetName() + written()); };
  services.loadMap = [](CQuest*, const std::string& map) { ServiceCalls().push_back("map:" + map + written()); };
  InstallQuestServices(services);
  WriteBuild("joe", R"(<BUILD name="room" type="base" tex="back"/>)");
  CBuild& build = OpenBuild("joe");
  for (const char* action : {"LoadMap('harbour')", "CloseQuest()"}) {
    settings_.SetUserString("joe_curView", "");
    build.DelayAction("5", action);
    build.SaveQuest();
  }
  EXPECT_EQ(ServiceCalls(), (std::vector<std::string>{"map:harbour after the save", "leave:joe after the save"}));

  // An effect whose finish asks for another save: it finds the save running and is refused.
  struct TSavingEffect : CBaseEffect {
    TSavingEffect(CBuild* owner, bool* sawSaving) : build(owner), sawSaving(sawSaving) {}
    void Update(float) override {}
    void OnFinish() override {
      *sawSaving = build->IsSaving();
      build->SaveQuest();
    }
    CBuild* build;
    bool* sawSaving;
  };
  bool sawSaving = false;
  build.AddEffect(new TSavingEffect(&build, &sawSaving));
  build.SaveQuest();
  EXPECT_TRUE(sawSaving);
  EXPECT_FALSE(build.IsSaving());
}

TEST_F(BuildModeTest, AMissingOrBrokenBuildGivesAnEmptyBuildAndAPlainQuestIgnoresTheBuildFunctions) {
  CBuild& empty = OpenBuild("nobody");
  EXPECT_EQ(empty.GetCurrentView(), nullptr);
  empty.Switch("");
  empty.LevelPlayed(true);
  EXPECT_EQ(empty.NextTask("x"), "false");
  empty.SaveQuest();
  CloseWindow(&empty);

  WriteBuild("joe", kJoe, {"room", "hall", "yard"});
  const char broken[] = "not a tree";
  settings_.SetUserBinary("joe_save", sizeof(broken), broken);
  EXPECT_EQ(OpenBuild("joe").GetCurrentView()->GetName(), "room");  // from the file

  CQuest& quest = LoadLocation("plain", R"(<SCRIPT>function Go() UnlockTools() AddBonus('5') Switch('level')
    SetActor(CheckTask('x') .. IsCompleted('x') .. ToolsIsOpen()) end</SCRIPT>)");
  quest.RunGlobal("Go", "", "");
  EXPECT_EQ(User("plainallow_tools"), "");
}

// A tools panel without pictures.
class FakeToolsPanel : public IPanel {
 public:
  void OnCommand(const std::string&) override {}
};

TEST_F(BuildModeTest, TheToolsAreMadeOnceAndFollowTheBuildEnteredLast) {
  int made = 0;
  SetToolsPanelFactory([&made](CBuild*, CView*) -> IPanel* {
    ++made;
    return new FakeToolsPanel;
  });
  Assets().Write("assets/tools/tools.xml", "<TOOLS/>");
  WriteBuild("joe", kRoom);
  WriteBuild("west", kRoom);
  CBuild& joe = OpenBuild("joe");
  CBuild& west = OpenBuild("west");
  EXPECT_EQ(made, 1);
  ASSERT_NE(GetSharedToolsPanel(), nullptr);
  EXPECT_EQ(joe.GetToolsPanel(), west.GetToolsPanel());

  west.EnterLocation();
  EXPECT_EQ(GetSharedToolsPanel()->GetParent(), &west);
  joe.EnterLocation();
  EXPECT_EQ(GetSharedToolsPanel()->GetParent(), &joe);
  EXPECT_EQ(GetToolsOwner(), &joe);

  // Closers keep the build open: the tools stay with it.
  TEvent talk("QuestTalk");
  talk.parameters.push_back("bye");
  joe.Events().AddEvent(talk, true);
  joe.LeaveLocation();
  EXPECT_EQ(GetSharedToolsPanel()->GetParent(), &joe);
  joe.LeaveLocation();
  EXPECT_EQ(GetSharedToolsPanel()->GetParent(), nullptr);
  EXPECT_EQ(quest_test::ServiceCalls().back(), "leave:joe");
}

// A place task's held entity comes back into the view its "master_view" names, or into
// the tools view when the build has no such view.
TEST_F(BuildModeTest, APlaceTasksHeldEntityOfAMissingViewGoesIntoTheToolsView) {
  Assets().Write("assets/tools/tools.xml", "<TOOLS/>");
  WriteBuild("joe", kRoom);
  CBuild& joe = OpenBuild("joe");
  ASSERT_NE(GetSharedToolsView(), nullptr);
  TXmlNode document;
  anim_test::ParseXmlText(R"(<PLACE id="t">
<ITEM entity="kept" model="room.back" done="true"><ENTITY id="kept" master_view="room"/></ITEM>
<ITEM entity="lost" model="room.back" done="true"><ENTITY id="lost" master_view="gone"/></ITEM></PLACE>)",
                          document);
  auto element = quest_test::ChildCopy(document, "PLACE");
  ASSERT_NE(element, nullptr);
  CEntityTask task(nullptr, &joe, "t", CEntityTask::kItemBoxWidth, CEntityTask::kItemBoxHeight);
  task.Load(*element);
  ASSERT_NE(task.GetItemEntity("kept"), nullptr);
  ASSERT_NE(task.GetItemEntity("lost"), nullptr);
  EXPECT_EQ(task.GetItemEntity("kept")->GetView(), joe.GetView("room"));
  EXPECT_EQ(task.GetItemEntity("lost")->GetView(), GetSharedToolsView());
}

// The build that holds the tools goes while another lives: the tools forget it.
TEST_F(BuildModeTest, TheToolsForgetAGoneBuildUntilAnotherIsEntered) {
  Assets().Write("assets/tools/tools.xml", "<TOOLS/>");
  WriteBuild("joe", kRoom);
  WriteBuild("west", kRoom);
  CBuild& joe = OpenBuild("joe");
  CBuild& west = OpenBuild("west");
  joe.EnterLocation();
  auto* tools = CastByTag<CToolsPanel>(GetSharedToolsPanel());
  ASSERT_NE(tools, nullptr);
  ASSERT_NE(tools->GetTools().GetToolsView(), nullptr);
  EXPECT_EQ(tools->GetTools().GetQuest(), &joe);

  CloseWindow(&joe);
  GetWindowManager()->Update(0.0f);  // deletes it
  EXPECT_EQ(GetToolsOwner(), nullptr);
  EXPECT_EQ(tools->GetOwner(), nullptr);
  EXPECT_EQ(tools->GetTools().GetQuest(), nullptr);
  EXPECT_EQ(tools->GetTools().GetToolsView()->GetQuest(), nullptr);

  west.EnterLocation();
  EXPECT_EQ(GetToolsOwner(), &west);
  EXPECT_EQ(tools->GetTools().GetQuest(), &west);
  EXPECT_EQ(tools->GetTools().GetToolsView()->GetQuest(), &west);
}

}  // namespace

TEST_F(BuildModeTest, OpeningAViewTakesAwayThePurchaseConfirmationAndItsModalHold) {
  Assets().Write("assets/effects/popup_small.xml",
                 testing_support::ReadFile(testing_support::SourceDir() / "assets/effects/popup_small.xml"));
  WriteBuild("joe",
             R"(<BUILD name="room" type="base" tex="back"><BUY id="sofa" defModel="wide" glow_effect="true"/></BUILD>
<VIEW name="shelf" type="child"/>)");
  CBuild& build = OpenBuild("joe");
  auto* sofa = CastByTag<CEntity>(build.FindEntity("sofa"));
  ASSERT_NE(sofa, nullptr);
  sofa->OnClick(TPoint(310, 410));
  auto* confirm = CastByTag<TConfirm>(build.GetModalEffect());
  ASSERT_NE(confirm, nullptr);
  TWindow* confirmWindow = confirm;
  ASSERT_EQ(confirmWindow->GetParent(), &build);

  build.OpenView("shelf", "");
  EXPECT_EQ(build.GetModalEffect(), nullptr);
  for (CBaseEffect* effect : build.Effects().Live()) EXPECT_EQ(CastByTag<TConfirm>(effect), nullptr);
  for (TWindow* child : build.Children()) EXPECT_NE(child, confirmWindow);
  CloseWindow(&build);
}

// Loading puts the current view on screen as any switch to it does: a build view's close
// does nothing, and its "OnOpen" runs once.
TEST_F(BuildModeTest, LoadingSwitchesToTheCurrentViewOpeningItOnce) {
  WriteBuild("joe", R"(<BUILD name="room" type="base" tex="back"><SCRIPT>function OnClose()
  SetViewValue('room', 'trail', GetViewValue('room', 'trail') .. 'close ')
end
function OnOpen()
  SetViewValue('room', 'trail', GetViewValue('room', 'trail') .. 'open ')
end</SCRIPT></BUILD>)");
  auto* build = new CBuild;
  build->LoadBuild("joe");
  CView* room = build->GetCurrentView();
  OpenWindow(build);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->GetFlag("trail").substr(0, 5), "open ");
  EXPECT_EQ(room->GetFlag("trail").find("open open"), std::string::npos);
}

// The build makes no quest panel of its own: until LoadBuild gives it the build panel it
// has no panel at all, and the only window it holds is the day chooser's, not yet shown.
TEST_F(BuildModeTest, ABuildHasNoPanelUntilLoadBuildMakesTheBuildPanel) {
  WriteBuild("joe", kRoom);
  auto* build = new CBuild;
  EXPECT_EQ(build->GetPanel(), nullptr);
  EXPECT_EQ(build->GetTasks(), nullptr);
  EXPECT_TRUE(build->Children().empty());

  build->LoadBuild("joe");
  OpenWindow(build);
  ASSERT_NE(build->BuildPanel(), nullptr);
  EXPECT_EQ(build->BuildPanel()->GetParent(), build);
  EXPECT_EQ(build->GetPanel(), build->BuildPanel());
}
