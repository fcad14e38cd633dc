// What a player left in Joe's restaurant comes back after the program quits through the
// window's close button and starts again on the same data folder, as the player sees it:
// a floor half cleared can still be finished, a stain scrubbed clean stays clean, and the
// report that paid a day's income does not pay it again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "anim/models/layered_cleaner.h"
#include "engine/assets/batch.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/settings/user_file_bound.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "game/quest/build.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/panel/panel_task.h"
#include "game/quest/tasks/task_manager.h"
#include "game/quest/tools/tools_panel.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/game_map.h"
#include "game/screens/results/report_window.h"
#include "game/world/build_view.h"
#include "game/world/clean_entity.h"
#include "game/world/entity.h"
#include "game/world/view.h"
#include "tests/play/build_room_reads.h"
#include "tests/play/joes_days_by_bot.h"
#include "tests/play/quit_by_close_button.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/test_support.h"

using build_room::kJoesRubbish;
using build_room::LayerBox;
using build_room::TasksOf;

namespace {

using live_dialogs::LiveDialog;

class ProgressAfterRestart : public JoesDaysByBot {
 protected:
  ProgressAfterRestart() { frameStepMs_ = kFrameMs; }
  // A click on the middle of a piece of the room, as it is drawn.
  static void ClickPiece(CBuild* build, const std::string& id) {
    const TRect box = LayerBox(build, id);
    screen_input::Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    for (int frame = 0; frame < 100 && build->FindEntity(id); ++frame) day_bot::Frame();
  }
  static bool MapOnTop() { return CurrentGameMap && GetTopWindow() == CurrentGameMap && !GetSwitchingFlag(); }
  // The program quits through its close button and starts again on the same data
  // folder, with the map open.
  void QuitAndStartAgain() {
    ASSERT_TRUE(quit_by_close_button::Quit());
    StartEngine();
    RunFramesUntil(MapOnTop);
    ASSERT_TRUE(MapOnTop());
  }
  // Joe's restaurant entered again from the map by a player who has been there.
  static CBuild* EnterJoesAgain() {
    day_bot::Click(TPoint(390, 430));
    RunFramesUntil([] { return TopBuild() && !GetSwitchingFlag(); });
    day_bot::Frames(20);
    return TopBuild();
  }
  // The chooser's menu, then the pause menu's "map".
  static void LeaveForTheMap(CBuild* build) {
    CLevelPanel* chooser = LevelPanelOf(build);
    ASSERT_NE(chooser, nullptr);
    if (!build->GetDayChooser()->IsOpen()) ClickPanelButton(*build->BuildPanel(), "switch");
    RunFramesUntil([chooser] { return !chooser->IsMoving(); });
    ASSERT_TRUE(ClickPanelButton(*chooser, "menu"));
    RunFramesUntil([] { return LiveDialog<CBuildMenu>() != nullptr; });
    ASSERT_NE(LiveDialog<CBuildMenu>(), nullptr);
    day_bot::Frames(8);
    ASSERT_TRUE(ClickDialogButton(*LiveDialog<CBuildMenu>(), "map"));
    RunFramesUntil(MapOnTop);
  }
  // The brush from the tools panel, then passes over the whole stain until it is done and
  // the brush has gone home; with stopAtDone, the player stops at the stroke that does it.
  static void ScrubTheWholeStain(CBuild* build, bool stopAtDone = false) {
    auto* tools = CastByTag<CToolsPanel>(build->GetToolsPanel());
    ASSERT_NE(tools, nullptr);
    day_bot::Click(TPoint(950, 20));
    RunFramesUntil([tools] { return !tools->IsMoving(); });
    day_bot::Click(TPoint(700, 90));
    day_bot::Frames(10);
    ASSERT_NE(build->GetHand(), nullptr) << "the brush is taken";
    const TRect box = LayerBox(build, "stain");
    for (int pass = 0; pass < 4 && build->GetHand(); ++pass) {
      for (int y = box.top + 6; y < box.bottom; y += 12) {
        screen_input::Send(TInputEvent::MouseMove, box.left, y);
        screen_input::Send(TInputEvent::LeftDown, box.left, y);
        for (int x = box.left; x <= box.right; x += 10) {
          screen_input::Send(TInputEvent::MouseMove, x, y);
          if (stopAtDone && FlagFromText(build->FindEntity("stain")->GetValue("done"), false)) return;
        }
        screen_input::Send(TInputEvent::LeftUp, box.right, y);
      }
      day_bot::Frames(5);
    }
  }

