// The rules of a cooking day that need no table: the tip streaks and their generator,
// money against the goal, recent events, order filters and the per-location values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/game.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "tests/level/fake_day_host.h"

namespace {

// Scripted values are handed out in order and clamped to 0..kMax, so -5 comes back as 0 and 40000
// as kMax. Once the script is used up, Next falls through to the seeded generator.
TEST(DayRandom, AnswersScriptedDrawsThenThePlatformGenerator) {
  TDayRandom random;
  random.Script({16384, -5, 40000});
  EXPECT_EQ(random.Next(), 16384);
  EXPECT_EQ(random.Next(), 0);
  EXPECT_EQ(random.Next(), TDayRandom::kMax);
  SeedRand(1);
  EXPECT_EQ(random.Next(), 41);
}

// The rows fix the order in which the streaks are considered as well as the amounts. With D at 2
// of a 3-step recipe, E at 4 pays 30. With D at 0 and no recipe, E at 3 still pays 20, so an empty
// recipe does not count as completed.
TEST(StreakCounter, TipTable) {
  struct Case {
    int a, b, c, d, e;
    size_t recipe;
    int draw;
    float tip;
    int mode;
  } cases[] = {
      {2, 0, 0, 0, 0, 0, 16384, 20, 1},  // r = 0.5: the random mode is 1
      {2, 0, 0, 0, 0, 0, 16385, 20, 0},
      {3, 5, 0, 0, 0, 0, 0, 25, 1},     // A wins over B
      {0, 2, 0, 0, 0, 0, 0, 50, 0},
      {0, 3, 0, 0, 0, 0, 0, 0, 1},
      {0, 0, 0, 3, 0, 3, 32767, 25, 0},  // the whole recipe
      {0, 0, 0, 2, 4, 3, 0, 30, 0},      // a recipe under way leaves it to E
      {0, 0, 0, 0, 3, 0, 0, 20, 0},
      {0, 0, 2, 0, 1, 0, 0, 0, 1},
      {0, 0, 1, 0, 1, 0, 0, 0, 2},
  };
  for (const Case& k : cases) {
    TStreakCounter streaks;
    streaks.a = k.a, streaks.b = k.b, streaks.c = k.c, streaks.d = k.d, streaks.e = k.e;
    // Only the recipe's length matters for the tip, so each step is the same word.
    streaks.LoadRecipe(std::vector<std::string>(k.recipe, "bun"));
    TDayRandom random;
    // The 777 is a marker: a ComputeTip that drew nothing would leave k.draw as the next value,
    // and one that drew twice would have used the marker up.
    random.Script({k.draw, 777});
    const TTip tip = streaks.ComputeTip(random);
    EXPECT_EQ(tip.amount, k.tip) << k.a << k.b << k.c << k.d << k.e;
    EXPECT_EQ(tip.mode, k.mode) << k.a << k.b << k.c << k.d << k.e;
    EXPECT_EQ(random.Next(), 777);  // exactly one draw per tip
  }
}

TEST(StreakCounter, RecipeStepsCompleteInOrderAndRestartOnAMiss) {
  TStreakCounter streaks;
  const std::vector<std::string> recipe = {"bun", "meat", "bun"};
  streaks.LoadRecipe(recipe);
  EXPECT_FALSE(streaks.CheckRecipeStep("bun"));
  // Loading the same recipe again must keep the progress: the first bun still counts, so meat
  // brings D to 2 rather than being a miss.
  streaks.LoadRecipe(recipe);
  EXPECT_FALSE(streaks.CheckRecipeStep("meat"));
  EXPECT_EQ(streaks.d, 2);
  streaks.Reset();  // the mark keeps D across clicks
  EXPECT_EQ(streaks.d, 2);
  streaks.LoadRecipe(recipe);
  EXPECT_TRUE(streaks.CheckRecipeStep("bun"));
  EXPECT_EQ(streaks.d, 0);
  EXPECT_TRUE(streaks.GetRecipe().empty());

  // Completing the recipe emptied it, so it has to be loaded again. Meat is then wrong as a first
  // step.
  streaks.LoadRecipe(recipe);
  EXPECT_FALSE(streaks.CheckRecipeStep("meat"));  // a miss restarts the recipe
  EXPECT_EQ(streaks.d, 0);
  EXPECT_FALSE(streaks.markD);
}

// A mark saves its counter through one Reset and is used up by it: C stays 2 the first time and
// drops to 0 the second, while the unmarked A and E end at once.
TEST(StreakCounter, ResetEndsTheStreaksThatDidNotMove) {
  TStreakCounter streaks;
  streaks.a = 3, streaks.c = 2, streaks.e = 4;
  streaks.markC = true;
  streaks.Reset();
  EXPECT_EQ(streaks.a, 0);
  EXPECT_EQ(streaks.c, 2);
  EXPECT_EQ(streaks.e, 0);
  EXPECT_FALSE(streaks.markC);
  streaks.Reset();
  EXPECT_EQ(streaks.c, 0);
}

// A game on a level without a table, with its log captured so that tests can count messages.
class DayRules : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogSink([this](LogLevel, const std::string& message) { log_.push_back(message); });
    game_.LoadLevel("nowhere", &host_);
    log_.clear();  // the level has no table
  }
  // The sink holds a pointer to this fixture, so it is removed before log_ is destroyed; a later
  // message would otherwise write into a dead vector.
  void TearDown() override { SetLogSink({}); }

  // Declared before game_ and so destroyed after it, because the game is given a pointer to this
  // host.
  level_test::FakeDayHost host_;
  CGame game_;
  std::vector<std::string> log_;
};

