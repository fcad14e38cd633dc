// The purchase popup leaves the price tags readable: in both build rooms, with every
// object of the room on offer at once, the popup each offer opens (where a click on that
// object opens it, kept on the screen) lies clear of its own price tag and of every other
// offer's tag.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/world/buy_entity.h"
#include "game/world/effects/confirm.h"
#include "game/world/effects/pricer.h"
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

INSTANTIATE_TEST_SUITE_P(Restaurants, PurchasePopupAndPriceTags, testing::Values("joe", "western"));

}  // namespace
