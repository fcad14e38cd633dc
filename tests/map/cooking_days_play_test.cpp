// Joe's days in the started engine: the main menu's game (while no world map loads)
// opens the first, each finished day starts the next on the same screen, the last
// returns to a new menu; and the
// table's planning clears surplus ingredients whatever the player's play mode.

#include <gtest/gtest.h>

#include "engine/app/input_event.h"
#include "game/level/game.h"
#include "game/level/orders/place_planning.h"
#include "game/level/place.h"
#include "game/map/least_day_host.h"
#include "game/map/main_menu.h"
#include "tests/level/fake_day_host.h"
#include "tests/map/game_start_fixture.h"
#include "ui/window_manager.h"

namespace {

class CookingDays : public GameStart {
 protected:
  void SetUp() override { Start(1920, 1080); }
};

TEST_F(CookingDays, TheMenusGamePlaysTheThreeDaysThenTheMenuComesBack) {
  const std::vector<TWindow*> opened = TopLevelWindows();
  for (TWindow* window : opened) CloseWindow(window);
  // The menu's stand-in game: the restaurant's days in place of the map, as long as a
  // day cannot be started from the map.
  SetMenuGameStarter({});
  auto* menu = new TMainMenu;
  OpenWindow(menu);
  menu->StartLoad();  // the menu's "load" plays, then the game starts
  RunFramesUntil([] { return CastByTag<CGame>(GetTopWindow()) != nullptr; });
  RunFramesWhileSwitching();
  auto* game = CastByTag<CGame>(GetTopWindow());
  ASSERT_NE(game, nullptr);
  CLeastDayHost& host = *GetLeastDayHost();
  ASSERT_EQ(host.GetDayCount(), 3u);

  const int customers[] = {2, 4, 6};
  const char* const days[] = {"joe_day1", "joe_day2", "joe_day3"};
  for (int day = 0; day < 3; ++day) {
    SCOPED_TRACE(days[day]);
    EXPECT_EQ(host.GetDayIndex(), day);
    ASSERT_NE(host.GetSelectedTile(), nullptr);
    EXPECT_EQ(host.GetSelectedTile()->id, days[day]);
    EXPECT_EQ(game->GetCustomersOfDay(), customers[day]);
    EXPECT_EQ(game->GetFilterIndex(), day);
    game->OnNextLevel("next_level");  // what closing the day's results does
    RunFramesWhileSwitching();
    if (day < 2) {
      EXPECT_EQ(GetTopWindow(), game);
    }
  }
  EXPECT_NE(CastByTag<TMainMenu>(GetTopWindow()), nullptr);
  EXPECT_EQ(host.GetDayIndex(), 0);
}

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

}  // namespace
