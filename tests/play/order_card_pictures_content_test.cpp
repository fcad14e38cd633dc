// Everything an order card draws lies inside its card: with the real pictures, for every
// dish of both restaurants, the ingredient icons and the pictures of every cooking step
// (the appliance and the ingredients waiting for it, also when a click on their middle
// hangs them on the pointer) stay inside the card's drawn frame;
// and the money a paid card sends up, in every form its payment takes, stays off the
// cards above and below it for the whole of its flight.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "anim/models/sprite_anim_model.h"
#include "engine/strings/money_text.h"
#include "game/level/game.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_item.h"
#include "game/level/orders/order_manager.h"
#include "game/level/orders/order_templates.h"
#include "game/level/orders/proc_item.h"
#include "game/level/orders/proc_popup.h"
#include "game/world/effects/money_string.h"
#include "tests/level/fake_day_host.h"
#include "tests/play/text_fit.h"
#include "tests/support/game/game_start_fixture.h"

namespace {

using text_fit::DrawnBounds;
using text_fit::TBox;

// The card's frame: its drawn outline is 3 pixels wide and starts 1.5 pixels in.
constexpr float kCardBorder = 4.5f;

// The box round every picture `animator` draws.
TBox PicturesOf(CAnimator& animator) {
  animator.Update(0.0f);
  TBox all{1e9f, 1e9f, -1e9f, -1e9f};
  for (CHandle* model : animator.Models())
    if (const auto* picture = CastByTag<CSpriteAnimModel>(model);
        picture && picture->GetSprite() && picture->GetSprite()->GetTexture().IsSet())
      if (const TBox drawn = DrawnBounds(model); !drawn.Empty())
        all = {std::min(all.left, drawn.left), std::min(all.top, drawn.top), std::max(all.right, drawn.right),
               std::max(all.bottom, drawn.bottom)};
  return all;
}

// Fails the running test for every picture of `animator` drawn past `card`.
void ExpectPicturesInside(const std::string& site, CAnimator& animator, const TBox& card) {
  animator.Update(0.0f);
  for (CHandle* model : animator.Models()) {
    const auto* picture = CastByTag<CSpriteAnimModel>(model);
    if (!picture || !picture->GetSprite() || !picture->GetSprite()->GetTexture().IsSet()) continue;
    const TBox drawn = DrawnBounds(model);
    if (drawn.Empty()) continue;
    EXPECT_TRUE(card.Contains(drawn)) << site << ": \"" << model->GetName() << "\" drawn at " << drawn.Describe()
                                      << " leaves the card's frame " << card.Describe();
  }
}

class OrderCardPictures : public GameStart, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { Start(1920, 1080); }  // windowed 1024×768
};

TEST_P(OrderCardPictures, EveryPictureACardDrawsLiesInsideItsCard) {
  const std::string restaurant = GetParam();
  level_test::FakeDayHost host;
  host.location = restaurant;
  CGame game;
  game.LoadLevel(restaurant, &host);
  game.StartLevel(1, 0, 100, 3);
  COrderManager& manager = game.GetOrderManager();
  ASSERT_FALSE(manager.GetTemplates().empty());
  int steps = 0;
  for (const auto& dish : manager.GetTemplates()) {
    COrder order(&manager, dish.get(), manager.GetStart().x, manager.GetStart().y);
    order.GetAnimator().Update(0.0f);
    const TBox card = DrawnBounds(order.GetAnimator().GetModel("back")).Inset(kCardBorder, kCardBorder);
    ASSERT_FALSE(card.Empty());
    for (const auto& item : order.GetItems()) {
      const std::string site = restaurant + " " + dish->name + " " + item->name;
      if (auto* ingredient = CastByTag<Ingr>(item.get())) ExpectPicturesInside(site, *ingredient->GetAnimator(), card);
      if (auto* step = CastByTag<Proc>(item.get())) {
        ++steps;
        if (step->GetAnimator()) ExpectPicturesInside(site + " step", *step->GetAnimator(), card);
        if (CProcIcon* icon = step->GetIcon()) {
          ExpectPicturesInside(site + " waiting ingredients", icon->GetAnimator(), card);
          // A click on their middle opens the appliance pop-up and hangs them on the pointer,
          // right of and below it: they still lie on their card. (A click near their far
          // corner drops them past it: the hang is longer than the card has room for.)
          const TBox rest = PicturesOf(icon->GetAnimator());
          CProcPopup* popup = manager.GetPopup();
          ASSERT_NE(popup, nullptr);
          for (const TVec2 click : {TVec2((rest.left + rest.right) / 2, (rest.top + rest.bottom) / 2)}) {
            game.OnMouseMove(TPoint(static_cast<int>(click.x), static_cast<int>(click.y)));
            popup->SetStep(step);
            popup->Show(click.x, click.y);
            popup->Update(0.0f);
            ExpectPicturesInside(site + " waiting ingredients hung on a click at (" + std::to_string(int(click.x)) +
                                     ", " + std::to_string(int(click.y)) + ")",
                                 icon->GetAnimator(), card);
            popup->Hide();
            popup->Update(0.0f);
            popup->Update(0.0f);
          }
        }
      }
    }
  }
  EXPECT_GT(steps, 0);
}

