// The day's flying money labels stand out from what they fly over: a coin's label over
// the table's wood, a recipe step's or a tip's over the food clicked, a paid card's over
// the cards and the cook panel, the full scale's pay over the scale, in every form a
// payment takes, in both restaurants. Each reads whole: no sign ends a label or is
// followed by a mark the player cannot read as what was gained, a second line's mark
// stands under the sum it marks, and the full scale's pay stays inside the hat bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "anim/models/sprite_anim_model.h"
#include "engine/assets/image_file.h"
#include "engine/sprite/sprite.h"
#include "engine/strings/money_text.h"
#include "engine/strings/string_table.h"
#include "game/level/bonus_names.h"
#include "game/level/game_panel.h"
#include "game/level/place.h"
#include "game/world/effects/money_string.h"
#include "tests/level/orders_day_fixture.h"
#include "tests/support/test_support.h"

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
  // A label drawn alone on a clear screen at a point, risen a little and fully shown.
  std::vector<uint32_t> DrawnAlone(const std::string& text, TVec2 at) {
    CMoneyString label(game_->GetTexturePool(), text, nullptr, 1.0f, 0.8f, "font_yellow.xml", at.x, at.y);
    label.Start();
    for (int frame = 0; frame < 10; ++frame) label.Update(0.03f);
    return DrawInto(1024, 768, [&] { label.Draw(); });
  }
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

// The inked part of a picture (alpha of half or more), and its outline as a grid of
// kGrid × kGrid cells over that part: which cells are inked.
struct TInk {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive pixels; empty when right < left
  std::vector<bool> cells;
  bool Empty() const { return right < left; }
};
constexpr int kGrid = 24;

template <class Alpha>
TInk InkOf(int width, int height, Alpha alpha) {
  TInk ink{width, height, -1, -1, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (alpha(x, y) >= 128)
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x), ink.top = std::min(ink.top, y),
        ink.bottom = std::max(ink.bottom, y);
  if (ink.Empty()) return ink;
  const float w = static_cast<float>(ink.right - ink.left + 1), h = static_cast<float>(ink.bottom - ink.top + 1);
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i)
      ink.cells.push_back(alpha(ink.left + static_cast<int>((i + 0.5f) * w / kGrid),
                                ink.top + static_cast<int>((j + 0.5f) * h / kGrid)) >= 128);
  return ink;
}

TInk InkOfScreen(const std::vector<uint32_t>& drawn) {
  return InkOf(1024, 768, [&](int x, int y) { return static_cast<int>(drawn[y * 1024 + x] >> 24); });
}

// How much two outlines agree: the cells inked in both of all the cells inked in either.
float Overlap(const TInk& a, const TInk& b) {
  int both = 0, either = 0;
  for (size_t i = 0; i < a.cells.size() && i < b.cells.size(); ++i)
    both += a.cells[i] && b.cells[i], either += a.cells[i] || b.cells[i];
  return either ? static_cast<float>(both) / either : 0.0f;
}

// How far the outline of a mark after a sign must agree with the expert scale's hat as
// the cook panel draws it, to read as that hat: a disc stretched over the hat's box
// agrees in 0.86 of it.
constexpr float kSameOutline = 0.92f;

// A sign ("+" or "-") is followed by a sum (a number, or the money sign before one), or,
// where the streak pays no sum (the coin or the appliance in their glow mode), by the mark
// of what it gives: the expert scale's hat, drawn as the cook panel draws it beside the
// scale. A sign at the end of a line, or before a mark of any other shape (a pale glint, a
// coin), reads as a sum whose number is missing.
TEST_P(MoneyLabelContrast, EverySignIsFollowedByASumOrByTheScalesHat) {
  game_ = std::make_unique<CGame>();
  game_->LoadLevel(GetParam(), &host_);
  TImage hat;
  ASSERT_TRUE(DecodeImageFile((testing_support::SourceDir() / "assets/game/chef_hat.png").string(), &hat));
  const TInk hatInk =
      InkOf(hat.width, hat.height, [&](int x, int y) { return hat.rgba[(static_cast<size_t>(y) * hat.width + x) * 4 + 3]; });
  ASSERT_FALSE(hatInk.Empty());
  // A coin after a sign reads as money whose number is missing: a coin's outline (a
  // disc) does not pass for the hat's.
  TInk coin{0, 0, kGrid - 1, kGrid - 1, {}};
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      const float dx = (i + 0.5f) / kGrid * 2 - 1, dy = (j + 0.5f) / kGrid * 2 - 1;
      coin.cells.push_back(dx * dx + dy * dy <= 1.0f);
    }
  ASSERT_LT(Overlap(coin, hatInk), kSameOutline);
  int marks = 0;
  for (const std::string& text : EveryLabel())
    for (size_t sign = text.find_first_of("+-"); sign != std::string::npos; sign = text.find_first_of("+-", sign + 1)) {
      const char next = sign + 1 < text.size() ? text[sign + 1] : '\n';
      if (next == '$' || (next >= '0' && next <= '9')) continue;  // a sum follows
      if (next == '\n') {
        ADD_FAILURE() << "\"" << text << "\" ends a line in the sign \"" << text[sign] << "\"";
        continue;
      }
      ++marks;
      const TInk ink = InkOfScreen(DrawnAlone(std::string(1, next), TVec2(512, 384)));
      ASSERT_FALSE(ink.Empty()) << "\"" << next << "\" is not drawn";
      EXPECT_GE(Overlap(ink, hatInk), kSameOutline)
          << "\"" << text << "\": the mark \"" << next << "\" after the sign is not the scale's hat (their outlines agree in "
          << Overlap(ink, hatInk) << ")";
    }
  EXPECT_GT(marks, 0);
}

