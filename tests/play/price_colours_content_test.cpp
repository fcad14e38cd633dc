// Red on a price tells the player it cannot be paid. Every price the game shows is read
// with the purse just below, at and just above it: the saloon's sale dialog draws its
// price red exactly when the purse is short; the build rooms' price tags, the purchase
// popup each offer opens and the tools shop's prices are never red while the purse pays.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/strings/money_text.h"
#include "game/quest/build_tools.h"
#include "game/quest/tools/tool_item.h"
#include "game/quest/tools/tools_content.h"
#include "game/quest/tools/tools_panel.h"
#include "game/screens/map/buy_rest.h"
#include "game/world/buy_entity.h"
#include "game/world/effects/confirm.h"
#include "game/world/effects/pricer.h"
#include "game/world/panel.h"
#include "game/world/view.h"
#include "tests/play/build_room_start.h"
#include "tests/play/saloon_sale.h"
#include "ui/window_manager.h"

namespace {

// A colour a player reads as red: a strong red channel well above the other two (the
// sale dialog's pure red and the game's tomato both are; its chocolate and green are not).
bool LooksRed(uint32_t argb) {
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r > 160 && r > 2 * g && r > 2 * b;
}

const CText* TextModel(CAnimator& animator, const std::string& model) {
  return CastByTag<CText>(animator.GetModel(model));
}

// The purse a step below the price, at it and a step above it.
std::vector<float> PursesAround(int32_t price) {
  return {static_cast<float>(price) - 0.5f, static_cast<float>(price), static_cast<float>(price) + 1.0f};
}

class PriceColours : public BuildRoomStart, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { OpenBuildRoom(GetParam(), 1000.0f); }
  static TGameProgress& Progress() { return *GetGameProgress(); }
};

TEST_P(PriceColours, NoPriceInTheBuildRoomIsRedWhileThePursePaysIt) {
  GetSettingsStore()->SetUserString(std::string(GetParam()) + "_visted", "1");  // no welcome over the room
  build_->UnlockTools();
  build_->EnterLocation();  // the shop joins the room
  int offers = 0;
  for (CBaseEntity* entity : build_->GetCurrentView()->Entities()) {
    auto* offer = CastByTag<CBuyEntity>(entity);
    if (!offer || offer->GetValue("placed") == "true") continue;
    if (offer->GetValue("glow_effect") != "true") offer->Glow("effects/buy_shine.xml");
    ++offers;
    for (const float purse : PursesAround(offer->GetPrice())) {
      if (purse < static_cast<float>(offer->GetPrice())) continue;  // short: no colour is asked of these
      Progress().mMoney = purse;
      const CPricer tag(offer);
      const CText* tagText = TextModel(*tag.GetAnimator(), "text");
      ASSERT_NE(tagText, nullptr);
      EXPECT_FALSE(LooksRed(tagText->Style().colour))
          << GetParam() << ": " << offer->GetId() << "'s price tag is red with " << purse << " in the purse";
      ASSERT_TRUE(offer->OnClick(offer->GetEntityPartPos()));
      TConfirm* popup = offer->GetConfirm();
      ASSERT_NE(popup, nullptr) << offer->GetId();
      const CText* popupPrice = TextModel(popup->Animator(), "price");
      ASSERT_NE(popupPrice, nullptr);
      EXPECT_FALSE(LooksRed(popupPrice->Style().colour))
          << GetParam() << ": the purchase popup of " << offer->GetId() << " draws its price " << popupPrice->GetText()
          << " red with " << purse << " in the purse";
    }
  }
  EXPECT_GT(offers, 0);

  auto* tools = CastByTag<CToolsPanel>(GetSharedToolsPanel());
  ASSERT_NE(tools, nullptr);
  ASSERT_FALSE(tools->GetTools().Items().empty());
  for (const auto& item : tools->GetTools().Items()) {
    Progress().mMoney = static_cast<float>(item->GetPrice());
    const std::string shown = FormatMoneyText(Localize("money_template"), item->GetPrice());
    int prices = 0;
    for (CHandle* model : item->GetAnimator().Models())
      if (auto* text = CastByTag<CText>(model); text && text->GetText().find(shown) != std::string::npos) {
        ++prices;
        EXPECT_FALSE(LooksRed(text->Style().colour)) << item->GetName() << "'s price " << shown << " is red";
      }
    EXPECT_EQ(prices, 1) << item->GetName() << " shows its price " << shown << " " << prices << " times";
  }
}

INSTANTIATE_TEST_SUITE_P(Restaurants, PriceColours, testing::Values("joe", "western"));

class SalePriceColour : public BuildRoomStart {
 protected:
  void SetUp() override { OpenBuildRoom("joe"); }
};

TEST_F(SalePriceColour, TheSalesPriceIsRedExactlyWhenThePurseIsShort) {
  constexpr int32_t kPrice = 1400;  // the price the sale dialog is opened with
  for (const float purse : PursesAround(kPrice)) {
    GetGameProgress()->mMoney = purse;
    CBuyRest* sale = OpenTheSaloonsSale();
    const CText* price = TextModel(sale->GetAnimator(), "price");
    ASSERT_NE(price, nullptr);
    const bool short_ = purse < static_cast<float>(kPrice);
    EXPECT_EQ(LooksRed(price->Style().colour), short_)
        << "the price " << price->GetText() << " with " << purse << " in the purse";
    EXPECT_EQ(sale->GetBuyButton()->IsDisabled(), short_) << purse << " in the purse";
    CloseWindow(sale->GetFader());
  }
}

}  // namespace
