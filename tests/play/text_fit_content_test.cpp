// Every word the demo shows in a box stays in it: the text models that show a localised
// string, a name or a price are laid out with the game's own fonts, with every string the
// content lets them show, and no line leaves the picture it sits on or covers the icon
// beside it. Both restaurants: the order cards with every ingredient of every dish, the
// tools shop with every tool's name and price, the price tags with every offer's price,
// the task strip's strike-through against the task's text.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "anim/core/animator.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/image_file.h"
#include "engine/strings/money_text.h"
#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_item.h"
#include "game/level/orders/order_manager.h"
#include "game/level/orders/order_templates.h"
#include "game/quest/build_tools.h"
#include "game/quest/tools/tool_item.h"
#include "game/quest/tools/tools_content.h"
#include "game/quest/tools/tools_panel.h"
#include "game/screens/map/level_panel.h"
#include "game/world/buy_entity.h"
#include "game/world/view.h"
#include "tests/level/fake_day_host.h"
#include "tests/play/build_room_start.h"
#include "tests/play/text_fit.h"
#include "tests/support/test_support.h"
#include "ui/buttons/button.h"

namespace {

using text_fit::DrawnBounds;
using text_fit::ExpectTextFits;
using text_fit::TBox;

// The order card's frame: its drawn outline is 3 pixels wide and starts 1.5 pixels in;
// the letters keep a pixel and a half off it.
constexpr float kCardBorder = 6.0f;
// A tag's outline and its shadow below, and the face's least margin inside them.
constexpr float kTagBorder = 5.0f;

// A caption's least room inside the button's face, across and down.
constexpr float kCaptionMarginX = 8.0f, kCaptionMarginY = 3.0f;

// The face of a button as drawn: the run of the face's colour (the colour at the
// picture's centre) through the centre, across and down, the light strip over the face
// counted as face. In screen pixels, where the picture is drawn.
TBox FaceOf(const CHandle* model) {
  const auto* picture = CastByTag<CSpriteAnimModel>(model);
  const TSprite* sprite = picture ? picture->GetSprite() : nullptr;
  if (!sprite || !sprite->GetTexture().IsSet()) {
    ADD_FAILURE() << "no sprite or texture";
    return {};
  }
  std::string file = sprite->GetTexture()->GetName();
  if (file.find('.') == std::string::npos) file += ".png";
  TImage image;
  if (!DecodeImageFile((testing_support::SourceDir() / file).string(), &image)) {
    ADD_FAILURE() << "no picture " << file;
    return {};
  }
  auto at = [&image](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
  const uint8_t* face = at(image.width / 2, image.height / 2);
  auto isFace = [face](const uint8_t* pixel) {
    for (float light : {0.0f, 0.35f}) {  // the face, and the face under the light strip
      bool near = pixel[3] > 200;
      for (int c = 0; c < 3; ++c) near = near && std::abs(pixel[c] - (face[c] + (255 - face[c]) * light)) <= 24;
      if (near) return true;
    }
    return false;
  };
  int left = image.width / 2, right = left, top = image.height / 2, bottom = top;
  while (left > 0 && isFace(at(left - 1, image.height / 2))) --left;
  while (right + 1 < image.width && isFace(at(right + 1, image.height / 2))) ++right;
  while (top > 0 && isFace(at(image.width / 2, top - 1))) --top;
  while (bottom + 1 < image.height && isFace(at(image.width / 2, bottom + 1))) ++bottom;
  const TBox drawn = DrawnBounds(model);
  const float sx = (drawn.right - drawn.left) / image.width, sy = (drawn.bottom - drawn.top) / image.height;
  return {drawn.left + left * sx, drawn.top + top * sy, drawn.left + (right + 1) * sx, drawn.top + (bottom + 1) * sy};
}

// The caption of a button on its face, with a margin all round.
template <class T>
void ExpectCaptionOnFace(const std::string& site, CButton<T>& button) {
  button.GetAnimator().Update(0.0f);
  const auto* caption = CastByTag<CText>(button.GetAnimator().GetModel("text"));
  ASSERT_NE(caption, nullptr) << site;
  const TBox face = FaceOf(button.GetAnimator().GetModel("button"));
  ASSERT_FALSE(face.Empty()) << site;
  ExpectTextFits(site, *caption, caption->GetText(), face.Inset(kCaptionMarginX, kCaptionMarginY));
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

TEST_P(TextFit, EveryIngredientNameStaysOnItsOrderCardAndOffItsIcon) {
  const std::string restaurant = GetParam();
  {
    level_test::FakeDayHost host;
    host.location = restaurant;
    CGame game;
    game.LoadLevel(restaurant, &host);
    game.StartLevel(1, 0, 100, 3);
    COrderManager& manager = game.GetOrderManager();
    ASSERT_FALSE(manager.GetTemplates().empty());
    for (const auto& dish : manager.GetTemplates()) {
      COrder order(&manager, dish.get(), manager.GetStart().x, manager.GetStart().y);
      order.GetAnimator().Update(0.0f);
      const TBox card = DrawnBounds(order.GetAnimator().GetModel("back")).Inset(kCardBorder, kCardBorder);
      ASSERT_FALSE(card.Empty());
      for (const auto& item : order.GetItems()) {
        auto* ingredient = CastByTag<Ingr>(item.get());
        if (!ingredient) continue;
        CAnimator& shown = *ingredient->GetAnimator();
        shown.Update(0.0f), shown.Update(0.0f);  // the shared label follows the item's handles
        const auto* label = CastByTag<CText>(shown.GetModel("itext"));
        ASSERT_NE(label, nullptr);
        ExpectTextFits(restaurant + " order card " + dish->name, *label, label->GetText(), card,
                       DrawnBounds(shown.GetModel("iicon")));
      }
    }
  }
}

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
      for (size_t i : {1u, 2u}) {
        const std::string place = (i == 1 ? "_" : "__") + layer;
        const TBatchImage* room = build_->GetLayer("tools." + place);
        const auto* text = CastByTag<CText>(tool->Pictures()[i]);
        ASSERT_NE(room, nullptr);
        ASSERT_NE(text, nullptr);
        const TBox box = text_fit::CentredBox(text->pos.GetValue(), static_cast<float>(room->width),
                                              static_cast<float>(room->height));
        ExpectTextFits(restaurant + " tools shop " + place, *text, text->GetText(), box, picture);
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

INSTANTIATE_TEST_SUITE_P(Restaurants, TextFit, testing::Values("joe", "western"));

}  // namespace
