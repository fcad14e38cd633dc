// The day's flying money labels stand out from what they fly over: a coin's label over
// the table's wood, a recipe step's or a tip's over the food clicked, a paid card's over
// the cards and the cook panel, the full scale's pay over the scale, in every form a
// payment takes, in both restaurants; and a mark after a "+" with no sum is no coin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/strings/money_text.h"
#include "engine/strings/string_table.h"
#include "game/level/bonus_names.h"
#include "game/level/game_panel.h"
#include "game/level/place.h"
#include "game/world/effects/money_string.h"
#include "tests/level/orders_day_fixture.h"

namespace {

using level_test::OrdersDay;

// Most of the pixels a label visibly changes differ from what lies under them in lightness
// by 20 or more (CIE L*, of 100): the anti-aliased edges of glyphs this small may blend
// in, their bodies may not. Lightness, not a colour distance: mustard on the beige tray
// differs much in blue and little in lightness, and reads pale.
constexpr float kLightnessStep = 20.0f;
constexpr float kStandingShare = 0.5f;
// A change this small is no ink a player sees (a rim the colour of what it lies on).
constexpr int kUnseen = 12;

// CIE L* of an sRGB pixel.
float Lightness(uint32_t rgb) {
  auto linear = [](uint32_t channel) {
    const float c = static_cast<float>(channel & 0xFF) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  const float y = 0.2126f * linear(rgb >> 16) + 0.7152f * linear(rgb >> 8) + 0.0722f * linear(rgb);
  return y > 0.008856f ? 116.0f * std::cbrt(y) - 16.0f : 903.3f * y;
}

// Every form of money label a cooking day flies, with sums of their width: a coin in each
// of its streak modes, a paid card in each, a recipe clicked in order, an ingredient
// streak's tip, an appliance's tip and its glow, the prize and the full scale's pay.
std::vector<std::string> EveryLabel() {
  const std::string money = Localize("money_template");
  return {FormatMoneyText(money, 25) + "\n",
          " " + FormatMoneyText(money, 25) + "+^\n@",
          " " + FormatMoneyText(money, 45) + "\n@",
          FormatMoneyText(money, 95),
          " " + FormatMoneyText(money, 95) + "+^\n@",
          FormatMoneyText(money, 60) + "+" + FormatMoneyText(money, 15) + "\n@",
          " " + FormatMoneyText(money, 50) + "\n#",
          FormatMoneyText(money, 10),
          "   " + FormatMoneyText(money, 50) + "\n*",
          "  +^\n@",
          FormatMoneyText(money, 150),
          "+" + FormatMoneyText(money, 200)};
}

class MoneyLabelContrast : public OrdersDay, public testing::WithParamInterface<const char*> {
 protected:
  // Where the day shows a label: the places the player clicks coins and foods at, the
  // money spot of every card in the column, and the scale of the cook panel.
  std::vector<std::pair<std::string, TVec2>> Spots() {
    std::vector<std::pair<std::string, TVec2>> spots;
    for (const auto& place : game_->GetPlaces())
      if (place->GetType().rfind("money", 0) == 0 || !IsPickupName(place->GetType()))
        spots.push_back({"the " + place->GetId() + " slot", TVec2(place->GetX() + 16, place->GetY() + 32)});
    for (int cell = 0; cell < 3; ++cell)
      if (COrder* card = Card(cell))
        spots.push_back({"card " + std::to_string(cell + 1), card->GetAnimator().GetHandleVector("pos_back.h")});
    spots.push_back({"the scale", game_->GetPanel().GetAnimator().GetHandleVector("scale.pos")});
    return spots;
  }
};

TEST_P(MoneyLabelContrast, EveryLabelStandsOutFromTheTableAndTheCardsUnderIt) {
  game_ = std::make_unique<CGame>();
  game_->LoadLevel(GetParam(), &host_);
  game_->SetProgress(&progress_);
  game_->StartLevel(1, 0, 150, 3);  // the first day's dishes
  Orders().RefillOrders();
  Run(3.0f);
  const std::vector<std::string> texts = EveryLabel();
  const auto spots = Spots();
  ASSERT_GE(spots.size(), 3u);
  const std::vector<uint32_t> behind = DrawInto(1024, 768, [&] { game_->Draw(); });
  for (const auto& [where, at] : spots)
    for (const std::string& text : texts) {
      CMoneyString label(game_->GetTexturePool(), text, nullptr, 1.0f, 0.8f, "font_yellow.xml", at.x, at.y);
      label.Start();
      for (int frame = 0; frame < 10; ++frame) label.Update(0.03f);  // risen a little, fully shown
      const std::vector<uint32_t> shown = DrawInto(1024, 768, [&] {
        game_->Draw();
        label.Draw();
      });
      int changed = 0, standing = 0;
      for (size_t i = 0; i < shown.size(); ++i) {
        int squared = 0;
        for (int shift : {0, 8, 16}) {
          const int channel =
              static_cast<int>((shown[i] >> shift) & 0xFF) - static_cast<int>((behind[i] >> shift) & 0xFF);
          squared += channel * channel;
        }
        if (squared < kUnseen * kUnseen) continue;  // no ink of the label there
        ++changed;
        standing += std::fabs(Lightness(shown[i]) - Lightness(behind[i])) >= kLightnessStep ? 1 : 0;
      }
      EXPECT_GT(changed, 200) << where << ": \"" << text << "\" is not drawn (" << changed << " pixels)";
      EXPECT_GE(standing, kStandingShare * changed)
          << GetParam() << ", " << where << ": of the " << changed << " pixels \"" << text << "\" draws, only "
          << standing << " stand out from what lies under them";
    }
}

// A picture after a "+" with no sum behind it reads as money when it is a coin: the player
// looks for the number that should follow it. Such a mark is drawn in any other shape;
// a coin is a disc that fills the ellipse in its bounding box and inks little outside it.
TEST_P(MoneyLabelContrast, AMarkAfterAPlusWithoutASumIsNoCoin) {
  game_ = std::make_unique<CGame>();
  game_->LoadLevel(GetParam(), &host_);
  std::set<char> marks;
  for (const std::string& text : EveryLabel())
    for (size_t plus = text.find('+'); plus != std::string::npos; plus = text.find('+', plus + 1)) {
      const char mark = plus + 1 < text.size() ? text[plus + 1] : '\n';
      if (mark == '$' || mark == '\n' || (mark >= '0' && mark <= '9')) continue;  // a sum follows
      if (!marks.insert(mark).second) continue;
      CMoneyString label(game_->GetTexturePool(), std::string(1, mark), nullptr, 1.0f, 0.8f, "font_yellow.xml", 512.0f,
                         384.0f);
      label.Start();
      for (int frame = 0; frame < 10; ++frame) label.Update(0.03f);
      const std::vector<uint32_t> drawn = DrawInto(1024, 768, [&] { label.Draw(); });
      int left = 1024, right = -1, top = 768, bottom = -1;
      for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
          if ((drawn[y * 1024 + x] >> 24) >= 128) {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
          }
      ASSERT_GE(right, left) << "\"" << mark << "\" is not drawn";
      const float cx = (left + right) / 2.0f, cy = (top + bottom) / 2.0f;
      const float rx = (right - left + 1) / 2.0f, ry = (bottom - top + 1) / 2.0f;
      int inside = 0, inkedInside = 0, inkedOutside = 0;
      for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
          const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
          const bool inked = (drawn[y * 1024 + x] >> 24) >= 128;
          if (dx * dx + dy * dy <= 1.0f) {
            ++inside;
            inkedInside += inked ? 1 : 0;
          } else {
            inkedOutside += inked ? 1 : 0;
          }
        }
      const float fill = static_cast<float>(inkedInside) / inside;
      const float spill = static_cast<float>(inkedOutside) / (inkedInside + inkedOutside);
      EXPECT_FALSE(fill >= 0.85f && spill <= 0.1f)
          << "\"" << text << "\": the mark \"" << mark << "\" after the plus is a coin (it fills " << fill
          << " of its ellipse and inks " << spill << " outside it)";
    }
  EXPECT_FALSE(marks.empty());
}

INSTANTIATE_TEST_SUITE_P(Restaurants, MoneyLabelContrast, testing::Values("joe", "western"));

}  // namespace
