// Joe's days played by the player bot in the started engine, in both game modes and with
// many seeds: each day is chosen on the build room's day chooser and played, wrong
// clicks and pauses included, until its results card is up, within a bound of frames.
// A run that does not get there names its seed and the cards it stalled on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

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

}  // namespace
