// The demo quest "uncle" played by the quest bot from a new player's start on the city
// map to the quest's completion window, one seed per case: wrong items tried first,
// hints and skips pressed, close-ups opened early and shut, a trip out to the map and
// back in, a tour of every room of the house, each left through its own arrow, and of the
// fish tank's close-up, with the broom and the brush sent home by a right click; the chair
// mended (a part refused at the wrong angle first), and for the crank the gold key fished
// out of the tank and the safe opened with it and its code. A run that does not reach the completion window names the
// stage it stuck at; a hint that shows nothing or a wrong move the uncle says nothing about fails the run too.

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "game/quest/quest.h"
#include "game/screens/dialogs/complete_window.h"
#include "game/screens/map/game_map.h"
#include "platform/runtime/frame_pacer.h"
#include "platform/runtime/stop_signals.h"
#include "platform/window/main_window.h"
#include "tests/play/day_player_bot.h"
#include "tests/play/quit_by_close_button.h"
#include "tests/play/uncle_quest_bot.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/game/map_play_fixture.h"

namespace {

constexpr int kFrameMs = 80;
// Twenty minutes of play at the bot's pace: a run takes a few.
constexpr int kFrameBound = 20 * 60 * 1000 / kFrameMs;

class UncleQuestByBot : public MapPlayStart, public testing::WithParamInterface<uint32_t> {};

TEST_P(UncleQuestByBot, PlaysTheQuestToItsCompletionWindow) {
  Dismiss(0, "the map's welcome");
  Dismiss(kEscape, "the tutorial question");
  RunFramesUntil([] { return !TopFader(); });
  day_bot::FixedStepScope step(kFrameMs);

  quest_bot::UncleQuestBot bot(GetParam());
  const quest_bot::TQuestPlayResult played = bot.PlayToCompletion(kFrameBound);
  std::ostringstream seen;
  seen << "seed " << GetParam() << ", " << played.frames << " frames, " << played.hints << " hints, " << played.skips
       << " skips, " << played.wrongMoves << " wrong moves, " << played.closeUps << " close-ups, " << played.mapTrips
       << " trips to the map";
  SCOPED_TRACE(seen.str());
  EXPECT_TRUE(played.completed) << "stuck at " << played.stuck;
  for (const std::string& fault : played.faults) ADD_FAILURE() << fault;
  EXPECT_TRUE(played.toured);
  EXPECT_EQ(played.viewsLeft, (std::vector<std::string>{"hall", "dark", "safe", "wires", "lock_vid"}));
  EXPECT_EQ(played.toolsPutBack, (std::vector<std::string>{"broom", "brush"}));
  EXPECT_TRUE(played.chairMended);
  if (played.completed) {
    EXPECT_TRUE(played.keyFished);
    EXPECT_TRUE(played.safeOpened);
    EXPECT_TRUE(played.machineRan);
    EXPECT_EQ(played.finalStage, 5);
  }
}

// The completion window closed: the map comes back, the quest's save is the marker of a
// left location, and the save the quit writes leaves it so: the next start opens the
// house afresh, whether the player quits through the close button or a stop signal.
class FinishedQuest : public MapPlayStart, public testing::WithParamInterface<bool> {};

TEST_P(FinishedQuest, LeavesNothingSavedForTheNextStart) {
  Dismiss(0, "the map's welcome");
  Dismiss(kEscape, "the tutorial question");
  RunFramesUntil([] { return !TopFader(); });
  {
    day_bot::FixedStepScope step(kFrameMs);
    quest_bot::UncleQuestBot bot(11u);
    bot.StayInTheHouse();  // one visit, as a player who plays it through at once
    ASSERT_TRUE(bot.PlayToCompletion(kFrameBound).completed);
    Dismiss(0, "the completion window");
    RunFramesUntil([] { return CurrentGameMap && GetTopWindow() == CurrentGameMap && !GetSwitchingFlag(); });
  }
  ASSERT_EQ(GetTopWindow(), CurrentGameMap);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(GetSettingsStore()->GetUserBinary("uncle_save", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()).substr(0, 16), "deleted");
  RunGameTime(2000);
  const std::string player = GetSettingsStore()->GetCurrentUser();
  if (GetParam()) {
    InstallStopSignalHandlers();
    std::raise(SIGINT);
    TFramePacer pacer = MainWindowFramePacer();
    for (int step = 0; step < 100 && StepMessageLoop(pacer) != TLoopStep::Quit; ++step) {
    }
    ClearStopSignal();
    DestroyMainWindow();
    ClearWindowMessages();
  } else {
    ASSERT_TRUE(quit_by_close_button::Quit());
  }
  TSettings next;  // what the next start reads from the data folder
  next.SetCurrentUser(player);
  ASSERT_TRUE(next.GetUserBinary("uncle_save", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()).substr(0, 16), "deleted");
}

INSTANTIATE_TEST_SUITE_P(Quits, FinishedQuest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ByStopSignal" : "ByCloseButton");
                         });

INSTANTIATE_TEST_SUITE_P(Seeds, UncleQuestByBot, testing::Values(11u, 23u, 37u, 41u, 59u, 73u));

}  // namespace