  // Joe's build room with all its rubbish binned and the stain's task on the strip.
  CBuild* BinTheRubbishUpToTheStain() {
    CBuild* build = EnterJoesBuild();
    if (!build) return nullptr;
    day_bot::Frames(60);  // the room settles
    for (const char* piece : kJoesRubbish) ClickPiece(build, piece);
    CTaskManager* tasks = TasksOf(build);
    RunFramesUntil([tasks] { return tasks->GetCurrentTask() && tasks->GetCurrentTask()->GetId() == "scrub_stain"; });
    return build;
  }
};

TEST_F(ProgressAfterRestart, AHalfClearedFloorIsFinishedAfterTheProgramStartsAgain) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  day_bot::Frames(60);  // the room settles
  ASSERT_TRUE(TasksOf(build) && TasksOf(build)->GetCurrentTask());
  ASSERT_EQ(TasksOf(build)->GetCurrentTask()->GetId(), "clean_floor");
  ClickPiece(build, "paper");
  ASSERT_EQ(build->FindEntity("paper"), nullptr);
  ASSERT_NE(build->FindEntity("peel"), nullptr);

  QuitAndStartAgain();
  build = EnterJoesAgain();
  ASSERT_NE(build, nullptr);
  CTaskManager* tasks = TasksOf(build);
  ASSERT_TRUE(tasks && tasks->GetCurrentTask());
  CTaskManager::CTask* floor = tasks->GetCurrentTask();
  EXPECT_EQ(floor->GetId(), "clean_floor");
  EXPECT_EQ(build->FindEntity("paper"), nullptr);
  ASSERT_NE(build->FindEntity("peel"), nullptr);
  // The panel still shows the bins, and the rest of the rubbish still goes into them.
  ASSERT_NE(tasks->GetTaskListPanel(), nullptr);
  bool bins = false;
  for (const auto& icon : tasks->GetTaskListPanel()->Tasks()) bins = bins || (icon && icon->GetKind() == "TRASH");
  EXPECT_TRUE(bins) << "the panel shows the rubbish task's bins";
  for (const char* piece : kJoesRubbish) {
    if (std::string(piece) == "paper") continue;
    ClickPiece(build, piece);
    EXPECT_EQ(build->FindEntity(piece), nullptr) << "the " << piece << " goes into the bin";
  }
  RunFramesUntil([floor] { return floor->IsDone(); });
  EXPECT_TRUE(floor->IsDone());
}

// Every point of the stain's surface: its dirt alpha.
std::string StainAlphas(CBuild& build) {
  auto* stain = CastByTag<CCleanEntity>(build.FindEntity("stain"));
  CLayeredCleaner* surface = stain ? stain->GetTypedModel() : nullptr;
  if (!surface) return "no stain";
  std::string points;
  for (int32_t row = 0; row <= surface->CellsY(); ++row)
    for (int32_t column = 0; column <= surface->CellsX(); ++column)
      points += std::to_string(TCleaningSurface::AlphaOf(*surface->Point(row, column))) + " ";
  return points;
}

// The stain's task done: the stain is gone from the floor and the brush from the hand (the
// room sends it home, so the player never scrubs on to the surface's last dirt).
void ExpectTheStainGone(CBuild& build) {
  auto* stain = CastByTag<CCleanEntity>(build.FindEntity("stain"));
  ASSERT_NE(stain, nullptr);
  EXPECT_EQ(stain->GetValue("done"), "true");
  EXPECT_FALSE(stain->IsDrawn()) << "the stain is drawn: " << StainAlphas(build);
  EXPECT_EQ(build.GetHand(), nullptr);
}

