// Order cards on Joe's content and the demo "effects/order.xml": the click answer of
// every state, paying (once, and the price by the patience used up), the handicap of
// the guests, relaxed play and the hearts sent to the panel.

#include <gtest/gtest.h>

#include <cmath>

#include "anim/core/anim_function.h"
#include "anim/core/handle.h"
#include "game/level/game_panel.h"
#include "game/level/orders/order_money.h"
#include "game/world/effects/money_string.h"
#include "game/world/movers/heart_mover.h"
#include "tests/level/orders_day_fixture.h"

namespace {

using level_test::OrdersDay;

class OrderCard : public OrdersDay {
 protected:
  // Fills every item of the card and runs until its money can be picked up.
  void ReadyToPay(COrder& order) {
    order.FillAllItems();
    ASSERT_TRUE(RunUntilState(order, TOrderState::kMoneyDropped));
    Run(0.5f);
    ASSERT_NE(order.GetMoney(), nullptr);
    ASSERT_TRUE(order.GetMoney()->IsReady());
  }
  int CountEffects(TClassTag tag) {
    int n = 0;
    for (CBaseEffect* effect : game_->GetEffects().Live())
      if (effect->IsKindOf(tag)) ++n;
    return n;
  }
};

TEST_F(OrderCard, EachStateAnswersAClickItsOwnWay) {
  StartDay(10, 2.6f);
  COrder* card = Card(1);
  const struct {
    TOrderState state;
    bool taken;
  } cases[] = {
      {.state = TOrderState::kOpen, .taken = true},          {.state = TOrderState::kCooking, .taken = true},
      {.state = TOrderState::kMoneyDropped, .taken = false}, {.state = TOrderState::kMoneyShown, .taken = false},
      {.state = TOrderState::kTransition, .taken = false},   {.state = TOrderState::kFinished, .taken = false},
      {.state = TOrderState::kOpening, .taken = false},      {.state = TOrderState::kRelaidOut, .taken = false},
      {.state = TOrderState::kClosed, .taken = true},
  };
  for (const auto& c : cases) {
    ForceState(*card, c.state);
    EXPECT_EQ(card->OnMouseDown(0, 0), c.taken) << c.state;
  }
  EXPECT_EQ(card->GetStateValue(), TOrderState::kOpening);  // the closed card opens
  Run(0.5f);
  EXPECT_EQ(card->GetStateValue(), TOrderState::kOpen);
  EXPECT_EQ(Card(0)->GetStateValue(), TOrderState::kClosed);  // and the open one has closed
}

TEST_F(OrderCard, ACardPaysOnceByThePatienceLeft) {
  StartDay(10, 2.6f);
  COrder& card = *Card(0);
  ASSERT_GT(card.GetPatience(), 0.0f);
  card.SetElapsed(card.GetPatience() / 2);
  ReadyToPay(card);
  const int before = game_->GetMoney();
  EXPECT_TRUE(card.OnMouseDown(0, 0));
  // The first guest served: no tip. Half the patience used up: half of what the price
  // holds above 50.
  EXPECT_EQ(game_->GetMoney() - before, 75);
  EXPECT_EQ(game_->GetCustomersCounted(), 1);
  EXPECT_EQ(CountEffects(CMoneyString::ClassTag()), 1);

  // A second click, or the card's animation lingering in state 3, pays nothing more.
  EXPECT_FALSE(card.OnMouseDown(0, 0));  // leaving (4)
  ForceState(card, TOrderState::kMoneyDropped);
  EXPECT_TRUE(card.OnMouseDown(0, 0));
  EXPECT_EQ(game_->GetMoney() - before, 75);
  EXPECT_EQ(game_->GetCustomersCounted(), 1);
  // A paid card starts nothing.
  card.PlayEvent("open");
  EXPECT_EQ(card.GetAnimator().GetCurrentAnimationName(), "pick_money");

  COrder& late = *Card(1);
  late.SetElapsed(late.GetPatience());  // patience used up: 50
  ForceState(late, TOrderState::kOpen);
  ReadyToPay(late);
  const int beforeLate = game_->GetMoney();
  late.OnMouseDown(0, 0);
  EXPECT_EQ(game_->GetMoney() - beforeLate, 50);
}

// Mends: the order's mend of its state (anything outside 0..99 reads as 0) made a money
// in state -1 or 150 ready to pick; it is ready only while its state truncates to 0 or 1.
TEST_F(OrderCard, MoneyIsReadyOnlyWhileItsStateIsZeroOrOne) {
  StartDay(10, 2.6f);
  COrder& card = *Card(0);
  ReadyToPay(card);
  const struct {
    float state;
    bool ready;
  } cases[] = {
      {.state = 0.0f, .ready = true},   {.state = 1.9f, .ready = true},    {.state = -0.5f, .ready = true},
      {.state = -1.0f, .ready = false}, {.state = 2.0f, .ready = false},   {.state = 150.0f, .ready = false},
      {.state = 1e30f, .ready = false}, {.state = -1e30f, .ready = false}, {.state = NAN, .ready = true},
  };
  CFloatHandle* state = AsFloatHandle(card.GetMoney()->GetAnimator().GetHandle("state"));
  ASSERT_NE(state, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    state->SetValue(c.state);
    EXPECT_EQ(card.GetMoney()->IsReady(), c.ready);
  }
}

TEST_F(OrderCard, WithoutAPatienceTimeNothingDrainsAndTheFullPriceIsPaid) {
  host_.location = "nowhere";  // no "nowhere_ordertime"
  StartDay(10, 2.6f);
  COrder& card = *Card(0);
  EXPECT_EQ(card.GetPatience(), 0.0f);
  EXPECT_FLOAT_EQ(card.GetDegree(), 1.0f);
  ReadyToPay(card);
  const int before = game_->GetMoney();
  card.OnMouseDown(0, 0);
  EXPECT_EQ(game_->GetMoney() - before, 100);
}

TEST_F(OrderCard, RelaxedPlayNeverDrainsPatience) {
  StartDay(10, 2.6f);
  float before[3];
  for (int i = 0; i < 3; ++i) before[i] = Card(i)->GetElapsed();
  Run(5.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Card(i)->timed);
    EXPECT_LE(Card(i)->GetElapsed(), 0.01f);  // an opened card starts at 0.01
    EXPECT_EQ(Card(i)->GetElapsed(), before[i]);
  }
}

