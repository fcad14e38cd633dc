// Three order cards in the cook panel's column on Joe's content: an open sandwich with
// one item done, a closed omelette and a hotdog cooking on the griddle. Left as
// "snapshots/order_cards.png" in the build folder for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/image_file.h"
#include "tests/level/orders_day_fixture.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

class OrderCardsSnapshot : public level_test::OrdersDay {};

TEST_F(OrderCardsSnapshot, ThreeCardsWithItemsAndACookingStep) {
  StartDay(10, 2.5f);
  COrder* sandwich = Card(0);
  COrder* omelette = Card(1);
  COrder* hotdog = Card(2);
  ASSERT_TRUE(sandwich && omelette && hotdog);
  EXPECT_EQ(sandwich->GetTemplate()->name, "sandwich");
  EXPECT_EQ(omelette->GetTemplate()->name, "omelette");
  EXPECT_EQ(hotdog->GetTemplate()->name, "hotdog");
  EXPECT_EQ(sandwich->GetStateValue(), 1);
  EXPECT_EQ(omelette->GetStateValue(), 7);

  ItemsOf<Ingr>(*sandwich).front()->Fill();
  ItemsOf<Ingr>(*hotdog).front()->Fill();
  hotdog->Open();
  ASSERT_TRUE(RunUntilState(*hotdog, 2));
  Proc* griddle = hotdog->GetCooking();
  ASSERT_NE(griddle, nullptr);
  EXPECT_TRUE(griddle->StartCooking("griddle"));
  Run(1.0f);

  const std::vector<uint32_t> pixels = DrawInto(kWidth, kHeight, [&] {
    game_->Draw();
    game_->DrawOver();
  });
  const auto folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePngFile((folder / "order_cards.png").string(),
                           anim_test::OverBackground(pixels, kWidth, kHeight, 0xFF000000)));
}

TEST_F(OrderCardsSnapshot, APaidCardDropsItsMoneyLabel) {
  StartDay(10, 2.6f);
  COrder& sandwich = *Card(0);
  sandwich.FillAllItems();
  ASSERT_TRUE(RunUntilState(sandwich, 3));
  Run(0.5f);
  game_->GetRandom().Script({0});
  sandwich.OnMouseDown(0, 0);
  Run(0.3f);
  const std::vector<uint32_t> pixels = DrawInto(kWidth, kHeight, [&] {
    game_->Draw();
    game_->DrawOver();
  });
  const auto folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePngFile((folder / "order_paid.png").string(),
                           anim_test::OverBackground(pixels, kWidth, kHeight, 0xFF000000)));
}

}  // namespace
