#pragma once
// Joe's day with its first card open and waiting for ingredients (the sandwich: bread,
// cheese, tomato), for the effects that fly to an order or read it.

#include "tests/level/orders_day_fixture.h"

namespace level_test {

class WaitingOrderDay : public OrdersDay {
 protected:
  void SetUp() override {
    OrdersDay::SetUp();
    if (IsSkipped()) return;
    StartDay(10);
    order_ = Card(0);
    ASSERT_NE(order_, nullptr);
    ASSERT_TRUE(RunUntilState(*order_, TOrderState::kOpen));
    ASSERT_FALSE(order_->selected);
  }
  COrder* order_ = nullptr;
};

}  // namespace level_test