TEST_F(OrderCard, HandicappedGuestsStartWithPatienceUsedUp) {
  const struct {
    int clientType;
    int draw;
    float used;  // of T
  } cases[] = {{1, 0, 0.7f}, {1, 3, 0.7f}, {1, 1, 0.0f}, {2, 16384, 0.25f}, {2, 0, 0.0f}, {0, 0, 0.0f}};
  for (const auto& c : cases) {
    host_.tile.clientType = c.clientType;
    game_->StartLevel(kAllDishes, 0, 150, 1);
    game_->GetRandom().Script({c.draw});
    Orders().RefillOrders();
    ASSERT_EQ(Orders().GetQueue().size(), 1u);
    const COrder& order = *Orders().GetQueue().front();
    EXPECT_FLOAT_EQ(order.GetElapsed(), c.used * order.GetPatience()) << c.clientType << " " << c.draw;
    if (c.clientType != 0) {  // one draw per guest
      EXPECT_FALSE(game_->GetRandom().HasScripted());
    }
  }
}

TEST_F(OrderCard, HeartsFlyOnlyWhileCustomersAreLeft) {
  StartDay(2, 2.6f);
  COrder& first = *Card(0);
  ReadyToPay(first);
  game_->GetRandom().Script({0});
  first.OnMouseDown(0, 0);
  EXPECT_EQ(CountEffects(CHeartMover::ClassTag()), 1);  // the second card is still waiting

  COrder& last = *Card(1);
  ForceState(last, TOrderState::kOpen);
  ReadyToPay(last);
  game_->GetRandom().Script({0});
  last.OnMouseDown(0, 0);
  EXPECT_EQ(CountEffects(CHeartMover::ClassTag()), 1);  // none more: nobody is left
  EXPECT_TRUE(game_->IsDayOver());
}

