// Whole sessions of several players in one data folder, each played by a bot as a player
// plays them: started from the main menu, the map's first visit answered, Joe's room
// tidied in part or whole (rubbish, the stain scrubbed, the sofa bought), days chosen
// and played, the report paid on the map, the saloon bought when the purse allows, the
// uncle's house entered. At a moment the seed chooses the program quits, through the
// window's close button and its confirmation or through the window system's close event
// that quits at once: between two moves, in the middle of scrubbing the stain, or with a
// report just clicked away and still fading out. It starts again on the same data folder.
// Some players play the timed game, the others the relaxed one.
// Between sessions players are added, switched, renamed and deleted as the player list
// does. After each new start the bot compares what a player sees with what was there
// when the program quit: the map panel's restaurant buttons, the report's rows and what
// it pays (each day's income paid exactly once), the day chooser's money, hats and locks
// per day, the task strip and the panel's task icons, the stain's dirt, the statistics
// panel's figures, and whether each open task can still be done: it does the current one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "anim/models/text_model.h"
#include "engine/app/engine_frame.h"
#include "engine/app/engine_main.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/panel/panel_task.h"
#include "game/quest/tasks/task_manager.h"
#include "game/quest/tools/tools_panel.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/buy_rest.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/location_panel.h"
#include "game/screens/map/map_location.h"
#include "game/screens/menus/main_menu.h"
#include "game/screens/results/mini_stats.h"
#include "game/screens/results/report_window.h"
#include "game/world/build_view.h"
#include "game/world/buy_entity.h"
#include "game/world/clean_entity.h"
#include "game/world/movers/star_mover2.h"
#include "platform/window/main_window.h"
#include "tests/play/build_room_reads.h"
#include "tests/play/build_room_tools.h"
#include "tests/play/joes_days_by_bot.h"
#include "tests/play/quit_by_close_button.h"
#include "tests/support/game/live_dialogs.h"
#include "ui/window_manager.h"

using build_room::LayerBox;
using build_room::TasksOf;

namespace {

using live_dialogs::LiveDialog;

// The rubbish of both rooms: the bot bins whatever lies in the room it is in.
const std::vector<const char*> kAllRubbish = [] {
  std::vector<const char*> pieces(build_room::kJoesRubbish.begin(), build_room::kJoesRubbish.end());
  pieces.insert(pieces.end(), build_room::kSaloonsRubbish.begin(), build_room::kSaloonsRubbish.end());
  return pieces;
}();

constexpr float kSaloonPrice = 1400.0f;

// What a player sees, line by line, and what differed.
using TSeen = std::vector<std::string>;

std::string Differences(const TSeen& before, const TSeen& after) {
  std::ostringstream out;
  for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    const std::string a = i < before.size() ? before[i] : "(none)";
    const std::string b = i < after.size() ? after[i] : "(none)";
    if (a != b) out << "\n  before: " << a << "\n  after:  " << b;
  }
  return out.str();
}

std::string ModelText(CAnimator& animator, const std::string& model) {
  auto* text = CastByTag<CText>(animator.GetModel(model));
  return text ? text->GetText() : "(no " + model + ")";
}

// The income each player's days put into the deposits, and what the reports paid.
struct TBook {
  long long accrued = 0;
  long long paid = 0;
};

