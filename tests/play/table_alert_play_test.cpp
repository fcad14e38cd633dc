// Wild clicking on a cooking day's table in the started engine, through the window's
// message queue: every click on nothing costs 0.3 of a budget that refills at 0.1 a
// second; the fourth in quick succession shows the alert, and for 4.2 seconds no click
// reaches the table.

#include <gtest/gtest.h>

#include <optional>

#include "game/level/game.h"
#include "game/level/ingredient.h"
#include "game/level/multi_click_alert.h"
#include "game/level/orders/order_manager.h"
#include "tests/level/table_helpers.h"
#include "tests/play/joes_days_by_bot.h"
#include "ui/cursors.h"

namespace {

// A point left of the cook panel where no table ingredient and no card answers.
std::optional<TPoint> BareTable(CGame& game) {
  for (int y = 120; y < 700; y += 10)
    for (int x = 40; x < 640; x += 10) {
      bool bare = true;
      for (const auto& object : game.GetTableObjects())
        if (auto* ingredient = CastByTag<CIngridient>(object.get()); ingredient && ingredient->HitTest(x, y))
          bare = false;
      for (const auto& cell : game.GetOrderManager().GetCells())
        if (cell->Contains(float(x), float(y))) bare = false;
      if (bare) return TPoint(x, y);
    }
  return std::nullopt;
}

using TableAlert = JoesDaysByBot;

TEST_F(TableAlert, TheFourthQuickMissShowsTheAlertAndBlocksTheMouseForItsTime) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  CGame* game = ChooseAndStart(build, 0);
  ASSERT_NE(game, nullptr);
  // A guest served first, so that the table is the player's; then a rest that fills the
  // budget again.
  day_bot::DayPlayerBot bot(3);
  bot.PlayUntil(*game, [game] { return game->GetCustomersCounted() >= 1; }, kFrameBound);
  day_bot::Frames(12 * 1000 / kFrameMs);
  ASSERT_FALSE(IsMouseBlocked());
  MultiClickAlert& alert = game->GetMultiClickAlert();
  ASSERT_FLOAT_EQ(alert.GetBudget(), 1.0f);

  const std::optional<TPoint> bare = BareTable(*game);
  ASSERT_TRUE(bare.has_value());
  for (int miss = 1; miss <= 3; ++miss) day_bot::Click(*bare);
  EXPECT_NEAR(alert.GetBudget(), 0.1f, 0.1f);  // 0.9 spent, a little refilled meanwhile
  EXPECT_FALSE(alert.IsRunning());
  EXPECT_FALSE(IsMouseBlocked());
  day_bot::Click(*bare);
  EXPECT_TRUE(alert.IsRunning());
  EXPECT_TRUE(IsMouseBlocked());
  ASSERT_EQ(alert.GetPath().size(), size_t(MultiClickAlert::kHops + 1));
  EXPECT_EQ(alert.GetPath().front(), TVec2(float(bare->x), float(bare->y)));

  // Blocked: a coin clicked now stays; the misses cost nothing.
  game->ShowPlace("coin_left");
  CIngridient* coin = game->FindPlace("coin_left")->GetIngredient();
  ASSERT_NE(coin, nullptr);
  const std::optional<TPoint> onCoin = level_test::PointOn(*coin);
  ASSERT_TRUE(onCoin.has_value());
  const int money = game->GetMoney();
  constexpr int kBlockedClicks = 6;
  for (int click = 0; click < kBlockedClicks; ++click) day_bot::Click(click % 2 ? *bare : *onCoin);
  EXPECT_EQ(game->GetMoney(), money);
  EXPECT_TRUE(IsMouseBlocked());
  // Well into the block the alert still shows where it wanders: the player sees why the
  // clicks do nothing.
  EXPECT_TRUE(alert.GetAnimator().HasLiveParticles());

  // 4.2 seconds after the fourth miss the mouse is free again and the coin is taken.
  const int framesSinceShown = 1 + 3 * kBlockedClicks;
  day_bot::Frames(4200 / kFrameMs - framesSinceShown + 2);
  EXPECT_FALSE(alert.IsRunning());
  EXPECT_FALSE(IsMouseBlocked());
  day_bot::Click(*onCoin);
  EXPECT_GT(game->GetMoney(), money);
}

}  // namespace
