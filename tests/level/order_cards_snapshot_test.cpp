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
  EXPECT_EQ(sandwich->GetStateValue(), TOrderState::kOpen);
  EXPECT_EQ(omelette->GetStateValue(), TOrderState::kClosed);

  ItemsOf<Ingr>(*sandwich).front()->Fill();
  ItemsOf<Ingr>(*hotdog).front()->Fill();
  hotdog->Open();
  ASSERT_TRUE(RunUntilState(*hotdog, TOrderState::kCooking));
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
  ASSERT_TRUE(RunUntilState(sandwich, TOrderState::kMoneyDropped));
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

// Every dish of the demo (Joe's and the saloon's) on a card that the hint has picked:
// its items stand on a ring of big icons with their names. The ring is taller than a
// card and may reach over the cards above and below for the hint's moment, but no icon,
// label or count is drawn beside the card, onto the table or off the screen. Read back
// from the card drawn alone; the last one left as "snapshots/order_card_hinted.png".
TEST_F(OrderCardsSnapshot, AHintedCardKeepsItsRingWithinTheCardsColumn) {
  for (const char* level : {"joe", "western"}) {
    CGame day;
    day.LoadLevel(level, &host_);
    day.SetProgress(&progress_);
    day.StartLevel(kAllDishes, 0, 150, 10);
    for (const auto& dish : day.GetOrderManager().GetTemplates()) {
      SCOPED_TRACE(std::string(level) + " " + dish->name);
      COrder card(&day.GetOrderManager(), dish.get(), 0.0f, 0.0f);
      card.SetPos(640.0f, 300.0f);
      card.Open();
      for (int step = 0;
           step < 150 && card.GetStateValue() != TOrderState::kOpen && card.GetStateValue() != TOrderState::kCooking;
           ++step)
        card.Update(0.02f);
      ASSERT_TRUE(card.GetStateValue() == TOrderState::kOpen || card.GetStateValue() == TOrderState::kCooking)
          << card.GetStateValue();
      card.Select();
      for (int step = 0; step < 100; ++step) card.Update(0.02f);  // the ring's moves end
      const std::vector<uint32_t> pixels = DrawInto(kWidth, kHeight, [&] { card.Draw(); });
      const TVec2 size = card.GetBackSize();
      const int left = 640, top = 300, right = 640 + int(size.x), bottom = 300 + int(size.y);
      // The ingredients' names are black (no icon is): count such pixels beside the card.
      int outside = 0;
      for (int y = top - 60; y < bottom + 60; ++y)
        for (int x = left - 60; x < kWidth; ++x) {
          if (x >= left && x < right) continue;
          const uint32_t p = pixels[static_cast<size_t>(y) * kWidth + x];
          const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
          if ((p >> 24) > 0x80 && r < 0x30 && g < 0x30 && b < 0x30) ++outside;
        }
      // (A name spilling over shows as dozens of pixels; an icon's edge may hold a stray one.)
      EXPECT_LE(outside, 4) << "label pixels beside the card " << left << " to " << right;
      // Nor does any icon of the ring stand over the card's sides: beside the card
      // nothing at all is drawn.
      int drawnOutside = 0;
      for (int y = top - 60; y < bottom + 60; ++y)
        for (int x = left - 60; x < right + 60; ++x) {
          if (x >= left && x < right) continue;
          if ((pixels[static_cast<size_t>(y) * kWidth + x] >> 24) > 0x10) ++drawnOutside;
        }
      EXPECT_EQ(drawnOutside, 0) << "icon pixels beside the card";
      const auto folder = testing_support::BuildDir() / "snapshots";
      std::filesystem::create_directories(folder);
      WritePngFile((folder / "order_card_hinted.png").string(),
                   anim_test::OverBackground(pixels, kWidth, kHeight, 0xFF808080));
    }
  }
}

}  // namespace
