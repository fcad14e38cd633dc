// Both build rooms played to the end of their task lists by a bot that does what a player
// can: it reads the task on the strip, bins the rubbish by clicks, scrubs the stain with
// the brush from the shop, buys only what glows with the money in the purse, and plays a
// day whenever there is nothing more to do in the room (a finished group starts the next
// at once; days earn the money the purchases need). Joe's room first, then the
// saloon, bought with what Joe's days earned. A finished room shows its day chooser, no
// emptied task strip and no hint badge; each room's chef's rating must reach its full six
// stars, and the next day's results card must show them all. A save of Joe's
// room written on its earlier task list is played the same way after a restart.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/tasks/task_manager.h"
#include "game/quest/tools/tools_panel.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/buy_rest.h"
#include "game/screens/map/game_map.h"
#include "game/screens/results/report_window.h"
#include "game/screens/results/statistic.h"
#include "game/world/buy_entity.h"
#include "game/world/effects/confirm.h"
#include "game/world/movers/star_mover2.h"
#include "tests/play/build_room_reads.h"
#include "tests/play/build_room_tools.h"
#include "tests/play/joes_days_by_bot.h"
#include "tests/play/quit_by_close_button.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/game/screen_input.h"
#include "tests/support/test_support.h"

namespace {

using build_room::LayerBox;
using build_room::TasksOf;
using live_dialogs::LiveDialog;

constexpr float kFullRating = 6.0f;
constexpr float kSaloonPrice = 1400.0f;

class BuildRoomsByBot : public JoesDaysByBot, public testing::WithParamInterface<uint32_t> {
 protected:
  // Moves in one room before the bot gives up: far more than the lists need.
  static constexpr int kMoveBound = 60;

  static TGameProgress& Progress() { return *GetGameProgress(); }
  static bool MapOnTop() { return CurrentGameMap && GetTopWindow() == CurrentGameMap && !GetSwitchingFlag(); }

  // ---- what a player does in a room ---------------------------------------------------

  static TPoint Centre(const TRect& box) { return TPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2); }
  static void PutBackWhatIsHeld(CBuild* build) {
    if (build->GetHand()) screen_input::Send(TInputEvent::RightDown, 400, 300);
    day_bot::Frames(5);
  }
  // A message over the room (a welcome, a report) clicked away.
  static void AnswerWhatIsShown() {
    for (int tries = 0; tries < 6 && GetTopFader(); ++tries) {
      day_bot::Frames(15);
      if (CReportWindow* report = LiveDialog<CReportWindow>()) FramesUntil([report] { return report->IsCountDone(); });
      day_bot::Click(TPoint(500, 400));
      FramesUntil(
          [] {
            auto* fader = CastByTag<TWindowFader>(GetTopFader());
            return !fader || fader->IsFinished();
          },
          40);
      day_bot::Frames(5);
    }
  }
  bool BinTheRubbish(CBuild* build) {
    bool clicked = false;
    for (const auto* pieces : {&build_room::kJoesRubbish, &build_room::kSaloonsRubbish})
      for (const char* piece : *pieces) {
        if (!build->FindEntity(piece)) continue;
        day_bot::Click(Centre(LayerBox(build, piece)));
        FramesUntil([build, piece] { return !build->FindEntity(piece); }, 60);
        clicked = true;
      }
    return clicked;
  }
  // Strokes row by row over the stain, four passes at most.
  static bool Scrub(CBuild* build) {
    if (!build->FindEntity("stain") || !build_room::TakeTheBrush(build, kScreenBound)) return false;
    const TRect box = LayerBox(build, "stain");
    for (int pass = 0; pass < 4 && build->GetHand(); ++pass) {
      for (int y = box.top + 6; y < box.bottom && build->GetHand(); y += 12) {
        screen_input::Send(TInputEvent::MouseMove, box.left, y);
        screen_input::Send(TInputEvent::LeftDown, box.left, y);
        for (int x = box.left; x <= box.right; x += 10) screen_input::Send(TInputEvent::MouseMove, x, y);
        screen_input::Send(TInputEvent::LeftUp, box.right, y);
      }
      day_bot::Frames(5);
    }
    day_bot::Frames(20);
    return true;
  }
  // Everything that glows and the purse can pay, bought through its popup: over it, a
  // click, "Buy". Answers the ids bought.
  std::vector<std::string> BuyWhatIsOffered(CBuild* build) {
    std::vector<std::string> bought;
    PutBackWhatIsHeld(build);
    for (CBaseEntity* entity : build->GetCurrentView()->Entities()) {
      auto* buy = CastByTag<CBuyEntity>(entity);
      if (!buy || !FlagFromText(buy->GetValue("glow_effect"), false) || FlagFromText(buy->GetValue("placed"), false))
        continue;
      if (Progress().mMoney < static_cast<float>(buy->GetPrice())) continue;
      const std::string id = buy->GetId();
      const TPoint at = Centre(LayerBox(build, id));
      screen_input::Send(TInputEvent::MouseMove, at.x - 2, at.y - 2);
      day_bot::Frames(5);
      day_bot::Click(at);
      if (!FramesUntil([buy] { return buy->GetConfirm() != nullptr; }, 40)) continue;
      day_bot::Frames(30);
      TConfirm* confirm = buy->GetConfirm();
      day_bot::Click(live_dialogs::ButtonCentre(confirm->YesButton(), confirm->GetAbsRect()));
      FramesUntil([build] { return !build->GetModalEffect(); }, 60);
      screen_input::Send(TInputEvent::MouseMove, 300, 200);
      if (FlagFromText(buy->GetValue("placed"), false)) {
        bought.push_back(id);
        ExpectTheStripCounts(build, id);
      }
      break;  // the room's entity list may change with a purchase
    }
    return bought;
  }

