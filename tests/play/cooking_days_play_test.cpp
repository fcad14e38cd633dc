// Joe's day in the started engine: the table's planning clears surplus ingredients
// whatever the player's play mode.

#include <gtest/gtest.h>

#include "game/level/game.h"
#include "game/level/orders/place_planning.h"
#include "game/level/place.h"
#include "tests/level/fake_day_host.h"
#include "tests/support/game/game_start_fixture.h"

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

}  // namespace
