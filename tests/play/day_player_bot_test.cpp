// Joe's days played by the player bot in the started engine, in both game modes and with
// many seeds: each day is chosen on the build room's day chooser and played, wrong
// clicks and pauses included, until its results card is up, within a bound of frames.
// A run that does not get there names its seed and the cards it stalled on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "engine/settings/settings.h"
#include "tests/play/joes_days_by_bot.h"

namespace {

// Twenty seeds a day and mode, in two runs that can go side by side.
constexpr uint32_t kSeedsPerRun = 10;

struct TDayRun {
  int day;  // 0-based on the chooser
  const char* mode;
  uint32_t firstSeed;
};

// A stable name in the test list (the default prints the bytes, with a pointer).
void PrintTo(const TDayRun& run, std::ostream* out) {
  *out << "day " << run.day + 1 << ", " << run.mode << ", seeds from " << run.firstSeed;
}

std::string RunName(const testing::TestParamInfo<TDayRun>& info) {
  return "day" + std::to_string(info.param.day + 1) + "_" + info.param.mode + "_seeds" +
         std::to_string(info.param.firstSeed) + "to" + std::to_string(info.param.firstSeed + kSeedsPerRun - 1);
}

class DayPlayerRuns : public JoesDaysByBot, public testing::WithParamInterface<TDayRun> {};

TEST_P(DayPlayerRuns, EverySeedReachesTheResults) {
  const TDayRun run = GetParam();
  TSettings& settings = *GetSettingsStore();
  settings.SetString(settings.GetCurrentUser() + "_game_mode", run.mode, "default");
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  // The days before open the day: each played once.
  for (int before = 0; before < run.day; ++before) ASSERT_TRUE(PlayDay(build, size_t(before), 1000u + uint32_t(before)));
  int most = 0;
  for (uint32_t seed = run.firstSeed; seed < run.firstSeed + kSeedsPerRun; ++seed) {
    int frames = 0;
    EXPECT_TRUE(PlayDay(build, size_t(run.day), seed, &frames));
    most = std::max(most, frames);
    if (GetTopWindow() != build) break;
  }
  RecordProperty("most_frames", most);
  std::printf("seeds %u to %u: the longest day took %d frames of %d ms (bound %d)\n", run.firstSeed,
              run.firstSeed + kSeedsPerRun - 1, most, kFrameMs, kFrameBound);
}

INSTANTIATE_TEST_SUITE_P(JoesDays, DayPlayerRuns,
                         testing::Values(TDayRun{0, "relax", 1}, TDayRun{0, "relax", 11}, TDayRun{1, "relax", 1},
                                         TDayRun{1, "relax", 11}, TDayRun{2, "relax", 1}, TDayRun{2, "relax", 11},
                                         TDayRun{0, "timed", 1}, TDayRun{0, "timed", 11}, TDayRun{1, "timed", 1},
                                         TDayRun{1, "timed", 11}, TDayRun{2, "timed", 1}, TDayRun{2, "timed", 11}),
                         RunName);

// The pause menu's "restart" halfway through a day chosen on the chooser: the same day
// starts again from nothing, and the bot plays it to its results.
TEST_F(JoesDaysByBot, ARestartHalfwayPlaysTheSameDayAgainToItsResults) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  ASSERT_TRUE(PlayDay(build, 0, 7));  // day two opens
  CGame* game = ChooseAndStart(build, 1);
  ASSERT_NE(game, nullptr);
  const int customers = game->GetCustomersOfDay();
  ASSERT_GE(customers, 2);

  day_bot::DayPlayerBot bot(11);
  const day_bot::TPlayResult half =
      bot.PlayUntil(*game, [game, customers] { return game->GetCustomersCounted() >= customers / 2; }, kFrameBound);
  ASSERT_FALSE(half.reachedResults);
  ASSERT_EQ(game->GetCustomersCounted(), customers / 2) << half.stall;
  day_bot::Frames(10);