  // Right after a purchase, a task in stages on the strip shows the stages still left.
  void ExpectTheStripCounts(CBuild* build, const std::string& bought) {
    CTaskManager* tasks = TasksOf(build);
    auto* major = tasks ? CastByTag<CTaskManager::CMajorTask>(tasks->GetCurrentTask()) : nullptr;
    if (!major || major->IsGone()) return;
    const int finished = std::atoi(build->RunGlobal("CheckTasks", major->GetId(), "").c_str());
    auto* indicator = CastByTag<CText>(major->GetAnimator().GetModel("indicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->GetText(), Localize("left_stages") + std::to_string(major->GetStages() - finished))
        << "the strip after " << bought << " was bought" << journal_.str();
  }

  // ---- days -----------------------------------------------------------------------------

  // The last open day of the chooser, played to its results; answers the results card's
  // chef's stars shown, or -1 when the day did not end in a card.
  int PlayADay(CBuild* build) {
    PutBackWhatIsHeld(build);
    CLevelPanel* chooser = LevelPanelOf(build);
    if (!chooser) return -1;
    FramesUntil([] { return CStarMover2::StarFlightCount() == 0; });
    size_t day = 0;
    const auto& tiles = chooser->Tiles();
    while (day + 1 < tiles.size() && tiles[day + 1]->GetState() != 0) ++day;
    CGame* game = ChooseAndStart(build, day);
    if (!game) return -1;
    day_bot::DayPlayerBot bot(static_cast<uint32_t>(random_()));
    if (!bot.PlayToResults(*game, kFrameBound).reachedResults) return -1;
    TWindowFader* fader = TopFader();
    auto* card = CastByTag<CStatistic>(fader ? fader->FindWindow("popup") : nullptr);
    int stars = 0;
    for (int star = 1; card && star <= 6; ++star)
      if (CFloatHandle* shown = AsFloatHandle(card->GetAnimator().GetHandle("star_" + std::to_string(star) + ".trans")))
        stars += shown->GetValue() == 1.0f;
    if (!day_bot::DayPlayerBot::CloseResults(kFrameBound)) return -1;
    FramesUntil([build] { return GetTopWindow() == build && !GetSwitchingFlag(); });
    day_bot::Frames(20);
    AnswerWhatIsShown();
    journal_ << " " << build->GetName() << " day " << day + 1 << " (purse " << Progress().mMoney << ");";
    return stars;
  }

  // The room's task list played to its end; false (with the journal) when the bot ran
  // out of moves first.
  ::testing::AssertionResult FinishTheRoom(CBuild* build, int moveBound = kMoveBound) {
    for (int move = 0; move < moveBound; ++move) {
      AnswerWhatIsShown();
      CTaskManager* tasks = TasksOf(build);
      if (!tasks) return ::testing::AssertionFailure() << build->GetName() << " has no task list";
      if (tasks->IsDone()) return TheFinishedRoomShowsItsDays(build);
      CTaskManager::CTask* task = tasks->GetCurrentTask();
      const bool open = task && !task->IsDone() && !task->IsGone();
      const std::string id = open ? task->GetId() : "";
      bool acted = false;
      if (id == "clean_floor" || id == "sweep_floor") {
        acted = BinTheRubbish(build);
        journal_ << " " << id << ": rubbish binned;";
      } else if (id == "scrub_stain") {
        acted = Scrub(build);
        journal_ << " " << id << ": scrubbed;";
      } else if (open) {
        for (const std::string& bought : BuyWhatIsOffered(build)) {
          journal_ << " " << id << ": " << bought << " bought;";
          acted = true;
        }
      }
      if (open && acted) {
        FramesUntil([task] { return task->IsDone() || task->IsGone(); }, 60);
        FramesUntil([tasks, task] { return tasks->GetCurrentTask() != task || task->IsDone(); });
        continue;
      }
      // Nothing to do in the room now, or a task struck out: a moment, then a day.
      day_bot::Frames(40);
      if (tasks->IsDone() || tasks->GetCurrentTask() != task) continue;
      if (PlayADay(build) < 0)
        return ::testing::AssertionFailure() << "a day did not end in its results" << journal_.str();
    }
    CTaskManager* tasks = TasksOf(build);
    CTaskManager::CTask* task = tasks ? tasks->GetCurrentTask() : nullptr;
    return ::testing::AssertionFailure() << build->GetName() << "'s tasks are not finished after " << moveBound
                                         << " moves; the strip shows \"" << (task ? task->GetId() : "nothing") << "\""
                                         << (task && task->IsGone() ? " (gone)" : "") << journal_.str();
  }
  // Once the last task is struck out the room shows its days: no strip with no task on it,
  // and no hint badge left with nothing to mark.
  ::testing::AssertionResult TheFinishedRoomShowsItsDays(CBuild* build) {
    CLevelPanel* chooser = LevelPanelOf(build);
    FramesUntil([build, chooser] { return build->GetDayChooser()->IsOpen() && chooser && !chooser->IsMoving(); }, 120);
    if (!build->GetDayChooser()->IsOpen() || build->BuildPanel()->IsShown())
      return ::testing::AssertionFailure()
             << build->GetName() << "'s finished room still shows its empty task strip" << journal_.str();
    if (build->FindEntity("hint"))
      return ::testing::AssertionFailure()
             << build->GetName() << "'s finished room still shows its hint badge" << journal_.str();
    return ::testing::AssertionSuccess();
  }
  // Stars landed, the rating full, and the next day's results card shows all six.
  void ExpectFullRating(CBuild* build) {
    const std::string name = build->GetName();
    FramesUntil([name] { return CStarMover2::StarFlightCount() == 0 && Progress().GetCScore(name) >= kFullRating; });
    EXPECT_EQ(Progress().GetCScore(name), kFullRating) << name << journal_.str();
    EXPECT_EQ(PlayADay(build), static_cast<int>(kFullRating)) << name << "'s results card" << journal_.str();
  }

  // ---- between the rooms -----------------------------------------------------------------

  ::testing::AssertionResult LeaveForTheMap(CBuild* build) {
    CLevelPanel* chooser = LevelPanelOf(build);
    if (!chooser) return ::testing::AssertionFailure() << build->GetName() << " has no day chooser";
    PutBackWhatIsHeld(build);
    if (!build->GetDayChooser()->IsOpen()) ClickPanelButton(*build->BuildPanel(), "switch");
    FramesUntil([chooser] { return !chooser->IsMoving() && CStarMover2::StarFlightCount() == 0; });
    if (!ClickPanelButton(*chooser, "menu")) return ::testing::AssertionFailure() << "the chooser has no menu button";
    if (!FramesUntil([] { return LiveDialog<CBuildMenu>() != nullptr; }))
      return ::testing::AssertionFailure() << "no pause menu";
    day_bot::Frames(8);
    if (!ClickDialogButton(*LiveDialog<CBuildMenu>(), "map")) return ::testing::AssertionFailure() << "no map button";
    if (!FramesUntil(MapOnTop)) return ::testing::AssertionFailure() << "the map did not come back";
    day_bot::Frames(10);
    AnswerWhatIsShown();  // the report pays the deposits
    return ::testing::AssertionSuccess();
  }
  static CBuild* EnterRestaurant(const char* name, TPoint front) {
    return JoesDaysByBot::EnterRestaurant(name, front, AnswerWhatIsShown);
  }
  // Joe's days played until the purse pays the saloon; the saloon bought through its
  // dialog and entered.
  CBuild* EarnAndBuyTheSaloon(CBuild* joe) {
    for (int day = 0; day < 8 && Progress().mMoney < kSaloonPrice; ++day) {
      if (PlayADay(joe) < 0) return nullptr;
      if (!LeaveForTheMap(joe)) return nullptr;  // the report pays what the days left in deposit
      if (Progress().mMoney >= kSaloonPrice) break;
      joe = EnterRestaurant("joe", TPoint(390, 430));
      if (!joe) return nullptr;
    }
    if (!MapOnTop() && !LeaveForTheMap(joe)) return nullptr;
    day_bot::Click(TPoint(155, 480));
    if (!FramesUntil([] { return LiveDialog<CBuyRest>() != nullptr; })) return nullptr;
    CBuyRest* dialog = LiveDialog<CBuyRest>();
    day_bot::Frames(8);
    if (dialog->GetBuyButton()->IsDisabled() || !ClickDialogButton(*dialog, "buy")) return nullptr;
    journal_ << " saloon bought;";
    if (!FramesUntil([] { return TopBuild() && TopBuild()->GetName() == "western" && !GetSwitchingFlag(); }))
      return nullptr;
    day_bot::Frames(20);
    AnswerWhatIsShown();
    return TopBuild();
  }

  std::mt19937 random_;
  std::ostringstream journal_;
};

TEST_P(BuildRoomsByBot, BothRoomsTasksEndInTheFullChefsRating) {
  random_.seed(GetParam());
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* joe = EnterJoesBuild();
  ASSERT_NE(joe, nullptr);
  journal_ << "\n joe:";
  ASSERT_TRUE(FinishTheRoom(joe));
  ExpectFullRating(joe);
  if (HasFailure()) return;

  CBuild* saloon = EarnAndBuyTheSaloon(joe);
  ASSERT_NE(saloon, nullptr) << journal_.str();
  journal_ << "\n western:";
  ASSERT_TRUE(FinishTheRoom(saloon));
  ExpectFullRating(saloon);
  std::printf("seed %u:%s\n", GetParam(), journal_.str().c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, BuildRoomsByBot, testing::Values(1u, 2u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return "seed" + std::to_string(info.param);
                         });

// A player whose save holds Joe's task list from before the list changed (the room made
// cosy left in the first group, waiting for a lamp nothing offered) comes back after a
// restart to a room whose tasks can all be finished, and to the full rating.
class JoesOldSaveByBot : public BuildRoomsByBot {
 protected:
  JoesOldSaveByBot() { frameStepMs_ = kFrameMs; }
  // Far more than the mended list needs: the old one never ended.
  static constexpr int kOldSaveMoveBound = 12;

  static void PutTheOldSaveInPlace() {
    TXmlNode file, save;
    ASSERT_TRUE(TXmlNode::ConvertXmlFile(
        (testing_support::SourceDir() / "tests/data/joe_save_of_the_old_task_list.xml").string(), file));
    save.CopyFrom(*FirstChild(file));
    const std::vector<uint8_t> bytes = save.CopyOut();
    GetSettingsStore()->SetUserBinary("joe_save", static_cast<uint32_t>(bytes.size()), bytes.data());
  }
};

// Mends: the saved task list replaced the file's, so the old list's tasks stayed stuck.
TEST_F(JoesOldSaveByBot, ASaveOfTheOldTaskListIsPlayedToTheFullRating) {
  random_.seed(1);
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* joe = EnterJoesBuild();
  ASSERT_NE(joe, nullptr);
  ASSERT_TRUE(LeaveForTheMap(joe));
  PutTheOldSaveInPlace();
  ASSERT_TRUE(quit_by_close_button::Quit());
  StartEngine();
  ASSERT_TRUE(FramesUntil(MapOnTop));
  joe = EnterRestaurant("joe", TPoint(390, 430));
  ASSERT_NE(joe, nullptr);
  journal_ << "\n joe, from the old save:";
  ASSERT_TRUE(FinishTheRoom(joe, kOldSaveMoveBound));
  ExpectFullRating(joe);
  std::printf("%s\n", journal_.str().c_str());
}

}  // namespace
