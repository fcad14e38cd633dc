// The day's order price and bank over the player's progress record.

#include <gtest/gtest.h>

#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "game/level/game_progress_link.h"
#include "tests/engine/settings_fixture.h"

namespace {

// The price comes from price_min, rounded down to a multiple of five: 38 gives 35, and 40 stays
// 40. An unknown location gives 0. Banking adds to the balance, 100 + 130 = 230.
TEST(GameProgressLink, PricesRoundDownToFiveAndMoneyIsBanked) {
  SettingsFolder folder;
  TSettings settings;
  TGameProgress progress(settings);
  progress.mMoney = 100;
  progress.mBuildInfo["joe"].price_min = 38;
  progress.mBuildInfo["joe"].price_max = 60;
  progress.mBuildInfo["ann"].price_min = 40;
  progress.mBuildInfo["ann"].price_max = 60;
  CGameProgressLink link(&progress);
  EXPECT_EQ(link.GetOrderPrice("joe"), 35);
  EXPECT_EQ(link.GetOrderPrice("ann"), 40);
  EXPECT_EQ(link.GetOrderPrice("nowhere"), 0);
  link.BankMoney(130);
  EXPECT_FLOAT_EQ(progress.mMoney, 230.0f);

  // A link without a progress record must still work: prices are 0 and banking does nothing.
  CGameProgressLink none(nullptr);
  EXPECT_EQ(none.GetOrderPrice("joe"), 0);
  none.BankMoney(5);
}

}  // namespace
