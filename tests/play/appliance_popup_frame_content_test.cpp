// The appliance pop-up of every restaurant looks whole with the appliances its day has:
// opened as a waiting card opens it, the bubble it draws (its own plate and whatever
// plates its entries bring) sits round what it shows (the appliances and the step's
// name), with no empty half and no stretch of bubble as wide as an appliance left bare.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/level/ingredient.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_manager.h"
#include "game/level/orders/order_templates.h"
#include "game/level/orders/proc_item.h"
#include "game/level/orders/proc_popup.h"
#include "tests/play/first_day_of.h"
#include "tests/play/text_fit.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/test_support.h"

namespace {

using text_fit::DrawnBounds;
using text_fit::TBox;

// How far the middle of what the bubble shows may stand from the bubble's middle.
constexpr float kOffCentre = 6.0f;
// The room the bubble keeps from the cook panel's rim: a bubble against it reads as
// pushed into the panel.
constexpr float kPanelRoom = 6.0f;

TBox Union(const TBox& a, const TBox& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

std::vector<std::string> Restaurants() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(testing_support::SourceDir() / "assets/levels"))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class AppliancePopupFrame : public GameStart, public testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    Start(1920, 1080);  // windowed 1024×768
    day_ = std::make_unique<TFirstDayOf>(GetParam());
  }
  // The day goes before the engine stops: its pictures belong to the engine's pools.
  void TearDown() override {
    day_.reset();
    GameStart::TearDown();
  }
  std::unique_ptr<TFirstDayOf> day_;
};

TEST_P(AppliancePopupFrame, TheBubbleSitsRoundTheAppliancesAndTheNameWithNoEmptyPart) {
  COrderManager& manager = day_->game.GetOrderManager();
  CProcPopup* popup = manager.GetPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_FALSE(popup->GetEntries().empty());
  int steps = 0;
  for (const auto& dish : manager.GetTemplates()) {
    COrder order(&manager, dish.get(), manager.GetStart().x, manager.GetStart().y);
    order.GetAnimator().Update(0.0f);
    for (const auto& item : order.GetItems()) {
      auto* step = CastByTag<Proc>(item.get());
      if (!step || !step->GetAnimator()) continue;
      ++steps;
      const std::string site = GetParam() + " " + dish->name + " " + step->name + " with " +
                               std::to_string(popup->GetEntries().size()) + " appliances";
      // Where a click on the waiting card opens it.
      popup->SetStep(step);
      const TVec2 at = step->GetIconPos() + step->GetAnimator()->GetHandleVector("proc_icon_rel");
      popup->Show(at.x, at.y);
      popup->Update(0.0f);

      TBox frame = DrawnBounds(popup->GetAnimator().GetModel("back"));
      std::vector<TBox> shown;  // the icons and the name, each as drawn
      float icon = 0;           // the widest icon
      for (const auto& entry : popup->GetEntries()) {
        entry->animator.Update(0.0f);
        if (const CHandle* plate = entry->animator.GetModel("plate")) frame = Union(frame, DrawnBounds(plate));
        shown.push_back(DrawnBounds(entry->animator.GetModel("item")));
        icon = std::max(icon, shown.back().right - shown.back().left);
      }
      const auto* caption = CastByTag<CText>(popup->GetAnimator().GetModel("text"));
      ASSERT_NE(caption, nullptr);
      for (const TBox& line : text_fit::DrawnLines(*caption, Localize(step->name))) shown.push_back(line);
      TBox content;
      for (const TBox& box : shown) content = Union(content, box);
      ASSERT_FALSE(frame.Empty()) << site;
      ASSERT_FALSE(content.Empty()) << site;

      EXPECT_NEAR((content.left + content.right) / 2, (frame.left + frame.right) / 2, kOffCentre)
          << site << ": what the bubble shows, " << content.Describe() << ", stands off the middle of the bubble "
          << frame.Describe();
      // Walk the bubble across: no run of columns without an icon or the name as wide as an
      // icon.
      std::sort(shown.begin(), shown.end(), [](const TBox& a, const TBox& b) { return a.left < b.left; });
      float reached = frame.left, bare = 0;
      for (const TBox& box : shown) {
        bare = std::max(bare, box.left - reached);
        reached = std::max(reached, box.right);
      }
      bare = std::max(bare, frame.right - reached);
      EXPECT_LT(bare, icon) << site << ": the bubble " << frame.Describe() << " leaves " << bare
                            << " pixels bare across, as wide as an appliance";

      popup->Hide();
      popup->Update(0.0f);
      popup->Update(0.0f);
    }
  }
  EXPECT_GT(steps, 0) << GetParam() << " has no dish with a cooking step to open the pop-up for";
}

