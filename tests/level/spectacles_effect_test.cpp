// The spectacles on Joe's content: which ingredients light up for the first waiting
// order, and the backdrop that plays whatever is lit.

#include <gtest/gtest.h>

#include "game/level/effects/spectacles_effect.h"
#include "game/level/ingredient.h"
#include "game/level/place.h"
#include "tests/level/waiting_order_fixture.h"

namespace {

using level_test::WaitingOrderDay;

// Tests how the lit ingredients are chosen, first on hand-made data and then through the whole
// effect. NeededIngredients turns an order into a count per name, and ChooseLitIngredients takes
// such counts with a lookup of places and returns what to light. The last two tests run the effect
// on a real day, with an order waiting and with the cards closed, and read its lit list and
// backdrop.
TEST(SpectaclesChoice, EachNameLightsItsCountOfHeldPlacesInTheirOrder) {
  CIngridient a(0, 0, 0, "tomato", "t1", nullptr), b(0, 0, 0, "tomato", "t2", nullptr),
      c(0, 0, 0, "tomato", "t3", nullptr), cheese(0, 0, 0, "cheese", "c1", nullptr);
  std::map<std::string, std::vector<CIngridient*>> table = {
      {"tomato", {&a, nullptr, &b, &c}},  // the second place is empty
      {"cheese", {&cheese}},
  };
  // A name missing from the table, such as bread, gets an empty list from the map's operator[], so
  // nothing lights for it.
  const auto placesOf = [&](const std::string& name) { return table[name]; };
  struct Case {
    std::map<std::string, int> needed;
    std::vector<CIngridient*> lit;
  } cases[] = {
      {{{"tomato", 2}}, {&a, &b}},
      {{{"tomato", 1}, {"cheese", 1}}, {&cheese, &a}},  // names in name order
      {{{"tomato", 5}}, {&a, &b, &c}},
      {{{"bread", 1}}, {}},
      {{}, {}},
  };
  // For two tomatoes the empty place is passed over without using up the count, giving a and b;
  // asking for five lights just the three held.
  for (const Case& k : cases) EXPECT_EQ(ChooseLitIngredients(k.needed, placesOf), k.lit);
}

using Spectacles = WaitingOrderDay;

TEST_F(Spectacles, ReservedAndDoneItemsAreNotNeeded) {
  std::map<std::string, int> all = NeededIngredients(order_);
  EXPECT_EQ(all, (std::map<std::string, int>{{"bread", 1}, {"cheese", 1}, {"tomato", 1}}));
  order_->FindItemForType("bread")->done = true;
  order_->FindItemForType("cheese")->waiting = true;
  EXPECT_EQ(NeededIngredients(order_), (std::map<std::string, int>{{"tomato", 1}}));
  // The tomato is still unfilled, so the empty result comes from the closed state alone.
  ForceState(*order_, TOrderState::kClosed);
  EXPECT_TRUE(NeededIngredients(order_).empty());
}

TEST_F(Spectacles, TheTableLightsWhatTheWaitingOrderNeedsAndTheBackdropPlaysUntilClear) {
  ASSERT_EQ(Orders().FindWaitingOrder(), order_);
  CSpectaclesBlurEffect spectacles(game_.get());
  EXPECT_TRUE(spectacles.IsPanelMode());
  spectacles.Start();
  ASSERT_EQ(spectacles.GetLit().size(), 3u);
  EXPECT_EQ(spectacles.GetLit()[0]->GetType(), "bread");
  spectacles.Update(0.02f);
  EXPECT_GT(spectacles.GetAnimator().GetHandleFloat("back.trans"), 0.0f);
  EXPECT_FALSE(spectacles.IsFinished());
  // Bounded at 400 steps of 0.02, eight seconds, so a backdrop that never ends fails instead of
  // hanging.
  for (int i = 0; i < 400 && !spectacles.IsFinished(); ++i) spectacles.Update(0.02f);
  EXPECT_TRUE(spectacles.IsFinished());
}

TEST_F(Spectacles, WithoutAWaitingOrderNothingLightsYetTheBackdropPlays) {
  for (const auto& cell : Orders().GetCells())
    if (cell->order) ForceState(*cell->order, TOrderState::kClosed);
  // Passes both when no order is found and when the one found is not open.
  ASSERT_EQ(Orders().FindWaitingOrder() && Orders().FindWaitingOrder()->GetStateValue() == TOrderState::kOpen, false);
  CSpectaclesBlurEffect spectacles(game_.get(), game_->FindPlace("bread")->GetIngredient());
  spectacles.Start();
  EXPECT_TRUE(spectacles.GetLit().empty());
  spectacles.Update(0.02f);
  EXPECT_GT(spectacles.GetAnimator().GetHandleFloat("back.trans"), 0.0f);
}

}  // namespace
