// Every word the demo shows in a box stays in it: the text models that show a localised
// string, a name or a price are laid out with the game's own fonts, with every string the
// content lets them show, and no line leaves the picture it sits on or covers the icon
// beside it. Both restaurants: the order cards with every ingredient of every dish, the
// tools shop with every tool's name and price, the price tags with every offer's price,
// the task strip's strike-through against the task's text,
// the dialogs' texts (the sale dialog, the player list, the confirmation, information and
// mode dialogs, the map's restaurant card, the results card and the financial report),
// the appliance pop-up's name under its icons and the map's and the quest's menu captions.
// A caption keeps clear of the light strip painted over its button's face or its
// dialog's header, measured from the picture's own pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "anim/core/animator.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/batch.h"
#include "engine/assets/image_file.h"
#include "engine/strings/money_text.h"
#include "engine/util/string_util.h"
#include "game/level/day_makers.h"
#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_item.h"
#include "game/level/orders/order_manager.h"
#include "game/level/orders/order_templates.h"
#include "game/level/orders/proc_popup.h"
#include "game/quest/build_tools.h"
#include "game/quest/panel/build_panel.h"
#include "game/quest/panel/hint_button2.h"
#include "game/quest/panel/quest_panel.h"
#include "game/quest/tasks/task_manager.h"
#include "game/quest/tools/tool_item.h"
#include "game/quest/tools/tools_content.h"
#include "game/quest/tools/tools_panel.h"
#include "game/screens/dialogs/choose_mode.h"
#include "game/screens/dialogs/choose_player.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/dialogs/dialog_fader.h"
#include "game/screens/dialogs/enter_name.h"
#include "game/screens/dialogs/info.h"
#include "game/screens/dialogs/options.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/loc_stats.h"
#include "game/screens/map/location_panel.h"
#include "game/screens/results/statistic.h"
#include "game/world/buy_entity.h"
#include "game/world/effects/confirm.h"
#include "game/world/view.h"
#include "tests/play/build_room_reads.h"
#include "tests/play/build_room_start.h"
#include "tests/play/first_day_of.h"
#include "tests/play/saloon_sale.h"
#include "tests/play/text_fit.h"
#include "tests/support/test_support.h"
#include "ui/buttons/button.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

using text_fit::DrawnBounds;
using text_fit::ExpectTextFits;
using text_fit::TBox;

// The order card's frame: its drawn outline is 3 pixels wide and starts 1.5 pixels in.
constexpr float kCardBorder = 4.5f;
// The biggest sum a dialog or a money counter shows: the price of a restaurant or a
// purse after every day of both restaurants, with room to spare.
constexpr int64_t kBiggestMoney = 99999;
// A tag's outline and its shadow below, and the face's least margin inside them.
constexpr float kTagBorder = 5.0f;

// The most room between the appliance pop-up's icons and their name, and how far off
// their middle the name's middle may lie.
constexpr float kLabelGap = 12.0f, kLabelAlign = 4.0f;
// An appliance's plate in the pop-up: its outline starts 1.5 pixels inside its picture.
constexpr float kPlateOutline = 1.5f;

// A caption's room inside the button's face, across and down, beyond the common margin:
// a caption reads cramped long before it touches the face's edge.
constexpr float kCaptionMarginX = 6.0f, kCaptionMarginY = 1.0f;

using text_fit::ExpectClearOfLight;
using text_fit::FaceOf;
using text_fit::LightOf;
using text_fit::PictureOf;

// The least contrast between a caption's colour and its face's (the ratio of their
// relative luminances, each plus 0.05): below it the letters fade into the face.
constexpr float kCaptionContrast = 3.0f;