TEST_F(ProgressAfterRestart, AStainScrubbedCleanLooksCleanAfterTheProgramStartsAgain) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = BinTheRubbishUpToTheStain();
  ASSERT_NE(build, nullptr);
  ScrubTheWholeStain(build);
  if (HasFatalFailure()) return;
  day_bot::Frames(100);
  ExpectTheStainGone(*build);

  QuitAndStartAgain();
  build = EnterJoesAgain();
  ASSERT_NE(build, nullptr);
  day_bot::Frames(100);
  ExpectTheStainGone(*build);
}

// The window closed by the window system in the same moment as the stroke that finishes
// the stain, while it fades off the floor.
TEST_F(ProgressAfterRestart, AStainScrubbedJustBeforeTheWindowClosesIsCleanAfterTheNewStart) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = BinTheRubbishUpToTheStain();
  ASSERT_NE(build, nullptr);
  ScrubTheWholeStain(build, true);
  if (HasFatalFailure()) return;
  ASSERT_EQ(build->FindEntity("stain")->GetValue("done"), "true");

  quit_by_close_button::QuitByCloseEvent();
  StartEngine();
  RunFramesUntil(MapOnTop);
  build = EnterJoesAgain();
  ASSERT_NE(build, nullptr);
  day_bot::Frames(10);
  ExpectTheStainGone(*build);
}

TEST_F(ProgressAfterRestart, AReportPaidBeforeTheQuitPaysNothingAfterTheNewStart) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  ASSERT_TRUE(PlayDay(build, 0, 7));
  const int income = GetGameProgress()->mBuildInfo.at("joe").deposit;
  ASSERT_GT(income, 0);
  LeaveForTheMap(build);
  ASSERT_TRUE(MapOnTop());
  RunFramesUntil([] { return LiveDialog<CReportWindow>() != nullptr; });
  CReportWindow* report = LiveDialog<CReportWindow>();
  ASSERT_NE(report, nullptr);
  RunFramesUntil([report] { return report->IsCountDone(); });
  ASSERT_EQ(report->GetTotal(), income);
  const float paid = GetGameProgress()->mMoney + static_cast<float>(income);
  TSafePointer<TWindow*> gone(report);
  day_bot::Click(TPoint(500, 400));
  RunFramesUntil([&gone] { return gone.IsNull() && !TopFader(); });
  ASSERT_FLOAT_EQ(GetGameProgress()->mMoney, paid);

  QuitAndStartAgain();
  day_bot::Frames(40);
  EXPECT_FLOAT_EQ(GetGameProgress()->mMoney, paid);
  EXPECT_EQ(GetGameProgress()->mBuildInfo.at("joe").deposit, 0);
  if (CReportWindow* again = LiveDialog<CReportWindow>()) {
    EXPECT_EQ(again->GetTotal(), 0) << "the report pays the day again";
  }
}

// The player clicks the report away and, while it fades out, closes the window: through
// the window system's close event, or through the close button's question answered at
// once. The report was settled by the click; it neither comes back nor pays again.
class ReportClickedAwayAsTheWindowCloses : public ProgressAfterRestart, public testing::WithParamInterface<bool> {};

TEST_P(ReportClickedAwayAsTheWindowCloses, IsPaidOnceAndDoesNotComeBack) {
  const bool closeEvent = GetParam();
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  ASSERT_TRUE(PlayDay(build, 0, 7));
  const int income = GetGameProgress()->mBuildInfo.at("joe").deposit;
  ASSERT_GT(income, 0);
  LeaveForTheMap(build);
  RunFramesUntil([] { return LiveDialog<CReportWindow>() != nullptr; });
  CReportWindow* report = LiveDialog<CReportWindow>();
  ASSERT_NE(report, nullptr);
  RunFramesUntil([report] { return report->IsCountDone(); });
  const float paid = GetGameProgress()->mMoney + static_cast<float>(income);
  TSafePointer<TWindow*> fading(report);
  day_bot::Click(TPoint(500, 400));
  ASSERT_TRUE(fading.IsSet()) << "the report is still fading out";

  if (closeEvent) {
    quit_by_close_button::QuitByCloseEvent();
  } else {
    ASSERT_TRUE(quit_by_close_button::Quit());
  }
  StartEngine();
  RunFramesUntil(MapOnTop);
  day_bot::Frames(40);
  EXPECT_FLOAT_EQ(GetGameProgress()->mMoney, paid);
  EXPECT_EQ(GetGameProgress()->mBuildInfo.at("joe").deposit, 0);
  EXPECT_EQ(LiveDialog<CReportWindow>(), nullptr) << "the report comes back after the new start";
}

