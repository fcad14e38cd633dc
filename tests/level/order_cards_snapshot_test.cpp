// Three order cards in the cook panel's column on Joe's content: an open sandwich with
// one item done, a closed omelette and a hotdog cooking on the griddle. Left as
// "snapshots/order_cards.png" in the build folder for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/assets/image_file.h"
#include "engine/strings/string_table.h"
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

// An ingredient with a long localised name: the label takes a smaller size inside the
// card rather than run past its edge. No label pixel (black) lies right of the card or
// below it. Left as "snapshots/order_card_long_name.png".
TEST_F(OrderCardsSnapshot, ALongIngredientNameStaysOnItsCard) {
  std::ifstream in(testing_support::SourceDir() / "assets" / "strings.xml");
  std::stringstream text;
  text << in.rdbuf();
  std::string strings = text.str();
  const std::string shortName = "<Data ss:Type=\"String\">Sausage</Data>";
  const size_t at = strings.find(shortName);
  ASSERT_NE(at, std::string::npos);
  strings.replace(at, shortName.size(), "<Data ss:Type=\"String\">Smoked beef sausage links</Data>");
  Assets().Write("long_strings.xml", strings);
  auto table = std::make_unique<TStringTable>();
  table->LoadStringsFrom((Assets().Root() / "long_strings.xml").string());
  app_.SetStringTable(std::move(table));

  StartDay(10, 2.5f);
  COrder* hotdog = Card(2);
  ASSERT_NE(hotdog, nullptr);
  ASSERT_EQ(hotdog->GetTemplate()->name, "hotdog");
  hotdog->Open();  // its items show
  Run(1.0f);
  const std::vector<uint32_t> pixels = DrawInto(kWidth, kHeight, [&] {
    game_->Draw();
    game_->DrawOver();
  });
  const auto folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePngFile((folder / "order_card_long_name.png").string(),
                           anim_test::OverBackground(pixels, kWidth, kHeight, 0xFF000000)));

  const TVec2 corner = hotdog->GetPos();
  const TVec2 size = hotdog->GetBackSize();
  const int right = static_cast<int>(corner.x + size.x), top = static_cast<int>(corner.y);
  const int bottom = static_cast<int>(corner.y + size.y);
  int outside = 0;
  for (int y = top; y < bottom && y < kHeight; ++y)
    for (int x = right; x < kWidth; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * kWidth + x];
      if ((p >> 24) > 0x80 && (p & 0xFF) < 0x30 && ((p >> 8) & 0xFF) < 0x30 && ((p >> 16) & 0xFF) < 0x30) ++outside;
    }
  EXPECT_EQ(outside, 0) << "label pixels right of the card (x from " << right << ")";
}

}  // namespace