float Luminance(uint8_t red, uint8_t green, uint8_t blue) {
  auto linear = [](uint8_t channel) {
    const float c = channel / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(red) + 0.7152f * linear(green) + 0.0722f * linear(blue);
}

// The caption's colour against the face's colour at the picture's centre.
void ExpectCaptionReadable(const std::string& site, const CText& caption, const CHandle* picture) {
  TImage image;
  TBox drawn;
  if (!PictureOf(picture, &image, &drawn)) return;
  const uint8_t* face = &image.rgba[(static_cast<size_t>(image.height / 2) * image.width + image.width / 2) * 4];
  const uint32_t colour = caption.Style().colour;
  const float text = Luminance(colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
  const float back = Luminance(face[0], face[1], face[2]);
  const float contrast = (std::max(text, back) + 0.05f) / (std::min(text, back) + 0.05f);
  EXPECT_GE(contrast, kCaptionContrast) << site << ": \"" << caption.GetText() << "\" in colour " << std::hex << colour
                                        << " on a face of contrast " << contrast;
}

// The face's room across, row by row: a face with rounded ends narrows towards its top and
// bottom, and a caption that keeps its margin across the middle row can still run into
// the curve with the corners of its letters. Every row the caption's ink covers (and its
// margin down) keeps the caption's margin across to the face's edge on that row.
void ExpectCaptionClearOfRoundedEnds(const std::string& site, const CText& caption, const CHandle* picture) {
  TImage image;
  TBox drawn;
  if (!PictureOf(picture, &image, &drawn)) return;
  auto at = [&image](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
  const uint8_t* face = at(image.width / 2, image.height / 2);
  auto isFace = [face](const uint8_t* pixel) {
    return text_fit::IsFaceColour(pixel, face, false) || text_fit::IsFaceColour(pixel, face, true);
  };
  const float sx = (drawn.right - drawn.left) / image.width, sy = (drawn.bottom - drawn.top) / image.height;
  const float across = kCaptionMarginX + text_fit::kTextMargin, down = kCaptionMarginY + text_fit::kTextMargin;
  for (const TBox& line : text_fit::DrawnLines(caption, caption.GetText())) {
    const int first = std::max(0, static_cast<int>(std::floor((line.top - down - drawn.top) / sy)));
    const int last = std::min(image.height - 1, static_cast<int>(std::ceil((line.bottom + down - drawn.top) / sy)) - 1);
    for (int row = first; row <= last; ++row) {
      const int middle = static_cast<int>(((line.left + line.right) / 2 - drawn.left) / sx);
      int left = middle, right = middle;
      if (!isFace(at(middle, row))) {
        ADD_FAILURE() << site << ": \"" << caption.GetText() << "\" at " << line.Describe() << " with its margin of "
                      << down << " down reaches row " << drawn.top + row * sy << ", off the face";
        break;
      }
      while (left > 0 && isFace(at(left - 1, row))) --left;
      while (right + 1 < image.width && isFace(at(right + 1, row))) ++right;
      const float faceLeft = drawn.left + left * sx, faceRight = drawn.left + (right + 1) * sx;
      if (line.left - faceLeft < across || faceRight - line.right < across) {
        ADD_FAILURE() << site << ": \"" << caption.GetText() << "\" at " << line.Describe() << " on row "
                      << drawn.top + row * sy << " keeps " << line.left - faceLeft << " and " << faceRight - line.right
                      << " pixels from the face's edges, under " << across;
        break;
      }
    }
  }
}

// The caption of a button on its face, with a margin all round, readable on it, and
// clear of the light strip painted over the face by the same margin: letters touching
// the strip read as squeezed between it and the face's edge.
template <class Button>
void ExpectCaptionOnFace(const std::string& site, Button& button) {
  button.GetAnimator().Update(0.0f);
  const auto* caption = CastByTag<CText>(button.GetAnimator().GetModel("text"));
  ASSERT_NE(caption, nullptr) << site;
  const CHandle* picture = button.GetAnimator().GetModel("button");
  const TBox face = FaceOf(picture);
  ASSERT_FALSE(face.Empty()) << site;
  ExpectTextFits(site, *caption, caption->GetText(), face.Inset(kCaptionMarginX, kCaptionMarginY));
  ExpectCaptionClearOfRoundedEnds(site, *caption, picture);
  ExpectCaptionReadable(site, *caption, picture);
  const TBox drawn = DrawnBounds(picture);
  const TVec2 centre((drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2);
  ExpectClearOfLight(site, *caption, caption->GetText(), LightOf(picture, centre),
                     kCaptionMarginY + text_fit::kTextMargin);
  // The caption stays where it is while the pointer rests on the button, presses it or
  // the button is greyed; the picture changes to the state's own, whose light strip it
  // keeps clear of too.
  const auto* sprite = CastByTag<CSpriteAnimModel>(picture)->GetSprite();
  for (const char* state : {"_move", "_down", "_gray"}) {
    TImage image;
    std::filesystem::path file = testing_support::SourceDir() / sprite->GetTexture()->GetName();
    file.replace_filename(file.stem().string() + state + ".png");
    if (!std::filesystem::exists(file) || !DecodeImageFile(file.string(), &image)) continue;
    ExpectClearOfLight(site + " (" + state + " picture)", *caption, caption->GetText(),
                       text_fit::LightIn(image, drawn, centre), kCaptionMarginY + text_fit::kTextMargin);
  }
}

// Each restaurant's build room opened: its offers, its tools and its cooking days.
class TextFit : public BuildRoomStart, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { OpenBuildRoom(GetParam()); }
  void TearDown() override {
    ResetBuildTools();
    BuildRoomStart::TearDown();
  }
  // Every offer's price in a room: what its price tag can show.
  std::set<std::string> Prices() const {
    std::set<std::string> prices;
    for (CBaseEntity* entity : build_->GetCurrentView()->Entities())
      if (auto* buy = CastByTag<CBuyEntity>(entity))
        prices.insert(FormatMoneyText(Localize("money_template"), std::atoll(buy->GetValue("price").c_str())));
    return prices;
  }
};

// The inside of an order card's frame line as its picture draws it: from the card's
// middle across and down, the first pixel of the chocolate line on each side (the line's
// inner edge; the card's shadow lies beyond it on the right and at the foot).
TBox CardInside(const CHandle* back) {
  TImage image;
  TBox drawn;
  if (!PictureOf(back, &image, &drawn)) return {};
  const auto isLine = [&image](int x, int y) {
    const uint8_t* pixel = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return pixel[3] > 200 && std::abs(pixel[0] - 0x5B) <= 24 && std::abs(pixel[1] - 0x3A) <= 24 &&
           std::abs(pixel[2] - 0x29) <= 24;
  };
  const int midX = image.width / 2, midY = image.height / 2;
  int left = midX, right = midX, top = midY, bottom = midY;
  while (left > 0 && !isLine(left - 1, midY)) --left;
  while (right < image.width && !isLine(right, midY)) ++right;
  while (top > 0 && !isLine(midX, top - 1)) --top;
  while (bottom < image.height && !isLine(midX, bottom)) ++bottom;
  const float sx = (drawn.right - drawn.left) / image.width, sy = (drawn.bottom - drawn.top) / image.height;
  return {drawn.left + left * sx, drawn.top + top * sy, drawn.left + right * sx, drawn.top + bottom * sy};
}

// Every word on an order card (an ingredient's name, a counted item's count) keeps the
// card's room from the inside of its frame line as drawn and stays off its icon, wherever
// the column shows it: at its own row and at every row above it (the column closes up as
// items are done). The ring "?" lays them out in is the game's rule, larger than the card
// (see OrderCardPictures).
TEST_P(TextFit, EveryIngredientNameStaysOnItsOrderCardAndOffItsIcon) {
  const std::string restaurant = GetParam();
  {
    TFirstDayOf day(restaurant);
    CGame& game = day.game;
    COrderManager& manager = game.GetOrderManager();
    ASSERT_FALSE(manager.GetTemplates().empty());
    for (const auto& dish : manager.GetTemplates()) {
      COrder order(&manager, dish.get(), manager.GetStart().x, manager.GetStart().y);
      order.GetAnimator().Update(0.0f);
      // ExpectTextFits keeps its common margin inside this box: the words keep the card's.
      const float inset = text_fit::kCardWordMargin - text_fit::kTextMargin;
      const TBox card = CardInside(order.GetAnimator().GetModel("back")).Inset(inset, inset);
      ASSERT_FALSE(card.Empty());
      std::vector<Ingr*> ingredients;
      for (const auto& item : order.GetItems())
        if (auto* ingredient = CastByTag<Ingr>(item.get())) ingredients.push_back(ingredient);
      const auto expectWordsFit = [&](Ingr& ingredient, const std::string& where) {
        CAnimator& shown = *ingredient.GetAnimator();
        for (int settle = 0; settle < 3; ++settle) shown.Update(1.0f);  // moved, the shared label following
        ASSERT_NE(CastByTag<CText>(shown.GetModel("itext")), nullptr);
        for (CHandle* model : shown.Models())  // the name, and a counted item's count
        for (CHandle* model : shown.Models())
          if (const auto* label = CastByTag<CText>(model))
            ExpectTextFits(restaurant + " order card " + dish->name + " " + where, *label, label->GetText(), card,
                           DrawnBounds(shown.GetModel("iicon")));
      };
      for (size_t k = 0; k < ingredients.size(); ++k)
        for (size_t row = 0; row <= k; ++row) {
          const TVec2 at = order.GetItemPos(static_cast<int>(row));
          ingredients[k]->MoveTo(at.x, at.y);
          expectWordsFit(*ingredients[k], "at row " + std::to_string(row + 1));
        }
    }
  }
}

// Every tool's name and price in its place in the shop, with a caption's margin, and its
// name again as the localised text of the tool's id, which a name bubble naming the
// entity by its id shows (the rack itself shows no name bubble: see ToolsPanelSnapshot).
TEST_P(TextFit, EveryToolsNameAndPriceStaysInItsPlaceInTheShopAndOffItsPicture) {
  const std::string restaurant = GetParam();
  {
    build_->UnlockTools();
    auto* panel = CastByTag<CToolsPanel>(GetSharedToolsPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->GetTools().Items().empty());
    for (const auto& tool : panel->GetTools().Items()) {
      const std::string layer = tool->GetName().substr(tool->GetName().find(':') + 1);
      CAnimator& shown = tool->GetAnimator();
      shown.Update(0.0f);
      const TBox picture = DrawnBounds(shown.GetModel(layer));
      // The shop's texts: the name, then the price.
      ASSERT_EQ(tool->Pictures().size(), 3u);
      // Bought, the tool hangs on the rack without them; the localised text of its
      // entity's id is the same name.
      const auto* name = CastByTag<CText>(tool->Pictures()[1]);
      ASSERT_NE(name, nullptr);
      const std::string entity = tool->GetName().substr(0, tool->GetName().find(':'));
      EXPECT_EQ(Localize(entity), name->GetText()) << "the localised id of the " << entity;
      for (size_t i : {1u, 2u}) {
        const std::string place = (i == 1 ? "_" : "__") + layer;
        const TBatchImage* room = build_->GetLayer("tools." + place);
        const auto* text = CastByTag<CText>(tool->Pictures()[i]);
        ASSERT_NE(room, nullptr);
        ASSERT_NE(text, nullptr);
        const TBox box = text_fit::CentredBox(text->pos.GetValue(), static_cast<float>(room->width),
                                              static_cast<float>(room->height));
        // The room's right end lies just inside the border of the shop's cell.
        ExpectTextFits(restaurant + " tools shop " + place, *text, text->GetText(),
                       box.Inset(kCaptionMarginX, kCaptionMarginY), picture);
      }
    }
  }
}

TEST_P(TextFit, EveryOffersPriceStaysOnItsPriceTag) {
  const std::string restaurant = GetParam();
  {
    const std::set<std::string> prices = Prices();
    ASSERT_FALSE(prices.empty());
    CAnimator tag;
    tag.SetTexturePool(GetAssetManager()->GetGlobalPool());
    tag.Load("effects/pricer.xml", false);
    if (CVectorHandle* pos = AsVectorHandle(tag.GetHandle("pos.h"))) pos->SetValue(TVec2(400, 300));
    tag.Update(0.0f);
    const TBox face = DrawnBounds(tag.GetModel("price")).Inset(kTagBorder, kTagBorder);
    const auto* text = CastByTag<CText>(tag.GetModel("text"));
    ASSERT_NE(text, nullptr);
    for (const std::string& price : prices) ExpectTextFits(restaurant + " price tag", *text, price, face);
  }
}

TEST_P(TextFit, TheMenuAndPlayCaptionsStayOnTheirButtonsFaces) {
  const std::string restaurant = GetParam();
  CLevelPanel days(build_);
  ASSERT_NE(days.GetMenuButton(), nullptr);
  ASSERT_NE(days.GetPlayButton(), nullptr);
  ExpectCaptionOnFace("the day chooser's menu button", *days.GetMenuButton());
  ExpectCaptionOnFace("the day chooser's play button", *days.GetPlayButton());
  level_test::FakeDayHost host;
  host.location = restaurant;
  CGame game;
  game.LoadLevel(restaurant, &host);
  ExpectCaptionOnFace("the cook panel's menu button", game.GetPanel().GetMenuButton());
}

// The money counter of the map's and of the day chooser's strip fills its slot: the slot
// as the strip's picture draws it (its outline found from the counter's place outwards)
// holds the coin on the left and the number in the room right of it. At the purse's
// usual sums the number is centred in that room (within 3 pixels across and down), is at
// least half as wide as the room from a thousand on and at least two fifths as tall as the
// slot's inside: a small number in a wide slot reads as a half empty box.
TEST_P(TextFit, TheMoneyCounterFillsItsSlotOnTheMapsAndTheDayChoosersStrip) {
  CLevelPanel days(build_);
  CLocationPanel chooser;
  TImage strip;
  ASSERT_TRUE(DecodeImageFile((testing_support::SourceDir() / "assets/images/panel_level.png").string(), &strip));
  const auto pixel = [&](int x, int y) { return &strip.rgba[(static_cast<size_t>(y) * strip.width + x) * 4]; };
  const auto isOutline = [&](int x, int y) {
    const uint8_t* p = pixel(x, y);
    return p[3] > 128 && p[0] < 0x80 && p[1] < 0x60 && p[2] < 0x50;  // the chocolate outline
  };
  for (CAnimator* counter : {&days.GetMoneyAnimator(), &chooser.GetMoneyAnimator()}) {
    const std::string site = counter == &days.GetMoneyAnimator() ? "the day chooser" : "the map's chooser";
    SCOPED_TRACE(site);
    auto* number = CastByTag<CText>(counter->GetModel("money"));
    ASSERT_NE(number, nullptr);
    // The strip's picture is drawn from the panel's top-left corner: its pixels are the
    // counter's coordinates.
    const TVec2 at = number->pos.GetValue();
    const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y);
    int left = cx, right = cx, top = cy, bottom = cy;
    while (left > 0 && !isOutline(left, cy)) --left;
    while (right < strip.width - 1 && !isOutline(right, cy)) ++right;
    while (top > 0 && !isOutline(cx, top)) --top;
    while (bottom < strip.height - 1 && !isOutline(cx, bottom)) ++bottom;
    // The slot's inside: past the outline's 3 pixels.
    const TBox slot{left + 2.0f, top + 2.0f, right - 2.0f, bottom - 2.0f};
    int coin = cx;  // the coin's right edge: the first thing left of the number on its row
    const uint8_t* ground = pixel(cx, cy);
    while (coin > left && std::abs(pixel(coin, cy)[0] - ground[0]) + std::abs(pixel(coin, cy)[2] - ground[2]) < 40)
      --coin;
    ASSERT_GT(coin, left) << "no coin in the slot " << slot.Describe();
    const TBox room{coin + 1.0f, slot.top, slot.right, slot.bottom};
    for (int sum : {212, 1000, 1400}) {
      const std::string text = FormatString("<b>%d</b>", sum);
      const std::vector<TBox> lines = text_fit::DrawnLines(*number, text);
      ASSERT_EQ(lines.size(), 1u) << sum;
      const TBox& ink = lines[0];
      ExpectTextFits(site + " money", *number, text, room);
      EXPECT_NEAR((ink.left + ink.right) / 2, (room.left + room.right) / 2, 3.0f)
          << sum << " drawn at " << ink.Describe() << " off the middle of its room " << room.Describe();
      EXPECT_NEAR((ink.top + ink.bottom) / 2, (room.top + room.bottom) / 2, 3.0f)
          << sum << " drawn at " << ink.Describe() << " off the middle of its room " << room.Describe();
      EXPECT_GE(ink.bottom - ink.top, 0.4f * (slot.bottom - slot.top))
          << sum << " drawn at " << ink.Describe() << " in the slot " << slot.Describe();
      if (sum >= 1000)
        EXPECT_GE(ink.right - ink.left, 0.5f * (room.right - room.left))
            << sum << " drawn at " << ink.Describe() << " in the room " << room.Describe();
    }
  }
}

// The strike-through of a finished task is drawn over the task's text frame, not past it.
TEST_P(TextFit, TheStrikeThroughOfATaskKeepsToItsTextFrame) {
  CAnimator task;
  task.SetTexturePool(GetAssetManager()->GetGlobalPool());
  task.Load("effects/task.xml", false);
  if (CVectorHandle* pos = AsVectorHandle(task.GetHandle("pos.h"))) pos->SetValue(TVec2(400, 300));
  task.Update(0.0f);
  const auto* text = CastByTag<CText>(task.GetModel("itext"));
  ASSERT_NE(text, nullptr);
  const TBox frame = text_fit::CentredBox(text->pos.GetValue(), text->Style().boxWidth, text->Style().boxHeight);
  const TBox strike = DrawnBounds(task.GetModel("line"));
  ASSERT_FALSE(strike.Empty());
  EXPECT_TRUE(frame.Contains(strike)) << "the strike " << strike.Describe() << " leaves the frame " << frame.Describe();
}

// The free end of the build panel's strip, where the current task's label stands: inside
// the strip's inner frame (its 2-pixel outline at x 150, y 24 and 112 of the panel's
// picture) and left of the area the task list lays its cards in (from x 250), in the
// panel's own pixels, where the task list places its tasks.
const TBox kStripFreeEnd{151, 25, 250, 111};
// The room a task's label keeps from the strip's edges beyond the common margin: a label
// against the strip's frame reads as cut off by it.
constexpr float kStripMargin = 4.0f;

// The middle of the pen stroke a picture draws, column by column: for each drawn column
// the stroke's ink covers, the middle of its ink there, in screen pixels.
std::map<int, float> StrokeMiddles(const CHandle* model) {
  std::map<int, float> middles;
  TImage image;
  TBox drawn;
  if (!PictureOf(model, &image, &drawn)) return middles;
  const float sx = (drawn.right - drawn.left) / image.width, sy = (drawn.bottom - drawn.top) / image.height;
  for (int x = 0; x < image.width; ++x) {
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y)
      if (image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] > 128) {
        if (top < 0) top = y;
        bottom = y + 1;
      }
    if (top >= 0)
      middles[static_cast<int>(std::floor(drawn.left + (x + 0.5f) * sx))] = drawn.top + (top + bottom) / 2.0f * sy;
  }
  return middles;
}