  CGameMenu* menu = OpenDayMenu(*game);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ClickDialogButton(*menu, "restart"));
  RunFramesWhileSwitching();
  ASSERT_EQ(GetTopWindow(), game);
  EXPECT_EQ(live_dialogs::LiveDialog<CGameMenu>(), nullptr);
  EXPECT_EQ(game->GetCustomersCounted(), 0);
  EXPECT_EQ(game->GetMoney(), 0);
  EXPECT_EQ(game->GetCustomersOfDay(), customers);

  const day_bot::TPlayResult played = bot.PlayToResults(*game, kFrameBound);
  ASSERT_TRUE(played.reachedResults) << played.stall;
  EXPECT_EQ(game->GetCustomersCounted(), customers);
  EXPECT_TRUE(day_bot::DayPlayerBot::CloseResults(kFrameBound));
}

// Joe's days as the timed mode's map gives them (more guests, quicker patience): the
// mode is the player's before the map opens.
class JoesTimedDaysByBot : public JoesDaysByBot {
 protected:
  void BeforeMainWindow() override {
    TSettings& settings = *GetSettingsStore();
    settings.SetString(settings.GetCurrentUser() + "_game_mode", "timed", "default");
    settings.SaveDefault();  // kept over the start, which reads the saved settings again
  }
};

// A new player on the timed mode, one action every 1.5 s and never a wrong click, serves
// the day's first guests in the order they come before any of their patience bars has
// run out: at every frame, no card still to be paid stands at an empty bar. On a day
// whose guests can come in impatient, the third one does.
TEST_F(JoesTimedDaysByBot, AHumanPaceServesTheFirstGuestsBeforeTheirPatienceRunsOut) {
  constexpr int kHumanActionMs = 1500;
  constexpr int kFirstGuests = 3;
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  for (size_t day = 0; day < 3; ++day) {
    SCOPED_TRACE("day " + std::to_string(day + 1));
    CGame* game = ChooseAndStart(build, day);
    ASSERT_NE(game, nullptr);
    const int guests = std::min(kFirstGuests, game->GetCustomersOfDay());
    // On a day of handicapped guests (one in three starts with 70 % of the patience used
    // up), the draw the player may meet first: the third guest is one.
    if (game->GetClientType() == 1) {
      std::vector<COrder*> comingIn;
      for (const auto& cell : game->GetOrderManager().GetCells())
        if (cell->order) comingIn.push_back(cell->order.get());
      for (const auto& queued : game->GetOrderManager().GetQueue()) comingIn.push_back(queued.get());
      ASSERT_GE(comingIn.size(), size_t(kFirstGuests));
      for (COrder* order : comingIn) order->SetElapsed(0.0f);
      comingIn[kFirstGuests - 1]->SetElapsed(0.7f * comingIn[kFirstGuests - 1]->GetPatience());
    }
    std::string ranOut;
    const auto firstGuestsServedOrOneRanOut = [game, guests, &ranOut] {
      if (game->GetCustomersCounted() >= guests) return true;
      int index = 0;
      for (const auto& cell : game->GetOrderManager().GetCells()) {
        ++index;
        const COrder* order = cell->order.get();
        if (!order || order->paid || order->GetPatience() <= 0.0f) continue;
        if (order->GetElapsed() >= order->GetPatience()) {
          ranOut = "card " + std::to_string(index) + " ran out of patience with " +
                   std::to_string(game->GetCustomersCounted()) + " served; " + day_bot::DescribeDay(*game);
          return true;
        }
      }
      return false;
    };
    day_bot::DayPlayerBot bot(1);
    bot.PlayAtHumanPace(kHumanActionMs);
    const day_bot::TPlayResult played = bot.PlayUntil(*game, firstGuestsServedOrOneRanOut, kFrameBound);
    EXPECT_EQ(ranOut, "");
    EXPECT_GE(game->GetCustomersCounted(), guests) << played.stall;
    // The rest of the day as before, to open the next.
    day_bot::DayPlayerBot finisher(day + 1);
    const day_bot::TPlayResult rest = finisher.PlayToResults(*game, kFrameBound);
    ASSERT_TRUE(rest.reachedResults) << rest.stall;
    ASSERT_TRUE(day_bot::DayPlayerBot::CloseResults(kFrameBound));
    RunFramesUntil([build] { return GetTopWindow() == build && !GetSwitchingFlag(); });
    ASSERT_EQ(GetTopWindow(), build) << GetTopWindow()->GetName();
  }
}

}  // namespace