// The pop-up opens beside the card whose step waits, at whichever cell the card stands:
// it must leave every guest's portrait and patience bar on the cards and every thing on
// the table in sight, and keep its room from the cook panel's rim.
TEST_P(AppliancePopupFrame, OpenAtAnyCardItCoversNoGuestNoPatienceBarAndNothingOnTheTable) {
  COrderManager& manager = day_->game.GetOrderManager();
  CProcPopup* popup = manager.GetPopup();
  ASSERT_NE(popup, nullptr);
  manager.RefillOrders();
  for (int frame = 0; frame < 200; ++frame) day_->game.Update(0.02f);  // the first cards come in
  std::vector<TVec2> cells;                                            // each card's offset from where a card is made
  for (const auto& cell : manager.GetCells())
    if (cell->order) cells.push_back(cell->order->GetPos() - manager.GetStart());
  ASSERT_FALSE(cells.empty());
  std::vector<std::pair<std::string, TBox>> table;
  for (const auto& object : day_->game.GetTableObjects())
    if (const auto* thing = CastByTag<CIngridient>(object.get())) {
      const TRect& source = thing->GetSource();
      table.push_back(
          {thing->GetType(), TBox{float(thing->x), float(thing->y), float(thing->x + (source.right - source.left) / 2),
                                  float(thing->y + source.bottom - source.top)}});
    }
  auto moved = [](TBox box, TVec2 by) {
    return TBox{box.left + by.x, box.top + by.y, box.right + by.x, box.bottom + by.y};
  };
  int steps = 0;
  for (const auto& dish : manager.GetTemplates()) {
    COrder order(&manager, dish.get(), manager.GetStart().x, manager.GetStart().y);
    order.GetAnimator().Update(0.0f);
    // What a card at the start shows of its guest and the guest's patience.
    std::vector<std::pair<std::string, TBox>> card;
    for (const char* model : {"foto", "patience_back", "progress"})
      if (TBox box = DrawnBounds(order.GetAnimator().GetModel(model)); !box.Empty()) card.push_back({model, box});
    ASSERT_FALSE(card.empty());
    for (const auto& item : order.GetItems()) {
      auto* step = CastByTag<Proc>(item.get());
      if (!step || !step->GetAnimator()) continue;
      ++steps;
      popup->SetStep(step);
      const TVec2 at = step->GetIconPos() + step->GetAnimator()->GetHandleVector("proc_icon_rel");
      popup->Show(at.x, at.y);
      popup->Update(0.0f);
      TBox bubble = DrawnBounds(popup->GetAnimator().GetModel("back"));
      for (const auto& entry : popup->GetEntries()) {
        entry->animator.Update(0.0f);
        for (const char* model : {"plate", "item"})
          if (const CHandle* picture = entry->animator.GetModel(model)) bubble = Union(bubble, DrawnBounds(picture));
      }
      for (size_t opened = 0; opened < cells.size(); ++opened) {
        const TBox drawn = moved(bubble, cells[opened]);
        const std::string site = GetParam() + " " + dish->name + " " + step->name + " opened at card " +
                                 std::to_string(opened + 1) + ", drawn " + drawn.Describe();
        for (size_t other = 0; other < cells.size(); ++other)
          for (const auto& [model, box] : card)
            EXPECT_FALSE(drawn.Overlaps(moved(box, cells[other])))
                << site << " covers the " << model << " of card " << other + 1 << " at "
                << moved(box, cells[other]).Describe();
        for (const auto& [type, box] : table)
          EXPECT_FALSE(drawn.Overlaps(box)) << site << " covers the table's " << type << " at " << box.Describe();
        EXPECT_LE(drawn.right, day_->game.GetPanel().GetStrip().left - kPanelRoom)
            << site << " comes within " << kPanelRoom << " pixels of the cook panel's rim at x "
            << day_->game.GetPanel().GetStrip().left;
      }
      popup->Hide();
      popup->Update(0.0f);
      popup->Update(0.0f);
    }
  }
  EXPECT_GT(steps, 0);
}

INSTANTIATE_TEST_SUITE_P(Restaurants, AppliancePopupFrame, testing::ValuesIn(Restaurants()));

}  // namespace