// Every task of the room's task list, its own groups' and the cash groups', struck out
// where the strip shows it: the label stays in the strip's free end with a margin from
// its edges, and the pen stroke crosses every line of the label across its
// whole width, through the middle third of the height of its lower-case letters in every
// column: a stroke along the foot of the letters reads as underlining them, one over
// their tops as a line above them, and one between two lines strikes neither.
TEST_P(TextFit, EveryTasksStrikeThroughCrossesEveryLineOfItsLabel) {
  const std::string restaurant = GetParam();
  CTaskManager* tasks = build_room::TasksOf(build_);
  ASSERT_NE(tasks, nullptr);
  std::vector<CTaskManager::CTask*> all;
  for (const auto* groups : {&tasks->Groups(), &tasks->CashGroups()})
    for (const auto& group : *groups)
      for (const auto& task : group->Tasks()) all.push_back(task.get());
  ASSERT_FALSE(all.empty());
  for (CTaskManager::CTask* task : all) {
    task->Place(0.0f, tasks->GetSlotPos(0));
    CAnimator& shown = task->GetAnimator();
    shown.Update(0.0f);
    const auto* label = CastByTag<CText>(shown.GetModel("itext"));
    ASSERT_NE(label, nullptr);
    const std::map<int, float> stroke = StrokeMiddles(shown.GetModel("line"));
    ASSERT_FALSE(stroke.empty());
    const std::string site = restaurant + " task " + task->GetId() + " \"" + label->GetText() + "\"";
    ExpectTextFits(site, *label, label->GetText(), kStripFreeEnd.Inset(kStripMargin, kStripMargin));
    for (const text_fit::TDrawnLine& line : text_fit::DrawnLineBands(*label, label->GetText())) {
      // The middle third of the lower-case letters' height.
      const float third = (line.xBand.bottom - line.xBand.top) / 3;
      const float high = line.xBand.top + third, low = line.xBand.bottom - third;
      int missing = 0, outside = 0;
      float worst = (high + low) / 2;
      for (int x = static_cast<int>(line.ink.left); x < static_cast<int>(std::ceil(line.ink.right)); ++x) {
        const auto middle = stroke.find(x);
        if (middle == stroke.end()) {
          ++missing;
        } else if (middle->second < high || middle->second > low) {
          ++outside;
          if (std::abs(middle->second - (high + low) / 2) > std::abs(worst - (high + low) / 2)) worst = middle->second;
        }
      }
      EXPECT_EQ(missing, 0) << site << ": the strike leaves " << missing << " columns of the line drawn at "
                            << line.ink.Describe() << " uncrossed";
      EXPECT_EQ(outside, 0) << site << ": over " << outside << " columns the strike runs off the middle of the"
                            << " lower-case letters (y " << high << " to " << low << "), as far as y " << worst;
    }
  }
}