// Mends: a script's LoadMap of a map without a file left the room for a black map that
// the save then named as the player's, so every later start opened it again.
TEST_F(ProgressAfterRestart, ALoadMapOfNoMapKeepsThePlayerInTheRoomAndTheGameStartsOnTheCity) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  day_bot::Frames(60);
  const std::string activeMap = GetSettingsStore()->GetUserString("active_map", "");
  for (const char* map : {"nosuchmap", "", "../maps/brooklin"}) {
    SCOPED_TRACE(map);
    build->LoadMap(map);
    day_bot::Frames(60);
    EXPECT_EQ(TopBuild(), build) << "the player stays in the room";
    EXPECT_FALSE(GetSwitchingFlag());
    EXPECT_EQ(GetSettingsStore()->GetUserString("active_map", ""), activeMap) << "the save names no other map";
  }
  QuitAndStartAgain();
  EXPECT_EQ(CurrentGameMap->GetMapName(), "brooklin");
  build = EnterJoesAgain();
  EXPECT_NE(build, nullptr) << "the room opens again";
}

// Mends: what a room's script stored had no total bound: the player's file grew past what
// a save may write, and then nothing of the session was saved, nor any later save of it.
// The one store that would take the file past its bound is refused; the rest is saved.
// The bytes of values the room holds: its entities' and its views'.
size_t RoomValueBytes(const CBuild& build) {
  size_t bytes = 0;
  for (const CView* view : build.Views()) {
    bytes += view->FlagBytes();
    for (const CBaseEntity* entity : view->Entities())
      if (const auto* full = CastByTag<const CEntity>(entity)) bytes += full->StoredValueBytes();
  }
  return bytes;
}

// Runs of a room script that each store about 10 MB, in entities' and views' values, far
// past what a player's file holds.
TEST_F(ProgressAfterRestart, StoresOfARoomScriptPastWhatAPlayersFileHoldsAreRefusedWhereTheyAreMade) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  day_bot::Frames(60);
  GetGameProgress()->mMoney = 4321.0f;
  const size_t before = RoomValueBytes(*build);
  testing_support::LogCapture log;
  const char* const kChunk = R"(local big = 'x'
    while #big < 32768 do big = big .. big end
    local ids = {'paper', 'peel', 'can', 'cup', 'wrapper'}
    for k = 1, 60 do
      for i = 1, 5 do SetValue(ids[i], 'junk' .. k, big) end
      SetViewValue('%s', 'junk' .. k, big)
    end)";
  const std::string view = build->Views().front()->GetName();
  for (int run = 0; run < 4; ++run) build->RunScriptChunk(FormatString(kChunk, view.c_str()));
  const size_t held = RoomValueBytes(*build) - before;
  RecordProperty("room_value_bytes_kept", std::to_string(held));
  EXPECT_GT(held, kMaxUserFileBytes / 4) << "the stores up to the bound are kept";
  EXPECT_LE(held, kMaxUserFileBytes / 2) << "each stored value takes its backup's room in the file as well";
  size_t refusals = 0;
  for (const std::string& line : log.errors()) refusals += line.find("player's file") != std::string::npos;
  EXPECT_EQ(refusals, 4u) << "one line for each run's refused stores";

  QuitAndStartAgain();
  EXPECT_FLOAT_EQ(GetGameProgress()->mMoney, 4321.0f);
  build = EnterJoesAgain();
  ASSERT_NE(build, nullptr);
  EXPECT_EQ(build->FindEntity("paper")->GetValue("junk1").size(), 32768u) << "the room saved with what it kept";
}

INSTANTIATE_TEST_SUITE_P(Quits, ReportClickedAwayAsTheWindowCloses, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "byCloseEvent" : "byTheQuestion");
                         });

}  // namespace
