#pragma once
// Orders on Joe's content: a screen whose dishes come in a known order (the random
// keys of the non-priority dishes scripted), and helpers that force a
// card's "state" the way its animation file would.

#include <memory>

#include "anim/core/handle.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_item.h"
#include "game/level/orders/order_manager.h"
#include "game/level/orders/proc_item.h"
#include "game/level/orders/proc_popup.h"
#include "tests/level/cook_day_fixture.h"

namespace level_test {

class TFixedProgress : public IProgress {
 public:
  int GetOrderPrice(const std::string&) const override { return price; }
  void BankMoney(int) override {}
  int price = 100;
};

// Filter 2 serves all four dishes; the cells take sandwich, omelette, hotdog, salad.
class OrdersDay : public CookDay {
 protected:
  static constexpr int kAllDishes = 2;

  void SetUp() override {
    CookDay::SetUp();
    if (IsSkipped()) return;
    game_ = std::make_unique<CGame>();
    // Keys of salad, omelette and hotdog (file order): omelette, hotdog, salad.
    game_->GetRandom().Script({3000, 1000, 2000});
    game_->LoadLevel("joe", &host_);
    game_->SetProgress(&progress_);
  }

  COrderManager& Orders() { return game_->GetOrderManager(); }
  // Starts a day with the customers and runs until the cells hold their first orders.
  void StartDay(int customers, float seconds = 2.1f) {
    game_->StartLevel(kAllDishes, 0, 150, customers);
    Orders().RefillOrders();
    Run(seconds);
  }
  COrder* Card(int cell) const {
    int i = 0;
    for (const auto& c : game_->GetOrderManager().GetCells())
      if (i++ == cell) return c->order.get();
    return nullptr;
  }
  static void ForceState(COrder& order, TOrderState state) {
    if (CFloatHandle* handle = AsFloatHandle(order.GetAnimator().GetHandle("state")))
      handle->SetValue(static_cast<float>(state));
  }
  template <class T>
  static std::vector<T*> ItemsOf(const COrder& order) {
    std::vector<T*> found;
    for (const auto& item : order.GetItems())
      if (auto* kind = CastByTag<T>(item.get())) found.push_back(kind);
    return found;
  }
  // Runs until the card shows its state or the time is up.
  bool RunUntilState(COrder& order, TOrderState state, float seconds = 3.0f) {
    for (float t = 0; t < seconds; t += 0.02f) {
      if (order.GetStateValue() == state) return true;
      game_->Update(0.02f);
    }
    return order.GetStateValue() == state;
  }

  TFixedProgress progress_;
};

}  // namespace level_test