// 60 + 40 meets the goal of 100 exactly, which is enough. Adding 0 afterwards leaves the money
// alone.
TEST_F(DayRules, TheGoalReachedExactlyCountsOnce) {
  game_.StartLevel(0, 0, 100, 3);
  game_.AddMoney(60);
  EXPECT_FALSE(game_.IsGoalReached());
  game_.AddMoney(40);
  EXPECT_TRUE(game_.IsGoalReached());
  EXPECT_EQ(game_.GetMoney(), 100);
  game_.AddMoney(0);
  EXPECT_EQ(game_.GetMoney(), 100);
}

// The first day is played to its end, with 120 money and 2 of 2 customers, so that each value
// checked later has something to reset. The tile is changed before the second StartLevel, because
// that call copies it.
TEST_F(DayRules, DayStartResetsAHalfPlayedDayAndCopiesTheTile) {
  game_.StartLevel(0, 0, 100, 2);
  game_.AddMoney(120);
  game_.CountCustomer();
  game_.CountCustomer();
  game_.AddEffective("prize");
  game_.GetStreaks().c = 3;
  EXPECT_TRUE(game_.IsDayOver());

  host_.tile.mindKoef = 0.9f;
  host_.tile.reduceSpeed = 3.5f;
  host_.tile.clientType = 2;
  game_.StartLevel(1, 55, 200, 4);
  EXPECT_EQ(game_.GetMoney(), 0);
  EXPECT_EQ(game_.GetCustomersCounted(), 0);
  EXPECT_FALSE(game_.IsDayOver());
  EXPECT_FALSE(game_.IsGoalReached());
  EXPECT_FALSE(game_.IsEffective("prize"));
  EXPECT_EQ(game_.GetStreaks().c, 0);
  EXPECT_EQ(game_.GetMoneyGoal(), 200);
  EXPECT_EQ(game_.GetCustomersOfDay(), 4);
  EXPECT_EQ(game_.GetFilterIndex(), 1);
  EXPECT_FLOAT_EQ(game_.GetMindKoef(), 0.9f);
  EXPECT_FLOAT_EQ(game_.GetReduceSpeed(), 3.5f);
  EXPECT_EQ(game_.GetClientType(), 2);
}

