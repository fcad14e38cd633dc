// The order cells on Joe's content: when free cells take orders, the column's order,
// the dish choice and the manager's questions about the cards.

#include <gtest/gtest.h>

#include "game/level/orders/order_templates.h"
#include "tests/level/orders_day_fixture.h"

namespace {

using level_test::OrdersDay;

class OrderCells : public OrdersDay {};

TEST_F(OrderCells, CellsTakeOrdersAfterTheirFirstDelaysAndOnlyWhileCustomersAreDue) {
  StartDay(10, 0.0f);
  EXPECT_EQ(Orders().PickImpatientOrder(), nullptr);  // the top cell is empty
  Orders().OpenNextOrder(nullptr);                    // nothing to open
  Run(0.02f);
  EXPECT_EQ(Orders().CountBusyCells(), 1);
  Run(1.0f);
  EXPECT_EQ(Orders().CountBusyCells(), 2);
  Run(1.0f);
  EXPECT_EQ(Orders().CountBusyCells(), 3);

  game_->StartLevel(kAllDishes, 0, 150, 10);
  Orders().RefillOrders();
  for (int i = 0; i < 8; ++i) game_->CountCustomer();
  Run(3.0f);
  EXPECT_EQ(Orders().CountBusyCells(), 2);  // two customers left
}

TEST_F(OrderCells, AFinishedCardLeavesItsCellWhichGoesToTheBottomAndRefills) {
  StartDay(10, 2.1f);
  COrder* top = Card(0);
  COrder* second = Card(1);
  ForceState(*top, TOrderState::kMoneyShown);  // paid, leaving
  Run(0.02f);
  EXPECT_EQ(Orders().CountBusyCells(), 3);
  EXPECT_EQ(Orders().CountLiveOrders(), 1);  // orders are still queued
  ForceState(*top, TOrderState::kFinished);
  Run(0.02f);
  EXPECT_EQ(Card(0), second);  // the column slid up
  EXPECT_EQ(Card(2), nullptr);
  EXPECT_EQ(Orders().CountBusyCells(), 2);
  Run(0.4f);
  EXPECT_EQ(Card(2), nullptr);
  Run(0.2f);  // 0.5 s after the take before
  EXPECT_NE(Card(2), nullptr);
}

TEST_F(OrderCells, ADayStartsWithTheNextDishAManagerNeverResetRepeatsTheFirst) {
  game_->StartLevel(kAllDishes, 0, 150, 3);
  Orders().RefillOrders();
  std::vector<std::string> served;
  for (const auto& order : Orders().GetQueue()) served.push_back(order->GetTemplate()->name);
  EXPECT_EQ(served, (std::vector<std::string>{"sandwich", "omelette", "hotdog"}));

  game_->GetRandom().Script({3000, 1000, 2000});
  COrderManager fresh(game_.get());
  fresh.LoadOrders("levels/joe/");
  fresh.RefillOrders();
  served.clear();
  for (const auto& order : fresh.GetQueue()) served.push_back(order->GetTemplate()->name);
  EXPECT_EQ(served, (std::vector<std::string>{"sandwich", "sandwich", "omelette"}));
}

TEST_F(OrderCells, NoDishPassingTheFilterMakesNoOrders) {
  game_->LoadOrderFilters({"soup"});
  game_->StartLevel(3, 0, 150, 5);
  Orders().RefillOrders();
  EXPECT_TRUE(Orders().GetQueue().empty());
  Run(2.1f);
  EXPECT_EQ(Orders().CountBusyCells(), 0);
}

TEST_F(OrderCells, QuestionsAboutTheCards) {
  // Joe's dishes take one food an item; the sandwich's tomato item is given lettuce as a
  // second food here, for the question which item takes a food.
  for (const auto& dish : Orders().GetTemplates())
    if (dish->name == "sandwich")
      for (CTemplate_Item* item : dish->items)
        if (auto* food = CastByTag<CTemplate_Ingr>(item); food && food->types.front() == "tomato")
          food->types.push_back("lettuce");
  StartDay(10, 2.6f);  // the last card has been laid out
  COrder* sandwich = Card(0);
  COrder* omelette = Card(1);
  COrder* hotdog = Card(2);
  EXPECT_EQ(Orders().GetFirstOrder(), sandwich);
  EXPECT_EQ(Orders().FindWaitingOrder(), sandwich);
  EXPECT_TRUE(Orders().IsOrderName("hotdog"));
  EXPECT_FALSE(Orders().IsOrderName("salad"));
  EXPECT_TRUE(Orders().IsTypeNeeded("sausage"));  // the closed hotdog needs it too
  EXPECT_EQ(Orders().FindItemForIngredient("sausage"), nullptr);  // but only the open card takes it
  EXPECT_NE(Orders().FindItemForIngredient("lettuce"), nullptr);  // the sandwich's tomato item takes lettuce

  auto degree = [](COrder& order, float value) {
    if (CFloatHandle* h = AsFloatHandle(order.GetAnimator().GetHandle("degree.h"))) h->SetValue(value);
  };
  degree(*sandwich, 0.9f);
  degree(*omelette, 0.5f);
  degree(*hotdog, 0.3f);
  EXPECT_EQ(Orders().PickImpatientOrder(), hotdog);
  ForceState(*hotdog, TOrderState::kMoneyShown);
  EXPECT_EQ(Orders().PickImpatientOrder(), omelette);
  ForceState(*omelette, TOrderState::kTransition);
  EXPECT_EQ(Orders().PickImpatientOrder(), sandwich);

  ForceState(*omelette, TOrderState::kClosed);
  ForceState(*hotdog, TOrderState::kOpening);
  EXPECT_FALSE(Orders().CanOpen());
  Orders().DropAllMoney();
  EXPECT_EQ(sandwich->GetStateValue(), TOrderState::kMoneyDropped);
  EXPECT_EQ(omelette->GetStateValue(), TOrderState::kMoneyDropped);
  EXPECT_EQ(hotdog->GetStateValue(), TOrderState::kOpening);
}

TEST_F(OrderCells, AnIngredientGoesToAFreeItemSoTwoItemsOfOneTypeBothFill) {
  StartDay(10, 0.0f);
  OrderTemplate twoTomatoes("double", "salad", 0);
  const auto& library = Orders().GetLibrary();
  CTemplate_Item* tomato = library.at("tomato").get();
  twoTomatoes.items = {tomato, tomato};
  COrder order(&Orders(), &twoTomatoes, 810, 290);
  Ingr* first = order.FindItemForType("tomato");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->StartWaiting());
  Ingr* second = order.FindItemForType("tomato");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->StartWaiting());
  EXPECT_EQ(order.FindItemForType("tomato"), nullptr);
  first->Fill();
  second->Fill();
  EXPECT_TRUE(first->done && second->done);
}

}  // namespace