// The marks by which a name points at the icon on its left or on its right.
constexpr char kPointsLeft[] = "\u2039", kPointsRight[] = "\u203A";

// The appliance pop-up's caption: the name of every appliance the restaurant has (one at
// the saloon, two at Joe's: every count of appliances a day has), on its plate of the
// bubble (each icon on its own), off every icon, and plainly the name of its own icon:
// right beside or under it, with no other icon as near, or pointing (a leading "‹" or a
// trailing "›") at the first icon on that side, which is its own, right beside it. A name
// between two icons names either.
TEST_P(TextFit, TheAppliancePopupsNameStaysOnItsBubbleAndByItsIcons) {
  const std::string restaurant = GetParam();
  level_test::FakeDayHost host;
  host.location = restaurant;
  CGame game;
  game.LoadLevel(restaurant, &host);
  CProcPopup* popup = game.GetOrderManager().GetPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_FALSE(popup->GetEntries().empty());
  popup->Show(600.0f, 400.0f);  // the entries take their slots
  popup->GetAnimator().Update(0.0f);
  const TBox bubble = DrawnBounds(popup->GetAnimator().GetModel("back")).Inset(kTagBorder, kTagBorder);
  ASSERT_FALSE(bubble.Empty());
  std::vector<TBox> icons, plates;
  TBox row{1e9f, 1e9f, -1e9f, -1e9f};
  for (const auto& entry : popup->GetEntries()) {
    const auto* item = CastByTag<CSpriteTransformModel>(entry->animator.GetModel("item"));
    ASSERT_NE(item, nullptr);
    const TBox icon = text_fit::CentredBox(entry->animator.GetHandleVector("pos.h"),
                                           static_cast<float>(item->GetWidth()), static_cast<float>(item->GetHeight()));
    // Each appliance brings its own plate of the bubble.
    const CHandle* plate = entry->animator.GetModel("plate");
    ASSERT_NE(plate, nullptr);
    const TBox face = DrawnBounds(plate).Inset(kTagBorder, kTagBorder);
    EXPECT_TRUE(face.Contains(icon)) << "the icon " << icon.Describe() << " leaves its plate " << face.Describe();
    icons.push_back(icon);
    plates.push_back(DrawnBounds(plate).Inset(kPlateOutline, kPlateOutline));
    row = {std::min(row.left, icon.left), std::min(row.top, icon.top), std::max(row.right, icon.right),
           std::max(row.bottom, icon.bottom)};
  }
  const auto* caption = CastByTag<CText>(popup->GetAnimator().GetModel("text"));
  ASSERT_NE(caption, nullptr);
  auto middle = [](float low, float high) { return (low + high) / 2; };
  // The room left between two boxes along one axis (negative when they overlap on it).
  auto gap = [](float lowEnd, float highStart) { return highStart - lowEnd; };
  for (size_t k = 0; k < popup->GetEntries().size(); ++k) {
    const std::string name = Localize(popup->GetEntries()[k]->type);
    SCOPED_TRACE(restaurant + " appliance pop-up with " + std::to_string(icons.size()) + " appliances: " + name);
    for (const TBox& icon : icons) ExpectTextFits("the appliance pop-up", *caption, name, bubble, icon);
    const std::vector<TBox> lines = text_fit::DrawnLines(*caption, name);
    if (lines.empty()) continue;
    // The plates laid over the ends of the name's plate are its box's ends: the name keeps
    // a caption's room across from the plates of the other appliances (a name against one
    // reads as run into that appliance's box), and stays off its own.
    for (size_t j = 0; j < plates.size(); ++j) {
      const float room = j == k ? text_fit::kIconGap : kCaptionMarginX;
      for (const TBox& line : lines)
        EXPECT_FALSE(line.Overlaps(plates[j].Inset(-room, -room)))
            << "\"" << name << "\" at " << line.Describe() << " comes within " << room << " pixels of the plate "
            << plates[j].Describe() << " of " << (j == k ? "its own appliance" : "another appliance");
    }
    TBox text = lines.front();
    for (const TBox& line : lines)
      text = {std::min(text.left, line.left), std::min(text.top, line.top), std::max(text.right, line.right),
              std::max(text.bottom, line.bottom)};
    const TBox& own = icons[k];
    const float across = middle(text.left, text.right) - middle(own.left, own.right);
    const float down = middle(text.top, text.bottom) - middle(own.top, own.bottom);
    // How far an icon stands from the name: beside it on its line, or under it.
    auto distance = [&](const TBox& icon) {
      if (std::abs(middle(text.top, text.bottom) - middle(icon.top, icon.bottom)) <= kLabelAlign)
        return std::max(gap(icon.right, text.left), gap(text.right, icon.left));
      if (std::abs(middle(text.left, text.right) - middle(icon.left, icon.right)) <= kLabelAlign)
        return std::max(gap(icon.bottom, text.top), gap(text.bottom, icon.top));
      return 1e9f;
    };
    const bool pointsLeft = name.rfind(kPointsLeft, 0) == 0;
    const bool pointsRight =
        name.size() >= std::strlen(kPointsRight) &&
        name.compare(name.size() - std::strlen(kPointsRight), std::string::npos, kPointsRight) == 0;
    if (pointsLeft || pointsRight) {
      // The name points at the first icon on its side, which must be its own, right beside it.
      const TBox* pointed = nullptr;
      for (const TBox& icon : icons)
        if (std::abs(down) <= kLabelAlign + (own.bottom - own.top) / 2 &&
            (pointsLeft ? icon.right <= text.left && (!pointed || icon.right > pointed->right)
                        : icon.left >= text.right && (!pointed || icon.left < pointed->left)))
          pointed = &icon;
      EXPECT_EQ(pointed, &own) << "\"" << name << "\" at " << text.Describe() << " points at another icon than its "
                               << own.Describe();
      EXPECT_LE(distance(own), kLabelGap)
          << "\"" << name << "\" at " << text.Describe() << " lies far from its icon " << own.Describe();
    } else {
      // A plain name is its icon's label: right beside or under it, and no other icon as near.
      EXPECT_LE(distance(own), kLabelGap)
          << "\"" << name << "\" at " << text.Describe() << " is neither lined up beside nor under its icon "
          << own.Describe() << " (" << across << ", " << down << " off it)";
      for (const TBox& icon : icons)
        if (&icon != &own)
          EXPECT_GT(distance(icon), kLabelGap)
              << "\"" << name << "\" at " << text.Describe() << " stands as near another icon " << icon.Describe()
              << " as its own " << own.Describe() << ": it names either";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Restaurants, TextFit, testing::Values("joe", "western"));

// The started engine with Joe's build room open: the global pictures and the fonts loaded.
class TextFitDialogs : public BuildRoomStart {
 protected:
  void SetUp() override { OpenBuildRoom("joe"); }
  void TearDown() override {
    ResetBuildTools();
    BuildRoomStart::TearDown();
  }
  // Every panel a player meets, made over the room.
  struct EveryPanel {
    explicit EveryPanel(CBuild* build) : quest(build), room(build), days(build) {}
    std::vector<std::pair<const char*, IPanel*>> Named() {
      return {{"the map's location panel", &map},
              {"the quest panel", &quest},
              {"the build panel", &room},
              {"the day chooser's panel", &days}};
    }
    CLocationPanel map;
    CQuestPanel quest;
    CBuildPanel room;
    CLevelPanel days;
  };
  // The choice of mode shown over the room, as the main menu shows it; closed with `fader`.
  static CChooseMode* ShowTheModeCards(CDialogFader*& fader) {
    fader = new CDialogFader;
    auto* mode = new CChooseMode(nullptr);
    mode->Setup(fader, "quitconfirm");
    fader->Show();
    mode->GetAnimator().Update(0.0f);
    return mode;
  }
  // The mode card named `card` ("relax" or "timed"), its pictures laid out; null when missing.
  static TPopupButton* ModeCard(CChooseMode& mode, const char* card) {
    TPopupButton* button = nullptr;
    for (const auto& candidate : mode.Buttons())
      if (candidate->GetName() == card) button = dynamic_cast<TPopupButton*>(candidate.get());
    if (button) button->GetAnimator().Update(0.0f);
    return button;
  }
};

// A dialog's frame: its drawn outline and the shadow inside it, which the letters keep off.
constexpr float kDialogBorder = 10.0f;
// The room a dialog's words keep, up and down, from the edges of the face they stand on
// (a header's light strip, the header's foot, a line drawn across the panel), as a share
// of their line's height: nearer, a title reads as pressed against the stripe and a
// message as hanging from the header.
constexpr float kDialogStripeShare = 1.0f / 3.0f;

TBox Intersection(const TBox& a, const TBox& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// A text model of a dialog and every string it can show: the localised texts of `keys`
// and the sums of money in `amounts`, in bold when `bold`.
struct DialogText {
  const char* file;
  const char* model;
  std::vector<const char*> keys;
  std::vector<int64_t> amounts = {};
  bool bold = false;
  const char* atlas = nullptr;  // the folder of the dialog's own pictures
};

const DialogText kDialogTexts[] = {
    {"effects/buy_rest.xml", "text", {"joe_buy", "western_buy"}, {}, true},
    {"effects/buy_rest.xml", "price_caption", {"buyrest_price"}},
    {"effects/buy_rest.xml", "money_caption", {"buyrest_money"}},
    {"effects/buy_rest.xml", "price", {}, {0, 1400, kBiggestMoney}},
    {"effects/buy_rest.xml", "money", {}, {0, 1000, kBiggestMoney}},
    {"effects/change_player.xml", "text", {"changeplayer"}},
    {"effects/change_player.xml", "limit", {"playerlimit"}},
    {"effects/menu_confirm.xml", "text", {"quitconfirm", "deleteconfirm", "tutorconfirm"}},
    {"effects/ok.xml", "text", {"displayerror", "pleaseenteraname", "nameinuse"}},
    {"effects/choosemode.xml", "text", {"choose_game_mode"}},
    {"effects/choosemode.xml", "relax_title", {"relax_button"}},
    {"effects/choosemode.xml", "relax_text", {"relax_mode_text"}},
    {"effects/choosemode.xml", "timed_title", {"timed_button"}},
    {"effects/choosemode.xml", "timed_text", {"timed_mode_text"}},
    {"effects/stats.xml", "text", {"joe_stats", "western_stats"}, {}, true},
    {"effects/stats.xml", "map", {"brooklin_map"}, {}, true},
    {"effects/statistic.xml", "level___", {"Level_complete"}, {}, true, "dialogs/statistic/"},
    {"effects/statistic.xml", "money", {"money_earned"}, {}, true, "dialogs/statistic/"},
    {"effects/statistic.xml", "2money___", {}, {0, kBiggestMoney}, true, "dialogs/statistic/"},
    {"effects/statistic.xml", "exp___", {"Expert_small"}, {}, true, "dialogs/statistic/"},
    {"effects/statistic.xml", "2exp___", {}, {0, kBiggestMoney}, true, "dialogs/statistic/"},
    {"effects/statistic.xml", "chief___", {"Chief_rating"}, {}, true, "dialogs/statistic/"},
    {"effects/statistic.xml", "expert___", {"Expert_shapka"}, {}, true, "dialogs/statistic/"},
    {"effects/statistic.xml", "rating___", {"joe_rating", "western_rating"}, {}, true, "dialogs/statistic/"},
    {"effects/reporter.xml", "report_caption", {"report_financial_report"}, {}, false, "reporter/"},
    {"effects/reporter.xml", "continue_text", {"press"}, {}, false, "reporter/"},
    {"effects/mini_stats.xml", "stat_t", {"statistic"}, {}, false, "dialogs/mini_stats/"},
    {"effects/mini_stats.xml", "chief_t", {"Chief_rating"}, {}, false, "dialogs/mini_stats/"},
    {"effects/mini_stats.xml", "rating_t", {"joe_rating", "western_rating"}, {}, true, "dialogs/mini_stats/"},
    {"effects/mini_stats.xml", "daily_t", {"Daily_profit"}, {}, false, "dialogs/mini_stats/"},
    {"effects/mini_stats.xml", "2daily_t", {}, {0, kBiggestMoney}, true, "dialogs/mini_stats/"},
    {"effects/mini_stats.xml", "max_t", {"Max_profit"}, {}, false, "dialogs/mini_stats/"},
    {"effects/mini_stats.xml", "2max_t", {}, {0, kBiggestMoney}, true, "dialogs/mini_stats/"},
    {"effects/mini_stats.xml", "order_t", {"Order_price"}, {}, false, "dialogs/mini_stats/"},
    {"effects/mini_stats.xml", "2order_t", {}, {0, kBiggestMoney}, true, "dialogs/mini_stats/"},
};

// A dialog's text model with every string it can show, as drawn (bold included).
struct DialogStrings {
  const char* file;
  const char* model;
  const char* atlas;
  std::vector<std::string> strings;
};

// The text id of every message a tutorial stage of the content shows in the guide's
// window ("CreateText(place, id, ...)" in a stage's script).
std::set<std::string> TutorialMessageIds() {
  const std::regex call(R"(CreateText\('[^']*',\s*'([^']*)')");
  std::set<std::string> ids;
  const std::filesystem::path assets = testing_support::SourceDir() / "assets";
  for (const char* folder : {"levels", "quests"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
      if (entry.path().extension() != ".xml") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      const std::string content = text.str();
      for (auto it = std::sregex_iterator(content.begin(), content.end(), call); it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1]);
    }
  return ids;
}

// Every dialog's texts stay inside their own frame and inside the dialog's picture, and
// clear of a light strip painted on the dialog where they stand; up and down they keep
// a margin from the edges of the face they stand on, the header and its stripes
// included.
TEST_F(TextFitDialogs, EveryDialogsTextStaysInsideItsFrameAndItsDialog) {
  // The table's texts, and the guides' window with every message of a tutorial stage.
  std::vector<DialogStrings> dialogs;
  for (const DialogText& entry : kDialogTexts) {
    DialogStrings dialog{entry.file, entry.model, entry.atlas, {}};
    for (const char* key : entry.keys) dialog.strings.push_back(Localize(key));
    for (int64_t amount : entry.amounts) dialog.strings.push_back(FormatMoneyText(Localize("money_template"), amount));
    if (entry.bold)
      for (std::string& shown : dialog.strings) shown = "<b>" + shown + "</b>";
    dialogs.push_back(dialog);
  }
  dialogs.push_back({"tutorial/window.xml", "text", nullptr, {}});
  for (const std::string& id : TutorialMessageIds()) dialogs.back().strings.push_back(Localize(id));
  ASSERT_FALSE(dialogs.back().strings.empty());
  for (const DialogStrings& entry : dialogs) {
    SCOPED_TRACE(std::string(entry.file) + " " + entry.model);
    CAnimator dialog;
    dialog.SetTexturePool(GetAssetManager()->GetGlobalPool());
    TBatch atlas;
    if (entry.atlas) {
      atlas.pool = GetAssetManager()->GetGlobalPool();
      atlas.Load(entry.atlas);
      dialog.SetAtlas(&atlas);
    }
    dialog.Load(entry.file, false);
    dialog.Update(0.0f);
    // Placed as a dialog window places it: the picture's centre at half its size.
    const TBox unplaced = DrawnBounds(dialog.GetModel("back"));
    if (CVectorHandle* pos = AsVectorHandle(dialog.GetHandle("pos.h")))
      pos->SetValue(
          TVec2(std::trunc((unplaced.right - unplaced.left) / 2), std::trunc((unplaced.bottom - unplaced.top) / 2)));
    dialog.Update(0.0f);
    const auto* text = CastByTag<CText>(dialog.GetModel(entry.model));
    ASSERT_NE(text, nullptr);
    // The card as drawn, its soft shadow left out: a picture's shadow lies past its
    // outline, and letters measured from the picture's edge could touch the outline.
    const TBox back = text_fit::InkOf(dialog.GetModel("back"), 128);
    ASSERT_FALSE(back.Empty());
    // The text's own frame is not drawn: its letters may reach its edges, and the margin
    // is kept from the dialog's drawn frame only.
    const TBox frame = text_fit::CentredBox(text->pos.GetValue(), text->Style().boxWidth, text->Style().boxHeight)
                           .Inset(-text_fit::kTextMargin, -text_fit::kTextMargin);
    const TBox box = Intersection(frame, back.Inset(kDialogBorder, kDialogBorder));
    const TBox light = LightOf(dialog.GetModel("back"), text->pos.GetValue());
    const TBox face = text_fit::FaceAround(dialog.GetModel("back"), text->pos.GetValue());
    for (const std::string& drawnText : entry.strings) {
      ExpectTextFits(entry.file, *text, drawnText, box);
      ExpectClearOfLight(entry.file, *text, drawnText, light, text_fit::kTextMargin + 1);
      if (!face.Empty())
        for (const TBox& line : text_fit::DrawnLines(*text, drawnText)) {
          const float margin = kDialogStripeShare * (line.bottom - line.top);
          EXPECT_TRUE(line.top >= face.top + margin && line.bottom <= face.bottom - margin)
              << entry.file << " " << entry.model << ": \"" << drawnText << "\" drawn at " << line.Describe()
              << " comes within " << margin << " pixels of the top or foot of the face it stands on "
              << face.Describe();
        }
    }
  }
}

// The financial report with the sums a player reaches: every text of the sheet and of
// each restaurant's row drawn whole (no character left out: the counting profit's "+"
// included) inside its own frame, its row and the sheet inside its frame.
TEST_F(TextFitDialogs, EveryFinancialReportTextIsDrawnWholeInsideItsBox) {
  TBatch atlas;
  atlas.pool = GetAssetManager()->GetGlobalPool();
  atlas.Load("reporter/");
  CAnimator sheet;
  sheet.SetTexturePool(GetAssetManager()->GetGlobalPool());
  sheet.SetAtlas(&atlas);
  sheet.Load("effects/reporter.xml", false);
  sheet.Update(0.0f);
  const TBox unplaced = DrawnBounds(sheet.GetModel("back"));
  if (CVectorHandle* pos = AsVectorHandle(sheet.GetHandle("pos.h")))
    pos->SetValue(
        TVec2(std::trunc((unplaced.right - unplaced.left) / 2), std::trunc((unplaced.bottom - unplaced.top) / 2)));
  sheet.Update(0.0f);
  const TBox back = DrawnBounds(sheet.GetModel("back"));
  ASSERT_FALSE(back.Empty());
  const TBox inside = back.Inset(kDialogBorder, kDialogBorder);
  // Two restaurants' takings over many days, and a single day's.
  const std::vector<int64_t> sums = {0, 7, 1321, 2 * 9999, kBiggestMoney};
  const auto expectWhole = [&](const char* site, const CText& text, const std::string& shown, const TBox& box) {
    SCOPED_TRACE(std::string(site) + " \"" + shown + "\"");
    const TBox frame = text_fit::CentredBox(text.pos.GetValue(), text.Style().boxWidth, text.Style().boxHeight)
                           .Inset(-text_fit::kTextMargin, -text_fit::kTextMargin);
    ExpectTextFits(site, text, shown, Intersection(frame, box));
    const int characters = static_cast<int>(std::count_if(shown.begin(), shown.end(), [](char c) { return c != ' '; }));
    EXPECT_EQ(text_fit::InkedCharacters(text, shown), characters)
        << site << ": a character of \"" << shown << "\" is left out";
  };
  const auto sheetText = [&](const char* model) {
    const auto* text = CastByTag<CText>(sheet.GetModel(model));
    EXPECT_NE(text, nullptr) << model;
    return text;
  };
  if (const CText* caption = sheetText("report_caption"))
    expectWhole("the report's caption", *caption, Localize("report_financial_report"), inside);
  if (const CText* press = sheetText("continue_text"))
    expectWhole("the report's last line", *press, Localize("press"), inside);
  if (const CText* total = sheetText("total_text"))
    for (int64_t sum : sums)
      expectWhole("the report's total", *total,
                  Localize("report_total") + FormatMoneyText(Localize("money_template"), sum), inside);

  // The rows stand where the report puts them: from (303, 92) down by 72.
  for (const auto& [name, y] : {std::pair{"report_joe_name", 92.0f}, std::pair{"report_western_name", 164.0f}}) {
    SCOPED_TRACE(name);
    CAnimator row;
    row.SetTexturePool(GetAssetManager()->GetGlobalPool());
    row.SetAtlas(&atlas);
    row.Load("reporter/stats_container.xml", false);
    if (CVectorHandle* pivot = AsVectorHandle(row.GetHandle("pivot.h")))
      pivot->SetValue(TVec2(303.0f + back.left, y + back.top));
    row.Update(0.0f);
    const TBox strip = DrawnBounds(row.GetModel("row"));
    ASSERT_FALSE(strip.Empty());
    EXPECT_TRUE(inside.Contains(strip)) << "the row " << strip.Describe() << " leaves the sheet " << inside.Describe();
    const auto* restaurant = CastByTag<CText>(row.GetModel("rest_text"));
    const auto* profit = CastByTag<CText>(row.GetModel("profit_text"));
    ASSERT_NE(restaurant, nullptr);
    ASSERT_NE(profit, nullptr);
    expectWhole("the row's name", *restaurant, Localize(name), strip);
    for (int64_t sum : sums) {
      const std::string money = FormatMoneyText(Localize("money_template"), sum);
      expectWhole("the row's profit", *profit, money, strip);
      expectWhole("the row's counting profit", *profit, "+" + money, strip);
    }
  }
}

// The quest's and the build room's Hint caption on its button's face.
TEST_F(TextFitDialogs, TheHintCaptionStaysOnItsButtonsFace) {
  CQuestPanel quest(build_);
  CHintButton2* hint = nullptr;
  for (const auto& button : quest.Buttons())
    if (button->GetName() == "hint") hint = dynamic_cast<CHintButton2*>(button.get());
  ASSERT_NE(hint, nullptr);
  ExpectCaptionOnFace("the hint button", *hint);
}

// The mode cards' titles on their cards' faces, clear of the light painted on the cards.
TEST_F(TextFitDialogs, TheModeCardsTitlesStayOnTheirCardsFaces) {
  CDialogFader* fader = nullptr;
  CChooseMode* mode = ShowTheModeCards(fader);
  for (const auto& [card, title] :
       {std::pair<const char*, const char*>{"relax", "relax_title"}, {"timed", "timed_title"}}) {
    SCOPED_TRACE(card);
    TPopupButton* button = ModeCard(*mode, card);
    ASSERT_NE(button, nullptr);
    const CHandle* picture = button->GetAnimator().GetModel("button");
    const auto* text = CastByTag<CText>(mode->GetAnimator().GetModel(title));
    ASSERT_NE(text, nullptr);
    const TBox face = FaceOf(picture);
    ASSERT_FALSE(face.Empty());
    ExpectTextFits(std::string(card) + " card", *text, text->GetText(), face);
    ExpectClearOfLight(std::string(card) + " card", *text, text->GetText(), LightOf(picture, text->pos.GetValue()),
                       kCaptionMarginY + text_fit::kTextMargin);
  }
  CloseWindow(fader);
}

// The mode cards read as a pair: each card's words (its title, then its line about the
// mode) start at the same height as on the other card, and fill the card: below the
// lowest line at most a quarter of the card's face is left empty.
TEST_F(TextFitDialogs, TheModeCardsTextsStartAtOneHeightAndFillTheirCards) {
  CDialogFader* fader = nullptr;
  CChooseMode* mode = ShowTheModeCards(fader);
  std::vector<float> tops;
  for (const auto& [card, words] :
       {std::pair<const char*, const char*>{"relax", "relax_text"}, {"timed", "timed_text"}}) {
    SCOPED_TRACE(card);
    TPopupButton* button = ModeCard(*mode, card);
    ASSERT_NE(button, nullptr);
    const TBox face = FaceOf(button->GetAnimator().GetModel("button"));
    const auto* text = CastByTag<CText>(mode->GetAnimator().GetModel(words));
    ASSERT_NE(text, nullptr);
    const std::vector<TBox> lines = text_fit::DrawnLines(*text, text->GetText());
    ASSERT_FALSE(lines.empty());
    tops.push_back(lines.front().top);
    const float empty = face.bottom - lines.back().bottom;
    EXPECT_LE(empty, (face.bottom - face.top) / 4)
        << "the card's lower part left empty: " << empty << " px of its " << face.bottom - face.top << " px face";
  }
  EXPECT_NEAR(tops[0], tops[1], 2.0f) << "the cards' lines start at different heights";
  CloseWindow(fader);
}

// Every captioned button of every panel: the map's, the quest's, the build room's (its
// Hint) and the day chooser's.
TEST_F(TextFitDialogs, EveryPanelsButtonCaptionsStayOnTheirFaces) {
  EveryPanel panels(build_);
  for (const auto& [site, panel] : panels.Named()) {
    SCOPED_TRACE(site);
    int captions = 0;
    for (const auto& button : panel->Buttons())
      if (auto* captioned = dynamic_cast<CButton<IPanel>*>(button.get());
          captioned && !captioned->GetCaption().empty()) {
        ExpectCaptionOnFace(std::string(site) + " button " + captioned->GetName(), *captioned);
        ++captions;
      } else if (auto* hint = dynamic_cast<CHintButton2*>(button.get())) {
        hint->Update(2.0f);  // the build room's grows in as its panel shows: measured grown
        ExpectCaptionOnFace(std::string(site) + " hint button", *hint);
        ++captions;
      }
    EXPECT_GT(captions, 0);
  }
}

// The room every panel button keeps from the outline of the frame it stands in on its
// panel's picture: a button against the outline reads as pushed into it.
constexpr float kPanelButtonMargin = 6.0f;

// Every button of every panel clear of the outlines of its panel's picture by the margin:
// from the middle of the button's ink, across and down, the first outline drawn on the
// panel beyond the button's ink on each side.
TEST_F(TextFitDialogs, EveryPanelsButtonsKeepClearOfTheirFramesOutline) {
  EveryPanel panels(build_);
  for (const auto& [site, panel] : panels.Named()) {
    SCOPED_TRACE(site);
    panel->Update(0.0f);
    TImage back;
    TBox backDrawn;
    ASSERT_TRUE(PictureOf(panel->GetAnimator().GetModel("back"), &back, &backDrawn));
    auto isOutline = [&back](int x, int y) {
      const uint8_t* pixel = &back.rgba[(static_cast<size_t>(y) * back.width + x) * 4];
      return pixel[3] > 200 && std::abs(pixel[0] - 0x5B) <= 24 && std::abs(pixel[1] - 0x3A) <= 24 &&
             std::abs(pixel[2] - 0x29) <= 24;
    };
    for (const auto& button : panel->Buttons()) {
      CAnimator* animator = nullptr;
      if (auto* plain = dynamic_cast<CButton<IPanel>*>(button.get()))
        animator = &plain->GetAnimator();
      else if (auto* hint = dynamic_cast<CHintButton2*>(button.get())) {
        hint->Update(2.0f);  // grown in
        animator = &hint->GetAnimator();
      }
      if (!animator) continue;
      animator->Update(0.0f);
      const TBox ink = text_fit::InkOf(animator->GetModel("button"));
      if (ink.Empty()) continue;
      const int midX = static_cast<int>((ink.left + ink.right) / 2 - backDrawn.left);
      const int midY = static_cast<int>((ink.top + ink.bottom) / 2 - backDrawn.top);
      const int left = static_cast<int>(ink.left - backDrawn.left),
                right = static_cast<int>(ink.right - backDrawn.left);
      const int top = static_cast<int>(ink.top - backDrawn.top), bottom = static_cast<int>(ink.bottom - backDrawn.top);
      std::vector<std::pair<const char*, float>> gaps;
      // Steps from (x, y) along (dx, dy) to the frame's outline, if it lies that way.
      const auto gapFrom = [&](const char* side, int x, int y, int dx, int dy) {
        for (int steps = 0; x >= 0 && x < back.width && y >= 0 && y < back.height; x += dx, y += dy, ++steps)
          if (isOutline(x, y)) {
            gaps.emplace_back(side, static_cast<float>(steps));
            return;
          }
      };
      gapFrom("right", right, midY, 1, 0);
      gapFrom("left", left - 1, midY, -1, 0);
      gapFrom("bottom", midX, bottom, 0, 1);
      gapFrom("top", midX, top - 1, 0, -1);
      for (const auto& [side, gap] : gaps)
        EXPECT_GE(gap, kPanelButtonMargin) << site << " button " << button->GetName() << " drawn at " << ink.Describe()
                                           << " keeps " << gap << " pixels from the outline on its " << side;
    }
  }
}

// Every panel's buttons that stand one above another (their inks overlap across) share
// their middle across within 2 pixels: a column whose lower button sits off to one side
// reads as a mistake (the map's and the day chooser's Menu stood 10 pixels right of the
// button above it).
TEST_F(TextFitDialogs, EveryPanelsButtonsStackedInAColumnShareTheirMiddle) {
  EveryPanel panels(build_);
  for (const auto& [site, panel] : panels.Named()) {
    panel->Update(0.0f);
    std::vector<std::pair<std::string, TBox>> inks;
    for (const auto& button : panel->Buttons()) {
      auto* plain = dynamic_cast<CButton<IPanel>*>(button.get());
      if (!plain) continue;
      plain->GetAnimator().Update(0.0f);
      const TBox ink = text_fit::InkOf(plain->GetAnimator().GetModel("button"), 128);
      if (!ink.Empty()) inks.emplace_back(button->GetName(), ink);
    }
    for (size_t a = 0; a < inks.size(); ++a)
      for (size_t b = a + 1; b < inks.size(); ++b) {
        const TBox& one = inks[a].second;
        const TBox& other = inks[b].second;
        const bool stacked =
            one.left < other.right && other.left < one.right && (one.bottom <= other.top || other.bottom <= one.top);
        if (!stacked) continue;
        EXPECT_NEAR((one.left + one.right) / 2, (other.left + other.right) / 2, 2.0f)
            << site << ": " << inks[a].first << " drawn at " << one.Describe() << ", " << inks[b].first << " drawn at "
            << other.Describe();
      }
  }
}

// The two pictures of a day tile: every day's, and the third day's, whose card leans a
// little.
const char* const kDayTileFiles[] = {"effects/cook_level.xml", "effects/cook_level_minigame.xml"};
const char* const kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};

// A day tile from `file` centred at (400, 300), its card at the size `scale` names
// ("normal_scale" for the selected tile, "sel_scale" for the others).
void LoadDayTile(CAnimator& tile, const char* file, const char* scale) {
  tile.SetTexturePool(GetAssetManager()->GetGlobalPool());
  tile.Load(file, false);
  if (CVectorHandle* pos = AsVectorHandle(tile.GetHandle("pos.h"))) pos->SetValue(TVec2(400, 300));
  if (CFloatHandle* size = AsFloatHandle(tile.GetHandle("scale.h"))) size->SetValue(tile.GetHandleFloat(scale));
  tile.Update(0.0f);
}

// Fails the running test when `text` is laid out smaller than the model's own size: the
// font shrinks a text that does not fit its box, and a day's name written smaller than
// the others reads as a different kind of label.
void ExpectWrittenAtItsOwnSize(const std::string& site, const CText& model, const std::string& text) {
  const text_fit::TLaidOutText laid = text_fit::LayOut(model, text);
  ASSERT_NE(laid.size, nullptr) << site << ": \"" << text << "\" fits no size of the font";
  EXPECT_GE(laid.size->size, model.Style().size) << site << ": \"" << text << "\" is shrunk from " << model.Style().size
                                                 << " to " << laid.size->size << " to fit its box";
}

// Every day's name on its day tile's card, bold as the tile writes it, at the model's own
// size, with the card at both of its sizes (the chooser shrinks the cards it has not
// selected, not their names), on both tile pictures. The third day's card leans by a few
// hundredths of a radian, which moves its sides by under a pixel along the name's
// height: its upright face stands for it.
TEST_F(TextFitDialogs, EveryDaysNameStaysOnItsDayTilesCard) {
  for (const char* file : kDayTileFiles)
    for (const char* size : {"normal_scale", "sel_scale"}) {
      SCOPED_TRACE(std::string(file) + " " + size);
      CAnimator tile;
      LoadDayTile(tile, file, size);
      const auto* day = CastByTag<CText>(tile.GetModel("day"));
      ASSERT_NE(day, nullptr);
      const TBox card = FaceOf(tile.GetModel("back"));
      ASSERT_FALSE(card.Empty());
      for (const char* name : kDayNames) {
        ExpectTextFits("the day tile", *day, "<b>" + Localize(name) + "</b>", card);
        ExpectWrittenAtItsOwnSize("the day tile", *day, "<b>" + Localize(name) + "</b>");
      }
    }
}

// The cook panel writes the day's name under the orders at the one size of its caption,
// whatever the day.
TEST_F(TextFitDialogs, EveryDaysNameIsWrittenWholeOnTheCookPanel) {
  CAnimator panel;
  panel.SetTexturePool(GetAssetManager()->GetGlobalPool());
  panel.Load("game/cook_panel.xml", false);
  panel.Update(0.0f);
  const auto* caption = CastByTag<CText>(panel.GetModel("level"));
  ASSERT_NE(caption, nullptr);
  for (const char* name : kDayNames)
    ExpectWrittenAtItsOwnSize("the cook panel's day", *caption, "<b>" + Localize(name) + "</b>");
}

// Every day's money and goal on the pill at its card's foot and off the coin beside them,
// with the most money a day's best can show against every goal of both restaurants'
// days, on both tile pictures and with the card at both sizes.
TEST_F(TextFitDialogs, EveryDaysMoneyStaysOnItsPillAndOffItsCoin) {
  for (const char* file : kDayTileFiles)
    for (const char* size : {"normal_scale", "sel_scale"}) {
      SCOPED_TRACE(std::string(file) + " " + size);
      CAnimator tile;
      LoadDayTile(tile, file, size);
      const auto* money = CastByTag<CText>(tile.GetModel("money"));
      ASSERT_NE(money, nullptr);
      // The pill: the run of its colour through the money's place on the card's picture.
      const TBox pill = text_fit::FaceAt(tile.GetModel("back"), money->pos.GetValue());
      const TBox coin = DrawnBounds(tile.GetModel("coin"));
      ASSERT_FALSE(pill.Empty());
      ASSERT_FALSE(coin.Empty());
      for (int goal : {100, 180, 220})
        for (int best : {0, 1185, 9999})
          ExpectTextFits("the day tile's money", *money, std::to_string(best) + "/" + std::to_string(goal), pill, coin);
    }
}

// The room the build panel's money keeps from the task tray right of it: a number 4
// pixels from the tray's outline reads as run into it.
constexpr float kMoneyTrayGap = 8.0f;

// The build panel's money beside its coin, from the first sums to the biggest purse a
// player can hold, keeps off the coin and kMoneyTrayGap from the task tray. Both are
// found on the panel's picture along the number's row: the first pixels off the strip's
// cream ground left and right of the number.
TEST_F(TextFitDialogs, TheBuildPanelsMoneyKeepsOffItsCoinAndTheTaskTray) {
  CBuildPanel* panel = build_->BuildPanel();
  ASSERT_NE(panel, nullptr);
  auto* number = CastByTag<CText>(panel->GetMoneyAnimator().GetModel("money"));
  ASSERT_NE(number, nullptr);
  TImage strip;
  ASSERT_TRUE(DecodeImageFile((testing_support::SourceDir() / "assets/images/panel.png").string(), &strip));
  // The panel's picture is drawn from the panel's top-left corner: its pixels are the
  // counter's coordinates.
  const TVec2 at = number->pos.GetValue();
  const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y);
  const auto pixel = [&](int x) { return &strip.rgba[(static_cast<size_t>(cy) * strip.width + x) * 4]; };
  const uint8_t* ground = pixel(cx);
  const auto isGround = [&](int x) {
    const uint8_t* p = pixel(x);
    return std::abs(p[0] - ground[0]) + std::abs(p[1] - ground[1]) + std::abs(p[2] - ground[2]) < 24;
  };
  int coin = cx, tray = cx;
  while (coin > 0 && isGround(coin)) --coin;
  while (tray < strip.width - 1 && isGround(tray)) ++tray;
  ASSERT_GT(coin, 0) << "no coin left of the money";
  ASSERT_LT(tray, strip.width - 1) << "no task tray right of the money";
  const TBox room{coin + 1.0f, at.y - 20, tray - kMoneyTrayGap + text_fit::kTextMargin, at.y + 20};
  for (int64_t sum : {int64_t{0}, int64_t{1000}, int64_t{12345}, kBiggestMoney})
    ExpectTextFits("the build panel's money", *number, FormatString("<b>%lld</b>", static_cast<long long>(sum)), room);
}

// Every captioned button of the pause menus (the cooking day's, the quest's, the build
// room's and the map's), the options, the player list and the confirmation, information,
// name and restaurant's sale dialogs, the day's results card and an offer's purchase
// popup: its caption on its face. (The mode choice's cards
// and the main menu's buttons carry painted captions, checked on their own.)
TEST_F(TextFitDialogs, EveryMenuAndDialogButtonsCaptionStaysOnItsFace) {
  const std::vector<std::pair<const char*, std::function<CPopup*()>>> dialogs = {
      {"the cooking day's pause menu", [] { return OpenGameMenu(); }},
      {"the quest's pause menu", [] { return OpenQuestMenu(); }},
      {"the build room's pause menu", [] { return OpenBuildMenu(); }},
      {"the map's pause menu", [] { return OpenMapMenu(); }},
      {"the options", [] { return OpenOptions(); }},
      {"the player list", [] { return OpenChoosePlayer(); }},
      {"the confirmation", [] { return OpenConfirmation("quitconfirm", nullptr); }},
      {"the information", [] { return OpenInfo("nameinuse"); }},
      {"the name entry", [] { return OpenEnterName("", nullptr); }},
      {"the restaurant's sale",
       [] {
         GetGameProgress()->mMoney = 1400.0f;  // the price in the purse: the button stands active
         return static_cast<CPopup*>(OpenTheSaloonsSale());
       }},
      {"the day's results card",
       [] {
         auto* fader = new TWindowFader("effects/window.xml", "effects/fade.xml");
         return static_cast<CPopup*>(MakeDayResultsCard(fader, "joe", TDayResults{300, 100, true, false}));
       }},
  };
  for (const auto& [site, open] : dialogs) {
    SCOPED_TRACE(site);
    CPopup* dialog = open();
    ASSERT_NE(dialog, nullptr);
    int captions = 0;
    for (const auto& button : dialog->Buttons())
      if (auto* popupButton = dynamic_cast<TPopupButton*>(button.get());
          popupButton && !popupButton->GetCaption().empty()) {
        ExpectCaptionOnFace(std::string(site) + " button " + popupButton->GetName(), *popupButton);
        ++captions;
      }
    EXPECT_GT(captions, 0);
    CloseWindow(dialog->GetFader());
  }
  auto* sofa = dynamic_cast<CBuyEntity*>(build_->FindEntity("sofa"));
  ASSERT_NE(sofa, nullptr);
  sofa->OnClick(TPoint(0, 0));
  ASSERT_NE(sofa->GetConfirm(), nullptr);
  ExpectCaptionOnFace("the sofa's purchase popup", sofa->GetConfirm()->YesButton());
}

// The main menu's buttons carry their captions painted into their pictures: the letters,
// and the icon painted beside them in the same cream, stay on the button's face (the
// extent of the picture's most common colour) with a caption's margin.
TEST_F(TextFitDialogs, TheMainMenusPaintedCaptionsStayOnTheirButtonsFaces) {
  constexpr uint8_t kCream[3] = {0xFF, 0xF3, 0xD6};
  for (const char* name : {"mm_play", "mm_options", "mm_credits", "mm_quit", "mm_ch_player"}) {
    SCOPED_TRACE(name);
    TImage image;
    ASSERT_TRUE(DecodeImageFile(
        (testing_support::SourceDir() / "assets" / "buttons" / (std::string(name) + ".png")).string(), &image));
    auto at = [&image](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
    std::map<uint32_t, int> counts;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (const uint8_t* pixel = at(x, y); pixel[3] > 200) ++counts[pixel[0] << 16 | pixel[1] << 8 | pixel[2]];
    ASSERT_FALSE(counts.empty());
    const uint32_t face =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    auto near = [](const uint8_t* pixel, const uint8_t* colour) {
      for (int c = 0; c < 3; ++c)
        if (std::abs(pixel[c] - colour[c]) > 24) return false;
      return pixel[3] > 200;
    };
    const uint8_t faceColour[3] = {static_cast<uint8_t>(face >> 16), static_cast<uint8_t>(face >> 8),
                                   static_cast<uint8_t>(face)};
    TBox faceBox{1e9f, 1e9f, -1e9f, -1e9f}, ink = faceBox;
    auto grow = [](TBox& box, int x, int y) {
      box = {std::min(box.left, float(x)), std::min(box.top, float(y)), std::max(box.right, x + 1.0f),
             std::max(box.bottom, y + 1.0f)};
    };
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        if (near(at(x, y), faceColour)) grow(faceBox, x, y);
        if (near(at(x, y), kCream)) grow(ink, x, y);
      }
    ASSERT_FALSE(faceBox.Empty());
    ASSERT_FALSE(ink.Empty());
    const TBox room = faceBox.Inset(kCaptionMarginX + text_fit::kTextMargin, kCaptionMarginY + text_fit::kTextMargin);
    EXPECT_TRUE(room.Contains(ink)) << "the caption painted at " << ink.Describe() << " comes nearer the face "
                                    << faceBox.Describe() << " than the margin";
  }
}

}  // namespace