TEST_F(DayRules, ATilePassedWithTheGoldenHatNeverCelebrates) {
  host_.tile.state = 3;
  game_.StartLevel(0, 0, 100, 3);
  EXPECT_TRUE(game_.IsGoalReached());  // as if already celebrated
}

// The names go in backwards, so "a" is both the newest and the first in sorted order. Its loss
// shows that four names are kept and that sorting, not age, picks the one to drop.
TEST_F(DayRules, RecentEventsDropTheNameThatSortsFirst) {
  for (const char* name : {"e", "d", "c", "b", "a"}) game_.AddEffective(name);
  for (const char* name : {"b", "c", "d", "e"}) EXPECT_TRUE(game_.IsEffective(name)) << name;
  EXPECT_FALSE(game_.IsEffective("a"));
  // Had this dropped a name from the full set, it would have been "b", the one checked next.
  game_.AddEffective("c");  // already there: nothing drops
  EXPECT_TRUE(game_.IsEffective("b"));
}

// IsOrderFiltered answers true for a dish the day does not serve. Day 0 has the list of soup and
// pie, and day 1 has none, so there even cake is served.
TEST_F(DayRules, OrderFiltersAllowTheirDishesAndAMissingFilterAllowsEvery) {
  game_.LoadOrderFilters({"soup", "pie"});
  game_.StartLevel(0, 0, 100, 3);
  EXPECT_TRUE(game_.HasOrderFilter());
  EXPECT_FALSE(game_.IsOrderFiltered("pie"));
  EXPECT_TRUE(game_.IsOrderFiltered("cake"));
  EXPECT_TRUE(log_.empty());

  game_.StartLevel(1, 0, 100, 3);  // logged once for the day
  EXPECT_FALSE(game_.IsOrderFiltered("cake"));
  EXPECT_FALSE(game_.IsOrderFiltered("pie"));
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(DayRules, AMissingOrderTimeIsZeroAndLoggedOnce) {
  EXPECT_EQ(game_.GetOrderTime(), 0);
  EXPECT_EQ(game_.GetOrderTime(), 0);
  // Checked before the price is read, so a message from that call could not upset the count.
  EXPECT_EQ(log_.size(), 1u);
  EXPECT_EQ(game_.GetLevelOrderPrice(), 0);  // "nowhere_order_price" is not a number
}

class RecordingProgress : public IProgress {
 public:
  int GetOrderPrice(const std::string& location) const override { return location == "joe" ? 35 : 0; }
  void BankMoney(int amount) override { banked += amount; }
  int banked = 0;
};

TEST_F(DayRules, ClosingTheResultsBanksTheMoneyAndSwitchesBackThroughTheHost) {
  RecordingProgress progress;
  game_.SetProgress(&progress);
  // The price is asked for by the host's location, "joe", and not by the loaded level's name,
  // "nowhere", which would give 0.
  EXPECT_EQ(game_.GetOrderPrice(), 35);
  host_.tile.id = "joe_1";
  game_.StartLevel(0, 0, 100, 3);
  game_.AddMoney(130);

  game_.OnNextLevel("menu");  // not the results' name: nothing happens
  EXPECT_EQ(host_.switches, 0);

  // 130 against a goal of 100 reports the day as passed. The same 130 goes to the bank and to the
  // tile, and the day's own money is then cleared.
  game_.OnNextLevel("next_level");
  EXPECT_EQ(progress.banked, 130);
  EXPECT_EQ(host_.tile.money, 130);
  EXPECT_EQ(host_.played, std::vector<bool>{true});
  EXPECT_EQ(host_.switches, 1);
  EXPECT_EQ(host_.tutorialSkips, 1);
  EXPECT_EQ(game_.GetMoney(), 0);
}

TEST_F(DayRules, EveryKeyIsHandled) {
  EXPECT_TRUE(game_.OnKey(120));
  EXPECT_TRUE(game_.OnKey(65));
}

}  // namespace
