// Clicks on Joe's table while the first card (the sandwich: bread, cheese, tomato)
// waits: coins, bonuses, ingredients and their streaks, name bubbles and the
// multi-click alert.

#include <gtest/gtest.h>

#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/strings/money_text.h"
#include "game/level/effects/compass.h"
#include "game/level/effects/free_pick_effect.h"
#include "game/level/effects/magnifier_effect.h"
#include "game/level/effects/pick_bonus_effect.h"
#include "game/level/effects/spectacles_effect.h"
#include "game/level/game_panel.h"
#include "game/level/ingr_hint.h"
#include "game/world/effects/money_string.h"
#include "tests/level/table_helpers.h"
#include "tests/level/waiting_order_fixture.h"

namespace {

using namespace level_test;

// Each test starts from its own freshly opened card, changes the game through ClickPlace, then
// reads money, streaks, text and effects directly. That is why several tests compare the money
// total itself and not a difference.
class TableInput : public WaitingOrderDay {
 protected:
  // Clicks the ingredient the place shows (spawned when it shows none).
  void ClickPlace(const std::string& id) {
    CPlace* place = game_->FindPlace(id);
    ASSERT_NE(place, nullptr) << id;
    // With no clickable point the assertion below ends only this helper. The calling test goes on
    // and fails at its own checks.
    const std::optional<TPoint> at = PointOn(Shown(*place));
    ASSERT_TRUE(at) << id;
    // Press and release land on one point and no mouse move is sent, which the name bubble test
    // depends on.
    game_->OnMouseDown(*at);
    game_->OnMouseUp(*at);
  }
  // Answers a readable placeholder when no money text exists, so a comparison fails with a message
  // and no null is followed.
  std::string LastText() {
    CMoneyString* text = LastEffect<CMoneyString>(*game_);
    return text ? text->GetText() : "(none)";
  }
  // Uses the localized template, so the expected texts follow the string table and not a fixed
  // currency format.
  static std::string Money(int amount) { return FormatMoneyText(Localize("money_template"), amount); }
};

TEST_F(TableInput, ASecondMoneyInARowPaysTheCoinAndGlowsTheScale) {
  // Seeds the counters as an earlier money click would leave them, so no order has to be cooked
  // and paid first.
  game_->GetStreaks().c = 1;
  game_->GetStreaks().markC = true;  // the last click paid an order
  const int before = game_->GetMoney();
  ClickPlace("coin_left");
  EXPECT_EQ(game_->GetMoney() - before, 25);
  EXPECT_EQ(LastText(), " " + Money(25) + "+^\n@");
  EXPECT_FLOAT_EQ(game_->GetPanel().GetScaleSpeed(), 0.3f);
  EXPECT_TRUE(game_->IsEffective("coin_left"));
  EXPECT_FALSE(IsVisible(*game_, "coin_left"));
  EXPECT_EQ(CountEffects<CFreePickEffect>(*game_), 1);
  EXPECT_EQ(game_->FindPlace("coin_left")->spawnCount, 1);

  // A first coin: the plain text, no glow.
  game_->GetStreaks() = TStreakCounter();
  // The left coin is gone by now, so the right one is clicked. With the counters cleared the same
  // 25 has no leading space, "+^" or "@".
  ClickPlace("coin_right");
  EXPECT_EQ(LastText(), Money(25) + "\n");
}

// One row holds the clicks and the state expected after the last one; money is the day's total,
// not the last tip.
struct TStreakCase {
  const char* name;
  std::vector<std::string> clicks;
  int money, e, d;
  bool recipeDone;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures in place of the
// struct's raw bytes.
void PrintTo(const TStreakCase& c, std::ostream* out) { *out << c.name; }

class TableStreaks : public TableInput, public testing::WithParamInterface<TStreakCase> {};

TEST_P(TableStreaks, IngredientsInARowEarnTipsAndTheRecipeInOrderFifty) {
  const TStreakCase& c = GetParam();
  // The first click pays nothing. Cheese, tomato, bread gives 0 + 10 + 20 = 30, while bread,
  // cheese, tomato gives 0 + 10 + 50 = 60 and leaves both counters at 0.
  for (const std::string& id : c.clicks) ClickPlace(id);
  EXPECT_EQ(game_->GetMoney(), c.money);
  EXPECT_EQ(game_->GetStreaks().e, c.e);
  EXPECT_EQ(game_->GetStreaks().d, c.d);
  // Only the last payment is in the text: 50 with the recipe's "#" mark, or a plain 20.
  EXPECT_EQ(LastText(), c.recipeDone ? " " + Money(50) + "\n#" : Money(20));
  EXPECT_EQ(CountEffects<CPickEffect>(*game_), 3);
}

// Out of recipe order the third in a row tips 20 (after 10 for the second); in recipe
// order the third pays 50 and the recipe starts again.
INSTANTIATE_TEST_SUITE_P(
    Clicks, TableStreaks,
    testing::Values(TStreakCase{"OutOfOrder", {"cheese", "tomato", "bread"}, 10 + 20, 3, 1, false},
                    TStreakCase{"InRecipeOrder", {"bread", "cheese", "tomato"}, 10 + 50, 0, 0, true}),
    [](const testing::TestParamInfo<TStreakCase>& info) { return std::string(info.param.name); });

TEST_F(TableInput, AnOrderTakesOnePrizeTheCandyNeedsACustomer) {
  ClickPlace("prize");
  EXPECT_TRUE(order_->prizeGiven);
  EXPECT_EQ(game_->GetMoney(), 150);
  EXPECT_EQ(LastText(), Money(150));
  EXPECT_TRUE(game_->IsEffective("prize"));

  ClickPlace("prize");  // a second one for the same order stays on the table
  // This is the whole total, so a second payment would show as 300.
  EXPECT_EQ(game_->GetMoney(), 150);
  EXPECT_TRUE(IsVisible(*game_, "prize"));
  EXPECT_EQ(CountEffects<CPickPrizeEffect>(*game_), 1);

  // The open card supplies the customer the candy needs; the last test has the opposite case.
  ClickPlace("candy");
  EXPECT_EQ(CountEffects<CPickCandyEffect>(*game_), 1);
  EXPECT_FALSE(IsVisible(*game_, "candy"));
}

TEST_F(TableInput, HelpersStartAndRecordTheirNames) {
  ClickPlace("magn");
  EXPECT_TRUE(game_->IsEffective("magn"));
  EXPECT_EQ(CountEffects<CMagnifierEffect>(*game_), 1);
  EXPECT_FALSE(IsVisible(*game_, "magn"));
  ClickPlace("kompas");
  EXPECT_TRUE(game_->IsEffective("kompas"));
  EXPECT_EQ(CountEffects<CCompas>(*game_), 1);
  ClickPlace("spectacles");
  EXPECT_TRUE(game_->IsEffective("spectacles"));
  EXPECT_EQ(CountEffects<CSpectaclesBlurEffect>(*game_), 1);
}

TEST_F(TableInput, AnUnwantedIngredientShowsItsNameOncePerVisit) {
  ClickPlace("sausage");  // the sandwich wants none
  EXPECT_TRUE(IsVisible(*game_, "sausage"));
  EXPECT_EQ(CountEffects<CIngrHint>(*game_), 1);
  // The mouse has not moved since the first click, so this is still the same visit and the count
  // stays at 1.
  ClickPlace("sausage");
  EXPECT_EQ(CountEffects<CIngrHint>(*game_), 1);
  game_->OnMouseMove(TPoint(400, 100));  // off the sausage: its name may show again
  ClickPlace("sausage");
  EXPECT_EQ(CountEffects<CIngrHint>(*game_), 2);
}

TEST_F(TableInput, OnlyTableClicksOnNothingFeedTheAlert) {
  // Six presses are more than the four that start the alert on the table, so panel clicks that
  // wrongly counted would show here.
  for (int i = 0; i < 6; ++i) game_->OnMouseDown(TPoint(900, 300));  // the cook panel's strip
  EXPECT_FLOAT_EQ(game_->GetMultiClickAlert().GetBudget(), 1.0f);
  // Three presses on the empty table must leave the alert idle; the fourth starts it.
  for (int i = 0; i < 3; ++i) game_->OnMouseDown(TPoint(400, 100));
  EXPECT_FALSE(game_->GetMultiClickAlert().IsRunning());
  game_->OnMouseDown(TPoint(400, 100));
  EXPECT_TRUE(game_->GetMultiClickAlert().IsRunning());
  // The alert is running at this point, so it is released before the fixture is torn down.
  game_->GetMultiClickAlert().Release();
}

TEST_F(TableInput, OneClickOnACardPaysItOnceThoughThePanelSeesTheClickTwice) {
  order_->FillAllItems();
  order_->UpdateCooking();
  ASSERT_TRUE(RunUntilState(*order_, TOrderState::kMoneyDropped));
  Run(1.0f);  // the money lands on the card
  const auto& cell = *Orders().GetCells().front();
  const TVec2 centre = cell.GetLayoutPos() + cell.GetLayoutSize() * 0.5f;
  const TPoint at(int(centre.x), int(centre.y));
  // Taken after the money has landed, so the difference holds only what the clicks add.
  const int before = game_->GetMoney();
  game_->OnMouseDown(at);
  EXPECT_EQ(game_->GetCustomersCounted(), 1);
  auto* people = CastByTag<CText>(game_->GetPanel().GetAnimator().GetModel("people"));
  ASSERT_NE(people, nullptr);
  // No frame runs between the click and this check. The 10 is the customer count the fixture
  // passes to StartDay.
  EXPECT_EQ(people->GetText(), "<b>1</b>/<b>10</b>");  // the counter shows the guest at once
  const int paid = game_->GetMoney() - before;
  EXPECT_GT(paid, 0);
  game_->OnMouseDown(at);
  EXPECT_EQ(game_->GetCustomersCounted(), 1);
  EXPECT_EQ(game_->GetMoney() - before, paid);
}

// Built on the plain orders day, because the waiting-card fixture would already have brought a
// customer.
class TableInputBeforeTheFirstCustomer : public OrdersDay {};

TEST_F(TableInputBeforeTheFirstCustomer, TheCandyStaysWithNobodyToGiveItTo) {
  game_->StartLevel(kAllDishes, 0, 150, 3);
  // The level has just started and no frame or order refill has run, so no card can take the
  // candy.
  CIngridient& candy = Shown(*game_->FindPlace("candy"));
  const std::optional<TPoint> at = PointOn(candy);
  ASSERT_TRUE(at);
  game_->OnMouseDown(*at);
  EXPECT_TRUE(IsVisible(*game_, "candy"));
  EXPECT_EQ(CountEffects<CPickCandyEffect>(*game_), 0);
}

}  // namespace