class RestartSessionBot : public JoesDaysByBot {
 protected:
  // The engine starts in each session; the player list is edited between them, in the
  // same data folder.
  void SetUp() override {
    frameStepMs_ = kFrameMs;
    setenv("KV_DATA_DIR", data_.path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("KV_OPEN_MAP");
    if (GetWindowManager()) {
      GameStart::TearDown();
      return;
    }
    // The program had quit: only what the start set up is left.
    SetFixedFrameStepMs(-1);
    DestroyMainWindow();
    ClearDisplayOverride();
    ClearWindowMessages();
    unsetenv("KV_DATA_DIR");
  }

  static bool MapOnTop() { return CurrentGameMap && GetTopWindow() == CurrentGameMap && !GetSwitchingFlag(); }
  static TGameProgress& Progress() { return *GetGameProgress(); }
  static std::string Player() { return GetSettingsStore() ? GetSettingsStore()->GetCurrentUser() : ""; }

  // ---- players, between two runs of the program --------------------------------------

  // The player list edited as the player dialog edits it, with the program not running.
  void ChangePlayers(int session) {
    TSettings store;
    store.SetString("kestrivon_visited", "true", "default");
    std::vector<std::string> players;
    for (const auto& [name, book] : books_) players.push_back(name);
    const std::string current = store.GetCurrentUser();
    int move = session == 0 ? 0 : static_cast<int>(random_() % 4) + 1;
    if (move == 1 && players.size() >= 3) move = 2;
    if ((move == 2 || move == 4) && players.size() < 2) move = 1;
    if (move == 0 || move == 1) {  // a new player; on the first run sometimes two, the first chosen
      const int count = move == 0 && random_() % 2 ? 2 : 1;
      std::string first;
      for (int i = 0; i < count; ++i) {
        const std::string name = "player" + std::to_string(++made_);
        store.AddUser(name);
        const bool timed = random_() % 3 == 0;
        store.SetString(name + "_game_mode", timed ? "timed" : "relax", "default");
        books_[name] = TBook();
        journal_ << " [new " << name << (timed ? ", timed" : "") << "]";
        if (first.empty()) first = name;
      }
      store.SetCurrentUser(first);
    } else if (move == 2) {  // another player chosen
      std::string next = current;
      while (next == current) next = players[random_() % players.size()];
      store.SetCurrentUser(next);
      journal_ << " [switch to " << next << "]";
    } else if (move == 3) {  // the current player renamed
      const std::string name = "renamed" + std::to_string(++made_);
      EXPECT_TRUE(store.RenameUser(current, name));
      books_[name] = books_[current];
      books_.erase(current);
      journal_ << " [rename " << current << " to " << name << "]";
    } else {  // another player deleted; the current one stays
      std::string gone = current;
      while (gone == current) gone = players[random_() % players.size()];
      store.DeleteUser(gone);
      books_.erase(gone);
      journal_ << " [delete " << gone << "]";
      // The deleted player's file number and game mode are back to a new profile's.
      for (const std::string& key : {gone + "_path", gone + "_game_mode"})
        EXPECT_EQ(store.GetString(key, "unset", "default"), "") << "the deleted player's " << key << " is kept";
    }
    store.Save();
  }

  // ---- the program started and quit ---------------------------------------------------

  // The program starts; the main menu's "play" loads the player's map through its loader.
  ::testing::AssertionResult StartAndPlay() {
    Start(1920, 1080);
    if (HasFatalFailure()) return ::testing::AssertionFailure() << "the program did not start";
    for (TWindow* window : TopLevelWindows()) CloseWindow(window);  // the logo pictures
    day_bot::Frame();
    auto* menu = new TMainMenu;
    OpenWindow(menu);
    menu->PlayIntro();
    day_bot::Frames(5);
    menu->OnButton("play");
    if (!FramesUntil([] { return CurrentGameMap && GetTopWindow() == CurrentGameMap && !GetSwitchingFlag(); },
                     3 * kScreenBound))
      return ::testing::AssertionFailure() << "the map did not open for " << Player() << "; on top: " << DescribeTop();
    return ::testing::AssertionSuccess();
  }

  // The window's close button, "yes" in the confirmation: the program quits. A dialog
  // that holds the screen is answered first, as a player must. With closeEvent, the
  // window system's close event on a window without the focus: the program quits at once.
  ::testing::AssertionResult QuitThroughTheCloseButton(bool closeEvent = false) {
    if (closeEvent) {
      quit_by_close_button::QuitByCloseEvent();
      return ::testing::AssertionSuccess();
    }
    for (int tries = 0; tries < 4; ++tries) {
      if (quit_by_close_button::Quit()) return ::testing::AssertionSuccess();
      AnswerWhatIsShown();
    }
    return ::testing::AssertionFailure() << "the close button asked nothing; on top: " << DescribeTop();
  }

  // ---- what a player does -----------------------------------------------------------

  // A popup over the map or a room: a report is counted and clicked away (it pays), a
  // question is answered "no" (the tutorial is declined), a message is clicked away.
  void AnswerWhatIsShown() {
    for (int tries = 0; tries < 6 && GetTopFader() && !quitting_; ++tries) {
      day_bot::Frames(15);
      if (CReportWindow* report = LiveDialog<CReportWindow>()) {
        CloseReport(report);
        if (quitting_) return;
      } else if (LiveDialog<CConfirmMenu>()) {
        screen_input::Key(27);  // "no": the tutorial is declined
      } else {
        screen_input::Click(100, 700);
      }
      FramesUntil(
          [] {
            auto* fader = CastByTag<TWindowFader>(GetTopFader());
            return !fader || fader->IsFinished();
          },
          40);
      day_bot::Frames(5);
    }
  }
  void CloseReport(CReportWindow* report) {
    FramesUntil([report] { return report->IsCountDone(); });
    std::string rows;
    for (const auto& cell : report->Cells()) rows += " " + cell->GetRestaurant();
    const int total = report->GetTotal();
    const float before = Progress().mMoney;
    TSafePointer<TWindow*> gone(report);
    day_bot::Click(TPoint(500, 400));
    if (quitOnReport_ && gone.IsSet()) {
      // The player closes the window while the report fades out: it has paid.
      quitting_ = true;
      books_[Player()].paid += total;
      journal_ << " report" << rows << " " << total << " clicked away, the window closed as it fades;";
      return;
    }
    FramesUntil([&gone] { return gone.IsNull(); });
    EXPECT_FLOAT_EQ(Progress().mMoney, before + static_cast<float>(total)) << "the report pays its total";
    books_[Player()].paid += total;
    journal_ << " report" << rows << " " << total << ";";
    ExpectBooksBalance("after a report");
  }
  // Each day's income is paid once: what the reports paid and what waits in the deposits
  // make up what the days earned.
  void ExpectBooksBalance(const char* when) {
    long long waiting = 0;
    for (const auto& [name, info] : Progress().mBuildInfo)
      if (Progress().GetRestaurantState(name) == 1) waiting += info.deposit;
    const TBook& book = books_[Player()];
    EXPECT_EQ(book.paid + waiting, book.accrued)
        << when << ", " << Player() << ": the reports paid " << book.paid << ", the deposits hold " << waiting
        << ", the days earned " << book.accrued << journal_.str();
  }

  CBuild* EnterRestaurant(const char* name, TPoint front) {
    return JoesDaysByBot::EnterRestaurant(name, front, [this] { AnswerWhatIsShown(); });
  }
  ::testing::AssertionResult LeaveForTheMap(CBuild* build) {
    CLevelPanel* chooser = LevelPanelOf(build);
    if (!chooser) return ::testing::AssertionFailure() << build->GetName() << " has no day chooser";
    if (build->GetHand()) screen_input::Send(TInputEvent::RightDown, 400, 300);
    day_bot::Frames(5);
    if (!build->GetDayChooser()->IsOpen()) ClickPanelButton(*build->BuildPanel(), "switch");
    FramesUntil([chooser] { return !chooser->IsMoving() && CStarMover2::StarFlightCount() == 0; });
    AnswerWhatIsShown();
    if (!ClickPanelButton(*chooser, "menu")) return ::testing::AssertionFailure() << "the chooser has no menu button";
    if (!FramesUntil([] { return LiveDialog<CBuildMenu>() != nullptr; }))
      return ::testing::AssertionFailure() << "no pause menu; on top: " << DescribeTop();
    day_bot::Frames(8);
    if (!ClickDialogButton(*LiveDialog<CBuildMenu>(), "map")) return ::testing::AssertionFailure() << "no map button";
    if (!FramesUntil(MapOnTop)) return ::testing::AssertionFailure() << "the map did not come back";
    day_bot::Frames(10);
    AnswerWhatIsShown();
    return ::testing::AssertionSuccess();
  }

  static void ClickPiece(CBuild* build, const std::string& id) {
    const TRect box = LayerBox(build, id);
    day_bot::Click(TPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
    FramesUntil([build, id] { return !build->FindEntity(id); }, 60);
  }
  // Strokes over the stain: some rows of it, or passes over the whole of it. With
  // stopAfter, the player lets go of the program after that many brush moves (or at the
  // move that leaves the stain clean), with the button still held: false when it did.
  bool Scrub(CBuild* build, bool whole, int stopAfter = -1) {
    if (!build->FindEntity("stain") || !build_room::TakeTheBrush(build, kScreenBound)) return true;
    const TRect box = LayerBox(build, "stain");
    const int passes = whole ? 4 : 1;
    auto stain = [build] { return build->FindEntity("stain"); };
    int strokes = 0;
    for (int pass = 0; pass < passes && build->GetHand(); ++pass) {
      const int rows = whole ? 100 : 1 + static_cast<int>(random_() % 3);
      int row = 0;
      for (int y = box.top + 6; y < box.bottom && row < rows; y += 12, ++row) {
        screen_input::Send(TInputEvent::MouseMove, box.left, y);
        screen_input::Send(TInputEvent::LeftDown, box.left, y);
        for (int x = box.left; x <= box.right; x += 10) {
          screen_input::Send(TInputEvent::MouseMove, x, y);
          if (stopAfter >= 0 &&
              (++strokes >= stopAfter || (stain() && FlagFromText(stain()->GetValue("clear"), false))))
            return false;
        }
        screen_input::Send(TInputEvent::LeftUp, box.right, y);
      }
      day_bot::Frames(5);
    }
    day_bot::Frames(20);
    return true;
  }
  // The sofa: over it, a click, "yes" in its popup.
  static void BuySofa(CBuild* build) {
    auto* sofa = CastByTag<CBuyEntity>(build->FindEntity("sofa"));
    if (build->GetHand() || !sofa || !FlagFromText(sofa->GetValue("glow_effect"), false)) return;
    screen_input::Send(TInputEvent::MouseMove, 510, 480);
    day_bot::Frames(5);
    day_bot::Click(TPoint(512, 482));
    if (!FramesUntil([build] { return build->GetModalEffect() != nullptr; }, 40)) return;
    day_bot::Frames(30);
    day_bot::Click(TPoint(510, 354));
    FramesUntil([build] { return !build->GetModalEffect(); }, 60);
    screen_input::Send(TInputEvent::MouseMove, 300, 200);
  }
  // The first open day after those played; the income it put into every owned
  // restaurant's deposit goes into the player's book.
  void PlayADay(CBuild* build) {
    CLevelPanel* chooser = LevelPanelOf(build);
    if (!chooser || build->GetHand()) return;
    size_t day = 0;
    const auto& tiles = chooser->Tiles();
    while (day + 1 < tiles.size() && tiles[day + 1]->GetState() != 0) ++day;
    if (tiles.empty() || tiles[day]->GetState() == 0) return;
    const uint32_t seed = static_cast<uint32_t>(random_());
    int frames = 0;
    const ::testing::AssertionResult played = PlayDay(build, day, seed, &frames);
    EXPECT_TRUE(played);
    if (!played) return;
    long long income = 0;
    for (const auto& [name, info] : Progress().mBuildInfo)
      if (Progress().GetRestaurantState(name) == 1) income += info.daily_money;
    books_[Player()].accrued += income;
    journal_ << " " << build->GetName() << " day " << day + 1 << " (" << income << ");";
    day_bot::Frames(10);
    AnswerWhatIsShown();
  }

  // Some moves in a room; false once the player is about to quit (at move quitAt, or
  // as a report fades out).
  bool PlayInRoom(CBuild* build, int moves, int quitAt, int* move) {
    for (int i = 0; i < moves; ++i, ++*move) {
      if (*move == quitAt) return false;
      AnswerWhatIsShown();
      if (quitting_) return false;
      CTaskManager* tasks = TasksOf(build);
      CTaskManager::CTask* task = tasks ? tasks->GetCurrentTask() : nullptr;
      const std::string current = task && !task->IsDone() ? task->GetId() : "";
      switch (random_() % 6) {
        case 0:
        case 1:  // rubbish into the bin
          for (const char* piece : kAllRubbish)
            if (build->FindEntity(piece) && (current == "clean_floor" || current == "sweep_floor")) {
              ClickPiece(build, piece);
              journal_ << " " << piece << " binned;";
              break;
            }
          break;
        case 2:  // the stain, some strokes or all of it
          if (current != "scrub_stain") break;
          if (quitMidScrub_) {  // the window closes after some strokes, or at the one that leaves it clean
            const int strokes = random_() % 2 ? 1 + static_cast<int>(random_() % 40) : 100000;
            Scrub(build, true, strokes);
            quitting_ = true;
            journal_ << " the window closed in the middle of scrubbing (after " << strokes
                     << " moves at most, clear=" << build->FindEntity("stain")->GetValue("clear") << ");";
            return false;
          }
          Scrub(build, random_() % 2 == 0);
          journal_ << " stain scrubbed"
                   << (build->FindEntity("stain") && FlagFromText(build->FindEntity("stain")->GetValue("done"), false)
                           ? " clean;"
                           : " in part;");
          break;
        case 3: BuySofa(build); break;
        case 4:  // a day
          if (daysLeft_ <= 0) break;
          --daysLeft_;
          if (build->GetHand()) screen_input::Send(TInputEvent::RightDown, 400, 300);
          day_bot::Frames(5);
          PlayADay(build);
          break;
        default:  // a moment passes; a held tool goes home
          if (build->GetHand()) screen_input::Send(TInputEvent::RightDown, 400, 300);
          day_bot::Frames(20);
          break;
      }
      if (HasFatalFailure()) return false;
    }
    return true;
  }

  // The uncle's house entered and left through its pause menu.
  void VisitTheUncle() {
    day_bot::Click(TPoint(715, 400));
    if (!FramesUntil([] { return CastByTag<CQuest>(GetTopWindow()) && !GetSwitchingFlag(); })) return;
    auto* quest = CastByTag<CQuest>(GetTopWindow());
    day_bot::Frames(20);
    AnswerWhatIsShown();
    quest->OnCommand("menu");
    if (!FramesUntil([] { return LiveDialog<CPauseMenu>() != nullptr; })) return;
    day_bot::Frames(15);
    live_dialogs::ClickButton(LiveDialog<CPauseMenu>(), "map");
    FramesUntil(MapOnTop);
    day_bot::Frames(10);
    AnswerWhatIsShown();
    journal_ << " uncle visited;";
  }

  // The saloon bought through its purchase dialog, when the purse allows.
  CBuild* BuyTheSaloon() {
    if (Progress().GetRestaurantState("western") == 1) return EnterRestaurant("western", TPoint(155, 480));
    if (Progress().mMoney < kSaloonPrice) return nullptr;
    day_bot::Click(TPoint(155, 480));
    if (!FramesUntil([] { return LiveDialog<CBuyRest>() != nullptr; })) return nullptr;
    CBuyRest* dialog = LiveDialog<CBuyRest>();
    day_bot::Frames(8);
    if (dialog->GetBuyButton()->IsDisabled() || !ClickDialogButton(*dialog, "buy")) return nullptr;
    journal_ << " saloon bought;";
    if (!FramesUntil([] { return TopBuild() && TopBuild()->GetName() == "western" && !GetSwitchingFlag(); }))
      return nullptr;
    CBuild* saloon = TopBuild();
    day_bot::Frames(20);
    AnswerWhatIsShown();
    return saloon;
  }

  // One session from the map; false once the program quit in it (at move quitAt).
  bool PlaySession(int quitAt) {
    int move = 0;
    for (int visit = 0; visit < 3; ++visit) {
      if (move >= quitAt || quitting_) return false;
      AnswerWhatIsShown();
      if (quitting_ || !MapOnTop()) return false;
      const unsigned choice = random_() % 5;
      CBuild* build = nullptr;
      if (choice <= 2) {
        build = EnterRestaurant("joe", TPoint(390, 430));
        EXPECT_NE(build, nullptr) << "Joe's restaurant opens; on top: " << DescribeTop();
      } else if (choice == 3) {
        build = BuyTheSaloon();
      } else {
        VisitTheUncle();
        ++move;
        continue;
      }
      if (!build) continue;
      Describe(build, &lastSeen_[build->GetName()]);
      if (!PlayInRoom(build, 3 + static_cast<int>(random_() % 4), quitAt, &move)) {
        if (quitting_) {  // at this very moment
          Describe(build, &lastSeen_[build->GetName()]);
          return false;
        }
        // Rubbish on its way lands, a task found finished is struck out and the next
        // one shown first: the player sees the room settled when the close button is
        // pressed.
        FramesUntil(
            [build] {
              CTaskManager* tasks = TasksOf(build);
              CTaskManager::CTask* task = tasks ? tasks->GetCurrentTask() : nullptr;
              if (!task || task->IsDone()) return true;
              // Rubbish still flying to its bin finishes the task when it lands.
              return !task->IsGone() && !FlagFromText(build->RunGlobal("CheckTasks", task->GetId(), ""), false);
            },
            150);
        day_bot::Frames(40);  // and the next task's work comes up in the panel
        Describe(build, &lastSeen_[build->GetName()]);
        return false;
      }
      Describe(build, &lastSeen_[build->GetName()]);
      if (!LeaveForTheMap(build)) {
        ADD_FAILURE() << "the way back to the map" << journal_.str();
        return false;
      }
      if (quitting_) return false;
      ++move;
    }
    return false;
  }

  // ---- what a player sees -------------------------------------------------------------

  // A room as the player sees it: the task strip and the panel's task icons, the day
  // chooser's tiles and the statistics panel.
  void Describe(CBuild* build, TSeen* seen) {
    seen->clear();
    if (CTaskManager* tasks = TasksOf(build)) {
      std::string open = "open tasks:";
      for (const auto& group : tasks->Groups())
        for (const auto& task : group->Tasks()) {
          if (task->IsDone() || task->IsGone()) continue;
          const std::string answer = build->RunGlobal("CheckTasks", task->GetId(), "");
          if (FlagFromText(answer, false)) continue;  // finished as far as the room goes: struck out soon
          open += " " + task->GetId() + "=" + answer;
        }
      seen->push_back(open);
      std::string icons = "task icons:";
      CTaskManager::CTask* current = tasks->GetCurrentTask();
      if (current && !current->IsDone() && FlagFromText(build->RunGlobal("CheckTasks", current->GetId(), ""), false))
        icons += " (finishing)";  // the next task's work takes the panel once it is struck out
      else if (tasks->GetTaskListPanel())
        for (const auto& icon : tasks->GetTaskListPanel()->Tasks())
          if (icon && !icon->IsHideRequested())
            icons += " " + icon->GetKind() + ":" + icon->GetName();  // a finished one is going
      seen->push_back(icons);
    }
    for (const char* piece : kAllRubbish)
      if (build->FindEntity(piece)) seen->push_back(std::string("rubbish ") + piece);
    if (auto* stain = CastByTag<CCleanEntity>(build->FindEntity("stain")))
      seen->push_back("stain done=" + stain->GetValue("done") + ", " + StainAsDrawn(*stain));
    if (CLevelPanel* chooser = LevelPanelOf(build))
      for (CLevel* tile : chooser->Tiles())
        seen->push_back("day " + tile->GetId() + " state " + std::to_string(tile->GetState()) + " shows " +
                        ModelText(tile->GetAnimator(), "money"));
    if (auto* stats = CastByTag<CMiniStats>(build->FindChild("stats"))) {
      // The panel counts its figures up and fades its stars in: the player sees where it settles.
      std::string line = StatisticsLine(*stats);
      for (int wait = 0; wait < 60; ++wait) {
        day_bot::Frames(5);
        const std::string later = StatisticsLine(*stats);
        if (later == line) break;
        line = later;
      }
      seen->push_back(line);
    }
  }
  static std::string StatisticsLine(CMiniStats& stats) {
    std::string line = "statistics:";
    for (const char* model : {"2daily_t", "2max_t", "2order_t"}) line += " " + ModelText(stats.GetAnimator(), model);
    int stars = 0, hats = 0;
    for (int i = 1; i <= 6; ++i)
      stars += stats.GetAnimator().GetHandleFloat("star_" + std::to_string(i) + ".trans") > 0.5f;
    for (int i = 1; i <= 5; ++i)
      hats += stats.GetAnimator().GetHandleFloat("shapka_" + std::to_string(i) + ".trans") > 0.5f;
    return line + " stars " + std::to_string(stars) + " hats " + std::to_string(hats);
  }
  // The dirt the stain shows, as the player sees it once a fade under way has ended (the
  // fade takes the last of it away).
  static std::string StainAsDrawn(CCleanEntity& stain) {
    const CLayeredCleaner* surface = stain.GetTypedModel();
    if (!surface) return "no surface";
    return FormatString("dirt %.3f", static_cast<double>(surface->fading ? 0.0f : build_room::DirtShown(*surface)));
  }
  // The save keeps how much dirt a stain had, and a new start scrubs that much off again
  // with whole strokes wherever they fall: the stain comes back no dirtier, and cleaner
  // by at most the stroke that reached it. Such a line is taken as the one before.
  static void TakeTheStainsDirtWithinAStroke(const std::string& before, std::string* after, float oneStroke) {
    const size_t at = before.find(", dirt "), atAfter = after->find(", dirt ");
    if (before.rfind("stain ", 0) != 0 || at == std::string::npos || atAfter != at ||
        before.compare(0, at, *after, 0, at) != 0)
      return;
    const float dirtBefore = StringToFloat(before.substr(at + 7)), dirtAfter = StringToFloat(after->substr(at + 7));
    if (dirtAfter <= dirtBefore + 0.01f && dirtAfter >= dirtBefore - oneStroke) *after = before;
  }
  static std::string PanelButtons() {
    std::string owned = "map panel:";
    if (!CurrentLocationPanel) return owned + " none";
    for (const auto& button : CurrentLocationPanel->LocationButtons())
      if (button->IsOwned()) owned += " " + button->GetName();
    return owned;
  }

  // After a new start: the map's panel, the report, then each room as it was left; the
  // current task of each is done by the bot.
  void CheckAfterTheNewStart(const std::string& panelBefore, const std::map<std::string, long long>& deposits) {
    EXPECT_EQ(PanelButtons(), panelBefore) << "after the new start" << journal_.str();
    EXPECT_NE(PanelButtons().find(" joe"), std::string::npos) << Player() << " has Joe's button" << journal_.str();
    day_bot::Frames(20);
    if (CReportWindow* report = LiveDialog<CReportWindow>()) {
      for (const auto& cell : report->Cells()) {
        auto kept = deposits.find(cell->GetRestaurant());
        EXPECT_EQ(cell->GetProfit(), kept == deposits.end() ? 0 : kept->second)
            << cell->GetRestaurant() << "'s row shows what its deposit held at the quit" << journal_.str();
      }
    }
    AnswerWhatIsShown();
    ExpectBooksBalance("after the new start");
    for (const auto& [name, seen] : lastSeen_) {
      if (seen.empty()) continue;
      CBuild* build = EnterRestaurant(name.c_str(), name == "joe" ? TPoint(390, 430) : TPoint(155, 480));
      ASSERT_NE(build, nullptr) << name << " opens again" << journal_.str();
      float oneStroke = 0;
      if (auto* stain = CastByTag<CCleanEntity>(build->FindEntity("stain"))) {
        const CLayeredCleaner* surface = stain->GetTypedModel();
        FramesUntil([surface] { return !surface || !surface->fading; });
        if (surface) oneStroke = build_room::OneStrokeOfDirt(*surface);
      }
      TSeen now;
      Describe(build, &now);
      // A panel left empty while its next task's work was still on the way is not
      // compared; the icons a player saw must all come back. A task struck out as the
      // program quit had its stars and price still on the way: the new start shows them paid.
      const bool finishing = std::find(seen.begin(), seen.end(), "task icons: (finishing)") != seen.end();
      for (size_t i = 0; i < seen.size() && i < now.size(); ++i) {
        if ((seen[i] == "task icons:" || seen[i] == "task icons: (finishing)") && now[i].rfind("task icons:", 0) == 0)
          now[i] = seen[i];
        if (finishing && seen[i].rfind("statistics:", 0) == 0 && now[i].rfind("statistics:", 0) == 0) now[i] = seen[i];
        TakeTheStainsDirtWithinAStroke(seen[i], &now[i], oneStroke);
      }
      EXPECT_EQ(Differences(seen, now), "")
          << name << " after the new start of seed " << seed_ << ":" << journal_.str();
      FinishTheCurrentTask(build);
      ASSERT_TRUE(LeaveForTheMap(build));
    }
  }
  // The task the strip shows, done as a player does it; it must be struck out.
  void FinishTheCurrentTask(CBuild* build) {
    CTaskManager* tasks = TasksOf(build);
    if (!tasks || !tasks->GetCurrentTask() || tasks->GetCurrentTask()->IsDone()) return;
    CTaskManager::CTask* task = tasks->GetCurrentTask();
    const std::string id = task->GetId();
    if (id == "clean_floor" || id == "sweep_floor") {
      for (const char* piece : kAllRubbish)
        if (build->FindEntity(piece)) ClickPiece(build, piece);
    } else if (id == "scrub_stain") {
      Scrub(build, true);
    } else if (id == "buy_sofa") {
      BuySofa(build);
    } else if (!FlagFromText(build->RunGlobal("CheckTasks", id, ""), false)) {
      return;  // a task the bot does not do, not done yet
    }
    if (build->GetHand()) screen_input::Send(TInputEvent::RightDown, 400, 300);
    const bool finished = FramesUntil([task] { return task->IsDone(); }, 2 * kScreenBound);
    EXPECT_TRUE(finished) << build->GetName() << ": the task \"" << id << "\" cannot be finished after the new start"
                          << journal_.str();
    journal_ << " " << id << (finished ? " finished" : " NOT finished") << " after the start;";
  }

  void PlaySeed(uint32_t seed) {
    seed_ = seed;
    random_.seed(seed);
    day_bot::FixedStepScope step(kFrameMs);
    const int sessions = 2;
    for (int session = 0; session < sessions; ++session) {
      journal_ << "\n session " << session + 1 << ":";
      if (GetWindowManager()) {
        if (!QuitThroughTheCloseButton()) {
          ADD_FAILURE() << "quitting" << journal_.str();
          return;
        }
      }
      ChangePlayers(session);
      lastSeen_.clear();
      daysLeft_ = static_cast<int>(random_() % 2);
      quitting_ = false;
      const bool closeEvent = random_() % 2 == 0;
      quitOnReport_ = random_() % 3 == 0;
      quitMidScrub_ = random_() % 2 == 0;
      ASSERT_TRUE(StartAndPlay()) << journal_.str();
      day_bot::Frames(10);
      AnswerWhatIsShown();  // a first visit's welcome and tutorial question
      ExpectBooksBalance("on the map");
      const int quitAt = 1 + static_cast<int>(random_() % 6);
      journal_ << " quits at move " << quitAt << (closeEvent ? " by the close event" : " through the question")
               << (quitOnReport_ ? ", or as a report fades out" : "") << (quitMidScrub_ ? ", mid-scrub" : "") << ":";
      PlaySession(quitAt);
      if (HasFatalFailure()) return;

      // The quit, with what the player saw then.
      std::map<std::string, long long> deposits;
      for (const auto& [name, info] : Progress().mBuildInfo)
        if (Progress().GetRestaurantState(name) == 1) deposits[name] = info.deposit;
      const std::string panel = MapOnTop() || CurrentLocationPanel ? PanelButtons() : "";
      const float money = Progress().mMoney;
      ASSERT_TRUE(QuitThroughTheCloseButton(closeEvent)) << journal_.str();
      quitting_ = quitOnReport_ = quitMidScrub_ = false;
      ASSERT_TRUE(StartAndPlay()) << journal_.str();
      EXPECT_FLOAT_EQ(Progress().mMoney, money) << "the purse after the new start" << journal_.str();
      CheckAfterTheNewStart(panel, deposits);
      if (HasFatalFailure()) return;
    }
    std::printf("seed %u:%s\n", seed, journal_.str().c_str());
  }

  uint32_t seed_ = 0;
  std::mt19937 random_;
  std::map<std::string, TBook> books_;
  std::map<std::string, TSeen> lastSeen_;
  std::ostringstream journal_;
  int made_ = 0;
  int daysLeft_ = 0;
  bool quitOnReport_ = false;  // the session ends as the first report the bot closes fades out
  bool quitMidScrub_ = false;  // the session ends in the middle of the first scrub
  bool quitting_ = false;      // the player is about to quit, at this very moment
};

class RestartSessionBotSeeds : public RestartSessionBot, public testing::WithParamInterface<uint32_t> {};

TEST_P(RestartSessionBotSeeds, WhatThePlayersSeeComesBackAfterEachNewStart) { PlaySeed(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Seeds, RestartSessionBotSeeds, testing::Range(1u, 21u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return "seed" + std::to_string(info.param);
                         });

}  // namespace