// The day's cook panel takes the hearts of a paid order on its scale, and the last
// payment flashes it.
TEST_F(OrderCard, TheCookPanelTakesTheHeartsOfItsDay) {
  CGamePanel& panel = game_->GetPanel();
  auto* flash = CastByTag<CAnimFunction1D>(panel.GetAnimator().GetAnimation("flash")->GetFunction("flash"));
  ASSERT_NE(flash, nullptr);

  StartDay(2, 2.6f);
  COrder& first = *Card(0);
  ReadyToPay(first);
  game_->GetRandom().Script({0});
  first.OnMouseDown(0, 0);
  EXPECT_GT(game_->GetMindKoef() * first.GetDegree(), 0.0f);
  EXPECT_FLOAT_EQ(panel.GetScaleSpeed(), game_->GetMindKoef() * first.GetDegree());

  COrder& last = *Card(1);
  ForceState(last, TOrderState::kOpen);
  ReadyToPay(last);
  flash->cycle = false;  // as once the glow has settled
  game_->GetRandom().Script({0});
  last.OnMouseDown(0, 0);
  EXPECT_TRUE(flash->cycle);
}

TEST_F(OrderCard, TheTutorialFlashesLoopUntilTurnedOff) {
  StartDay(10, 0.0f);
  FlashHearts(Orders(), "true");  // no card yet: nothing happens
  FlashOrder(Orders(), "true");
  Run(2.6f);
  auto looping = [](COrder& order, const char* animation) {
    CAnimFunction* flash = order.GetAnimator().GetAnimation(animation)->GetFunction("flash");
    auto* f = CastByTag<CAnimFunction1D>(flash);
    return f && f->cycle;
  };
  COrder& top = *Card(0);
  FlashHearts(Orders(), "true");
  FlashOrder(Orders(), "true");
  EXPECT_TRUE(looping(top, "heart_flash"));
  EXPECT_TRUE(looping(top, "back_flash"));  // the top card is the waiting one
  FlashHearts(Orders(), "false");
  FlashOrder(Orders(), "no");
  EXPECT_FALSE(looping(top, "heart_flash"));
  EXPECT_FALSE(looping(top, "back_flash"));
}

// A card laid out again places each ingredient by its place in the dish's list, the
// cooking step counted; past the fourth place it goes to the top.
TEST_F(OrderCard, ARelayoutPlacesIngredientsByTheirPlaceInTheList) {
  game_->StartLevel(kAllDishes, 0, 150, 10);
  const auto& library = Orders().GetLibrary();
  OrderTemplate dish("grilled", "hotdog", 0);
  dish.items = {library.at("griddle").get(), library.at("tomato").get(), library.at("bread").get(),
                library.at("cheese").get(), library.at("tomato").get()};
  COrder order(&Orders(), &dish, 810, 290);
  ForceState(order, TOrderState::kRelaidOut);
  order.Update(0.0f);
  std::vector<Ingr*> ingredients = ItemsOf<Ingr>(order);
  ASSERT_EQ(ingredients.size(), 4u);
  const int places[] = {1, 2, 3, 0};
  for (size_t i = 0; i < ingredients.size(); ++i) {
    const TVec2 expected = order.GetItemPos(places[i]);
    EXPECT_FLOAT_EQ(ingredients[i]->x, expected.x) << i;
    EXPECT_FLOAT_EQ(ingredients[i]->y, expected.y) << i;
  }
}

// A damaged animation file can write any float into "state": one no state has reads as
// "nothing written yet" instead of reaching an undefined integer cast.
TEST(OrderStateHandle, AValueNoStateHasReadsAsNone) {
  const struct {
    float value;
    TOrderState state;
  } cases[] = {{1.0f, TOrderState::kOpen},          {2.7f, TOrderState::kCooking}, {9.0f, TOrderState::kRelaidOut},
               {std::nanf(""), TOrderState::kNone}, {1e30f, TOrderState::kNone},   {-1e30f, TOrderState::kNone},
               {-0.5f, TOrderState::kNone}};
  for (const auto& c : cases) EXPECT_EQ(OrderStateFromHandle(c.value), c.state) << c.value;
}

}  // namespace