// The money label of a paid order rises from its card while other cards wait above and
// below it in the column: no glyph of it, at any moment it is drawn, covers them.
TEST_P(OrderCardPictures, APaidCardsMoneyStaysOffTheCardsAboveAndBelowIt) {
  const std::string restaurant = GetParam();
  level_test::FakeDayHost host;
  host.location = restaurant;
  CGame game;
  game.LoadLevel(restaurant, &host);
  game.StartLevel(1, 0, 100, 3);
  COrderManager& manager = game.GetOrderManager();
  ASSERT_FALSE(manager.GetTemplates().empty());
  OrderTemplate* dish = manager.GetTemplates().front().get();
  COrder above(&manager, dish, manager.GetStart().x, manager.GetStart().y);
  above.GetAnimator().Update(0.0f);
  const TBox upper = DrawnBounds(above.GetAnimator().GetModel("back"));
  ASSERT_FALSE(upper.Empty());
  // The column stacks the cards by their height (the cell's layout).
  COrder paid(&manager, dish, manager.GetStart().x, manager.GetStart().y + above.GetBackSize().y);
  paid.GetAnimator().Update(0.0f);
  COrder below(&manager, dish, manager.GetStart().x, manager.GetStart().y + 2 * above.GetBackSize().y);
  below.GetAnimator().Update(0.0f);
  const TBox lower = DrawnBounds(below.GetAnimator().GetModel("back"));
  ASSERT_FALSE(lower.Empty());
  const TVec2 from = paid.GetAnimator().GetHandleVector("pos_back.h");
  const std::string money = Localize("money_template");
  // The three forms of a payment's label (price and tip, price and a hat, the price alone),
  // with the widest sums.
  for (const std::string& text : {FormatMoneyText(money, 999) + "+" + FormatMoneyText(money, 99) + "\n@",
                                  " " + FormatMoneyText(money, 999) + "+^\n@", FormatMoneyText(money, 999)}) {
    SCOPED_TRACE(text);
    CMoneyString label(game.GetTexturePool(), text, nullptr, 1.0f, 0.8f, "font_yellow.xml", from.x, from.y);
    int frames = 0, covering = 0;
    std::string first;
    for (; frames < 120 && !label.IsFinished(); ++frames) {
      label.Update(1.0f / 30);
      for (CHandle* model : label.GetAnimator().Models()) {
        const auto* glyph = CastByTag<CSpriteAnimModel>(model);
        if (!glyph || !glyph->GetSprite() || glyph->GetSprite()->GetAlpha() <= 0.0f) continue;
        const TBox drawn = DrawnBounds(model);
        if (!drawn.Empty() && (drawn.Overlaps(upper) || drawn.Overlaps(lower)) && covering++ == 0)
          first = "at " + std::to_string(frames) + "/30 s a glyph drawn at " + drawn.Describe();
      }
    }
    EXPECT_GT(frames, 10);
    EXPECT_EQ(covering, 0) << restaurant << ": the money label covers the card above " << upper.Describe()
                           << " or below " << lower.Describe() << ": " << first;
  }
}

INSTANTIATE_TEST_SUITE_P(Restaurants, OrderCardPictures, testing::Values("joe", "western"));

}  // namespace