// How far below its sum a second line's mark may start.
constexpr int kMarkGap = 8;

// A label's second line is a mark (the heart of a paid card or a coin, the recipe's star,
// the appliance tip's flame): it stands under the sum it marks, within the sum's width and
// close under it. A mark off to one side reads as drawn apart from its label.
TEST_P(MoneyLabelContrast, EverySecondLinesMarkStandsUnderItsSum) {
  game_ = std::make_unique<CGame>();
  game_->LoadLevel(GetParam(), &host_);
  int marks = 0;
  for (const std::string& text : EveryLabel()) {
    const size_t lineBreak = text.find('\n');
    if (lineBreak == std::string::npos || lineBreak + 1 == text.size()) continue;
    ++marks;
    // The label with its mark blanked shows the first line where the whole label does.
    std::string firstLine = text;
    for (size_t i = lineBreak + 1; i < firstLine.size(); ++i) firstLine[i] = ' ';
    const std::vector<uint32_t> whole = DrawnAlone(text, TVec2(512, 384));
    const std::vector<uint32_t> sum = DrawnAlone(firstLine, TVec2(512, 384));
    const TInk sumInk = InkOfScreen(sum);
    const TInk markInk = InkOf(1024, 768, [&](int x, int y) {
      const size_t i = static_cast<size_t>(y) * 1024 + x;
      return whole[i] != sum[i] ? static_cast<int>(whole[i] >> 24) : 0;
    });
    ASSERT_FALSE(sumInk.Empty()) << text;
    ASSERT_FALSE(markInk.Empty()) << "\"" << text << "\" draws no mark";
    EXPECT_TRUE(markInk.left >= sumInk.left && markInk.right <= sumInk.right)
        << "\"" << text << "\": the mark, x " << markInk.left << " to " << markInk.right
        << ", does not stand under its sum, x " << sumInk.left << " to " << sumInk.right;
    EXPECT_GT(markInk.bottom, sumInk.bottom) << "\"" << text << "\": the mark does not stand under its sum";
    EXPECT_LE(markInk.top - sumInk.bottom, kMarkGap)
        << "\"" << text << "\": the mark starts " << markInk.top - sumInk.bottom << " pixels under its sum";
  }
  EXPECT_GT(marks, 0);
}

// The room the full scale's pay keeps across from the hat bar's outline, as a caption
// keeps from its button's face.
constexpr int kBarRoom = 6;
// The hat bar's outline lies in the outer 3 pixels of its picture.
constexpr float kBarOutline = 3.0f;

// The full scale pays with a label shown over the hat bar: it stays inside the bar's
// outline across, with a caption's room, so it reads as the bar's own.
TEST_P(MoneyLabelContrast, TheFullScalesPayStaysInsideTheHatBar) {
  game_ = std::make_unique<CGame>();
  game_->LoadLevel(GetParam(), &host_);
  CAnimator& panel = game_->GetPanel().GetAnimator();
  panel.Update(0.0f);
  const auto* bar = CastByTag<CSpriteAnimModel>(panel.GetModel("expert"));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->GetSprite(), nullptr);
  float left = 1e9f, right = -1e9f;
  for (const TVertex& corner : bar->GetSprite()->BufferVertices())
    left = std::min(left, corner.x), right = std::max(right, corner.x);
  ASSERT_LT(left, right);
  const std::string pay = "+" + FormatMoneyText(Localize("money_template"), 200);
  const TInk ink = InkOfScreen(DrawnAlone(pay, panel.GetHandleVector("scale.pos")));
  ASSERT_FALSE(ink.Empty());
  EXPECT_GE(ink.left, left + kBarOutline + kBarRoom)
      << "\"" << pay << "\" drawn from x " << ink.left << " runs into the hat bar's left end at " << left;
  EXPECT_LE(ink.right + 1, right - kBarOutline - kBarRoom)
      << "\"" << pay << "\" drawn to x " << ink.right << " runs into the hat bar's right end at " << right;
}

INSTANTIATE_TEST_SUITE_P(Restaurants, MoneyLabelContrast, testing::Values("joe", "western"));

}  // namespace
