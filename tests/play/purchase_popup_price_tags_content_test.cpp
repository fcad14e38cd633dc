// The purchase popup leaves the price tags readable: in both build rooms, with every
// object of the room on offer at once, the popup each offer opens (where a click on that
// object opens it, kept on the screen) lies clear of its own price tag and of every other
// offer's tag; and neither popup nor tag lies where the tools shop or the task strip
// stands open, as both are drawn over the room's panels.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/quest/build_tools.h"
#include "game/world/buy_entity.h"
#include "game/world/effects/confirm.h"
#include "game/world/effects/pricer.h"
#include "game/world/panel.h"
#include "game/world/view.h"
#include "tests/play/build_room_start.h"
#include "tests/play/text_fit.h"

namespace {

using text_fit::DrawnBounds;
using text_fit::TBox;

class PurchasePopupAndPriceTags : public BuildRoomStart, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { OpenBuildRoom(GetParam(), 1000.0f); }
};

TEST_P(PurchasePopupAndPriceTags, EveryOffersPopupLeavesEveryPriceTagClear) {
  std::map<CBuyEntity*, TBox> tags;
  for (CBaseEntity* entity : build_->GetCurrentView()->Entities())
    if (auto* buy = CastByTag<CBuyEntity>(entity); buy && buy->GetValue("placed") != "true") {
      if (buy->GetValue("glow_effect") != "true") buy->Glow("effects/buy_shine.xml");
      const CPricer label(buy);  // where the offer's own label stands
      tags[buy] = DrawnBounds(label.GetAnimator()->GetModel("price"));
      ASSERT_FALSE(tags[buy].Empty()) << buy->GetId() << " shows no price tag";
    }
  ASSERT_FALSE(tags.empty());

  for (const auto& entry : tags) {
    CBuyEntity* offer = entry.first;
    ASSERT_TRUE(offer->OnClick(offer->GetEntityPartPos()));
    TConfirm* popup = offer->GetConfirm();
    ASSERT_NE(popup, nullptr) << offer->GetId();
    const TRect rect = popup->GetAbsRect();
    const TBox drawn{static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
                     static_cast<float>(rect.bottom)};
    for (const auto& [owner, tag] : tags)
      EXPECT_FALSE(drawn.Overlaps(tag)) << GetParam() << ": the popup of " << offer->GetId() << " at "
                                        << drawn.Describe() << " covers the price tag of " << owner->GetId() << " at "
                                        << tag.Describe();
  }
}

// The offer's popup and its price tag are drawn over the room's panels, so neither may
// lie where a panel stands open: the tools shop slid in and the task strip.
TEST_P(PurchasePopupAndPriceTags, NoOffersPopupOrPriceTagLiesWhereAPanelStandsOpen) {
  build_->OnCommand("tools");
  for (int frame = 0; frame < 120 && GetSharedToolsPanel(); ++frame)
    GetSharedToolsPanel()->Update(1.0f / 60);  // slid in
  IPanel* shop = GetSharedToolsPanel();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->IsShown());
  auto boxOf = [](const TRect& rect) {
    return TBox{static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
                static_cast<float>(rect.bottom)};
  };
  const std::map<std::string, TBox> panels = {{"the tools shop", boxOf(shop->GetAbsRect())},
                                              {"the task strip", boxOf(build_->GetBuildPanel()->GetAbsRect())}};
  for (CBaseEntity* entity : build_->GetCurrentView()->Entities()) {
    auto* offer = CastByTag<CBuyEntity>(entity);
    if (!offer || offer->GetValue("placed") == "true") continue;
    if (offer->GetValue("glow_effect") != "true") offer->Glow("effects/buy_shine.xml");
    const CPricer label(offer);
    const TBox tag = DrawnBounds(label.GetAnimator()->GetModel("price"));
    ASSERT_TRUE(offer->OnClick(offer->GetEntityPartPos()));
    TConfirm* popup = offer->GetConfirm();
    ASSERT_NE(popup, nullptr) << offer->GetId();
    const TBox card = boxOf(popup->GetAbsRect());
    for (const auto& [panel, box] : panels) {
      EXPECT_FALSE(card.Overlaps(box)) << GetParam() << ": the popup of " << offer->GetId() << " at " << card.Describe()
                                       << " lies over " << panel << " at " << box.Describe();
      EXPECT_FALSE(tag.Overlaps(box)) << GetParam() << ": the price tag of " << offer->GetId() << " at "
                                      << tag.Describe() << " lies over " << panel << " at " << box.Describe();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Restaurants, PurchasePopupAndPriceTags, testing::Values("joe", "western"));

}  // namespace
