// Joe's day in the started engine: the table's planning clears surplus ingredients
// whatever the player's play mode, and a day opened by the start-up hook ends as any day
// does, in its results and then a screen to go on from.

#include <gtest/gtest.h>

#include "game/level/game.h"
#include "game/level/orders/place_planning.h"
#include "game/level/place.h"
#include "game/screens/dialogs/popup.h"
#include "game/screens/map/game_map.h"
#include "game/screens/menus/logo.h"
#include "game/screens/results/statistic.h"
#include "tests/level/fake_day_host.h"
#include "tests/support/game/game_start_fixture.h"
#include "ui/window_fader.h"

namespace {

class CookingDays : public GameStart {
 protected:
  void SetUp() override { Start(1920, 1080); }
};

TEST_F(CookingDays, SurplusIngredientsGoAlsoInTimedPlay) {
  TSettings& settings = *GetSettingsStore();
  ASSERT_TRUE(settings.AddUser("Mira"));
  settings.SetCurrentUser("Mira");
  settings.SetString("Mira_game_mode", "timed", "default");  // the player's real mode

  level_test::FakeDayHost host;
  CGame game;
  game.LoadLevel("joe", &host);
  game.StartLevel(1, 0, 100, 3);
  TPlacePlan plan;
  bool covered = false;
  game.GetOrderManager().PlanIngredient("tomato", covered, plan);
  game.GetOrderManager().PlanIngredient("lettuce", covered, plan);
  ASSERT_EQ(plan.hide.size(), 1u);
  EXPECT_EQ(plan.hide.front()->GetId(), "lettuce");
}

// The day the start-up hook opens in place of the logo.
class HookedDay : public GameStart {
 protected:
  void SetUp() override {
    setenv("KV_START_DAY", "joe", 1);
    Start(1920, 1080);
  }
  void TearDown() override {
    unsetenv("KV_START_DAY");
    GameStart::TearDown();
  }
};

TEST_F(HookedDay, ShowsItsResultsThenTheWorldMap) {
  RunFramesUntil([] { return CastByTag<CGame>(GetTopWindow()) != nullptr; });
  auto* game = CastByTag<CGame>(GetTopWindow());
  ASSERT_NE(game, nullptr);
  game->LevelComplete(false);  // as the last guest's leaving ends it
  CStatistic* results = nullptr;
  RunFramesUntil([&results] {
    TWindow* fader = GetTopFader();
    results = fader ? CastByTag<CStatistic>(fader->FindChild("popup")) : nullptr;
    return results != nullptr;
  });
  ASSERT_NE(results, nullptr);
  results->OnButton("ok");  // as its "ok" button does
  RunFramesUntil([] { return CastByTag<CGameMap>(GetTopWindow()) != nullptr; });
  RunFramesWhileSwitching();
  EXPECT_EQ(CastByTag<CGame>(GetTopWindow()), nullptr);
}

// A day name the hook cannot find: the start goes on as without the hook (it opened an
// empty table with no way out).
class UnknownHookedDay : public GameStart {
 protected:
  void SetUp() override {
    setenv("KV_START_DAY", "joe_wednesday", 1);
    Start(1920, 1080);
  }
  void TearDown() override {
    unsetenv("KV_START_DAY");
    GameStart::TearDown();
  }
};

TEST_F(UnknownHookedDay, StartsAsWithoutTheHook) {
  RunFramesUntil([] { return CastByTag<Logo>(GetTopWindow()) != nullptr; });
  EXPECT_NE(CastByTag<Logo>(GetTopWindow()), nullptr);
  EXPECT_EQ(CastByTag<CGame>(GetTopWindow()), nullptr);
}

}  // namespace
