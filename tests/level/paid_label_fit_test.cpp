// A paid card's money label, in every form a payment gives it (the price alone, the price
// with the streak's hat, the price plus a tip), starts across its own card: while it
// rises over the card every glyph keeps a word's room from the card's frame line, in every cell
// of the column, in both restaurants.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/strings/money_text.h"
#include "engine/strings/string_table.h"
#include "game/world/effects/money_string.h"
#include "tests/level/orders_day_fixture.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
// The card's frame line: 3 pixels wide, 1.5 pixels in from the picture's edge; and the
// room every word on a card keeps from it.
constexpr float kCardBorder = 4.5f;
constexpr float kWordMargin = 8.0f;
// The label's first half second: it still lies over the card it came from.
constexpr float kOverCardSeconds = 0.5f;

class PaidLabelFit : public level_test::OrdersDay, public testing::WithParamInterface<const char*> {};

TEST_P(PaidLabelFit, EveryPaidLabelStartsWithinItsCardsFrame) {
  game_ = std::make_unique<CGame>();
  game_->LoadLevel(GetParam(), &host_);
  game_->SetProgress(&progress_);
  game_->StartLevel(1, 0, 150, 3);
  Orders().RefillOrders();
  Run(3.0f);
  const std::string money = Localize("money_template");
  // Two-digit sums, as a day pays them (a price of 50 or more for a patient guest and a
  // streak's tip of up to 50); the widest digits.
  const std::vector<std::string> labels = {FormatMoneyText(money, 88), " " + FormatMoneyText(money, 88) + "+^\n@",
                                           FormatMoneyText(money, 88) + "+" + FormatMoneyText(money, 50) + "\n@"};
  for (int cell = 0; cell < 3; ++cell) {
    COrder* card = Card(cell);
    ASSERT_NE(card, nullptr) << cell;
    const float left = card->GetPos().x + kCardBorder + kWordMargin;
    const float right = card->GetPos().x + card->GetBackSize().x - kCardBorder - kWordMargin;
    const TVec2 from = card->GetAnimator().GetHandleVector("pos_back.h");
    for (const std::string& text : labels) {
      CMoneyString label(game_->GetTexturePool(), text, nullptr, 1.0f, 0.8f, "font_yellow.xml", from.x, from.y);
      label.Start();
      int inkLeft = kWidth, inkRight = -1;
      for (float t = 0.0f; t < kOverCardSeconds; t += 0.1f) {
        label.Update(0.1f);
        const std::vector<uint32_t> drawn = DrawInto(kWidth, kHeight, [&] { label.Draw(); });
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x)
            if ((drawn[static_cast<size_t>(y) * kWidth + x] >> 24) >= 0x40)
              inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
      }
      ASSERT_GE(inkRight, 0) << "\"" << text << "\" is not drawn";
      EXPECT_GE(static_cast<float>(inkLeft), left)
          << GetParam() << ", card " << cell + 1 << ": \"" << text << "\" starts at x " << inkLeft
          << ", left of the card's room at " << left;
      EXPECT_LE(static_cast<float>(inkRight + 1), right)
          << GetParam() << ", card " << cell + 1 << ": \"" << text << "\" ends at x " << inkRight + 1
          << ", right of the card's room at " << right;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Restaurants, PaidLabelFit, testing::Values("joe", "western"));

}  // namespace
