// The saloon "western" on the demo map, played in the started engine through the
// program's input hook: for sale from the first visit, bought through its dialog with
// what Joe's three days earn (or refused with less), its build and its two days; then
// the location chooser and the financial report with a button and a row for each
// restaurant; the map's name plates and the day chooser's padlocks on the screen.

#include <gtest/gtest.h>

#include <string>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/engine_frame.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/strings/money_text.h"
#include "engine/util/string_util.h"
#include "game/quest/build.h"
#include "game/quest/panel/build_panel.h"
#include "game/screens/map/buy_rest.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/level_chooser.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/level_tile.h"
#include "game/screens/map/loc_switcher.h"
#include "game/screens/map/location_panel.h"
#include "game/screens/map/map_location.h"
#include "game/screens/results/mini_stats.h"
#include "game/screens/results/report_cell.h"
#include "game/screens/results/report_window.h"
#include "tests/play/joe_build_entry.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/game/screen_input.h"
#include "tests/support/test_support.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

using live_dialogs::LiveDialog;
using screen_input::Near;
using screen_input::PixelAt;

constexpr uint32_t kChocolate = 0xFF5B3A29;
constexpr uint32_t kMustard = 0xFFF3A712;
constexpr uint32_t kLockGray = 0xFF9B8F88;
// A new player's purse, and what Joe's three days bring when each reaches its goal.
constexpr float kNewPurse = 1000.0f;
constexpr float kJoesThreeGoals = 100 + 150 + 220;
constexpr float kSaloonPrice = 1400.0f;

// A text model's words without its markup ("<b>$0</b>" reads "$0").
std::string WithoutMarkup(const std::string& text) {
  std::string words;
  bool inTag = false;
  for (const char c : text) {
    if (c == '<' || c == '>')
      inTag = c == '<';
    else if (!inTag)
      words += c;
  }
  return words;
}

class SaloonPlay : public JoeBuildEntry {
 protected:
  static TGameProgress& Progress() { return *GetGameProgress(); }
  // The welcome clicked away and the tutorial question answered "no": the map on top.
  static void AnswerFirstVisit() {
    Dismiss(0, "the map's welcome");
    Dismiss(kEscape, "the tutorial question");
    RunFramesUntil([] { return !TopFader(); });
  }
  // A click on the saloon's front; its purchase dialog once it has settled (null when
  // none came).
  static CBuyRest* OpenPurchase() {
    screen_input::Click(155, 480);
    RunFramesUntil([] { return LiveDialog<CBuyRest>() != nullptr; });
    RunGameTime(600);
    return LiveDialog<CBuyRest>();
  }
  // Dark pixels inside a name plate, off its outline: the letters of the name.
  static int LetterPixels(int centreX, int centreY) {
    int dark = 0;
    for (int y = centreY - 8; y <= centreY + 8; y += 2)
      for (int x = centreX - 70; x <= centreX + 70; ++x) dark += Near(PixelAt(x, y), kChocolate) ? 1 : 0;
    return dark;
  }
};

TEST_F(SaloonPlay, JoesThreeDaysBuyTheSaloonWhoseBuildThenPlaysItsTwoDays) {
  ASSERT_NE(CurrentGameMap, nullptr);
  AnswerFirstVisit();
  EXPECT_EQ(Progress().GetRestaurantState("joe"), 1);
  EXPECT_EQ(Progress().GetRestaurantState("western"), 2);

  Progress().mMoney = kNewPurse + kJoesThreeGoals;
  CBuyRest* dialog = OpenPurchase();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetPopupId(), "western_buy");
  EXPECT_FALSE(dialog->GetBuyButton()->IsDisabled());
  live_dialogs::ClickButton(dialog, "buy");
  EXPECT_TRUE(dialog->IsBought());
  EXPECT_EQ(GetSettingsStore()->GetUserString("western_price", ""), "1400");
  EXPECT_FLOAT_EQ(Progress().mMoney, kNewPurse + kJoesThreeGoals - kSaloonPrice);

  // The saloon's room as the zoom into it shows it, before it opens: the purse after paying.
  // Mends: the room's picture showed the purse from before the purchase for the length of
  // the zoom, its panel left out of the update by the change flag its construction set.
  auto* saloon = CastByTag<CBuild>(CurrentGameMap->FindElement("western")->GetTarget());
  ASSERT_NE(saloon, nullptr);
  RunFramesUntil([] {
    auto* zoom = dynamic_cast<CBuyLocSwitcher*>(GetTopWindow());
    return zoom && zoom->GetAnimator().GetCurrentAnimationName() == "end";
  });
  auto* purse = CastByTag<CText>(saloon->BuildPanel()->GetMoneyAnimator().GetModel("money"));
  ASSERT_NE(purse, nullptr);
  EXPECT_EQ(purse->GetText(), FormatString("<b>%d</b>", static_cast<int>(kNewPurse + kJoesThreeGoals - kSaloonPrice)));

  RunFramesUntil([] { return TopBuild() && !GetSwitchingFlag(); });
  CBuild* build = TopBuild();
  ASSERT_NE(build, nullptr);
  EXPECT_EQ(build->GetName(), "western");
  EXPECT_EQ(Progress().GetRestaurantState("western"), 1);
  Dismiss(0, "the saloon's welcome");
  RunFramesUntil([] { return !TopFader(); });

  build->OnCommand("switch");
  CLevelPanel* chooser = LevelPanelOf(build);
  ASSERT_NE(chooser, nullptr);
  RunFramesUntil([chooser] { return !chooser->IsMoving(); });
  const std::vector<CLevel*> days = chooser->Tiles();
  ASSERT_EQ(days.size(), 2u);
  // The locked second day shows its padlock where the open first day shows its coin,
  // 40 px left of the tile's middle.
  EXPECT_TRUE(Near(PixelAt(245 + 22 - 7, 646 + 62 + 24), kMustard));
  EXPECT_TRUE(Near(PixelAt(245 + 129 + 22 - 7, 646 + 62 + 24), kLockGray));

  const int customers[] = {3, 5};
  for (size_t day = 0; day < days.size(); ++day) {
    SCOPED_TRACE(days[day]->GetId());
    ASSERT_EQ(chooser->GetSelected(), days[day]);
    ASSERT_EQ(days[day]->GetState(), 1);
    EXPECT_EQ(PlaySelectedDay(build, chooser), customers[day]);
    ASSERT_EQ(GetTopWindow(), build);
    EXPECT_GE(days[day]->GetState(), 2);
  }
  EXPECT_TRUE(chooser->AllLevelsPassed());
}

// A new player's purse does not buy the saloon, whatever it held at the first offer.
TEST_F(SaloonPlay, ANewPlayersPurseLeavesTheSaloonForSale) {
  ASSERT_NE(CurrentGameMap, nullptr);
  AnswerFirstVisit();
  Progress().mMoney = kNewPurse;
  CBuyRest* dialog = OpenPurchase();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->GetBuyButton()->IsDisabled());
  live_dialogs::ClickButton(dialog, "buy");
  EXPECT_FALSE(dialog->IsBought());
  TSafePointer<TWindow*> gone(dialog);
  screen_input::Click(100, 700);  // beside the button: the dialog closes
  RunFramesUntil([&gone] { return gone.IsNull() && !TopFader(); });
  ASSERT_TRUE(gone.IsNull());
  EXPECT_EQ(GetTopWindow(), CurrentGameMap);
  EXPECT_FLOAT_EQ(Progress().mMoney, kNewPurse);
  EXPECT_EQ(Progress().GetRestaurantState("western"), 2);
}

// A price below nothing (the price rule gives them with little money and a high rating)
// once paid the player for buying.
TEST_F(SaloonPlay, APriceBelowNothingCostsNothing) {
  ASSERT_NE(CurrentGameMap, nullptr);
  AnswerFirstVisit();
  CurrentGameMap->FindElement("western")->SetValue("price", "-500");
  Progress().mMoney = kNewPurse;
  CBuyRest* dialog = OpenPurchase();
  ASSERT_NE(dialog, nullptr);
  live_dialogs::ClickButton(dialog, "buy");
  EXPECT_TRUE(dialog->IsBought());
  EXPECT_FLOAT_EQ(Progress().mMoney, kNewPurse);
  RunFramesUntil([] { return TopBuild() && !GetSwitchingFlag(); });
}

// "Buy" clicked, then clicked again while the gray washes away, as an impatient player
// does: the button greys at the first click, the later ones pay nothing more, and the
// zoom into the saloon still comes.
TEST_F(SaloonPlay, ASecondBuyClickAfterThePurchasePaysNothingAndTheButtonIsGray) {
  ASSERT_NE(CurrentGameMap, nullptr);
  AnswerFirstVisit();
  Progress().mMoney = kNewPurse + kJoesThreeGoals;
  CBuyRest* dialog = OpenPurchase();
  ASSERT_NE(dialog, nullptr);
  ASSERT_FALSE(dialog->GetBuyButton()->IsDisabled());
  live_dialogs::ClickButton(dialog, "buy");
  ASSERT_TRUE(dialog->IsBought());
  EXPECT_TRUE(dialog->GetBuyButton()->IsDisabled()) << "the bought dialog still offers an active \"buy\"";
  const auto* money = CastByTag<CText>(dialog->GetAnimator().GetModel("money"));
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->GetText(),
            FormatMoneyText(Localize("money_template"), static_cast<int>(kNewPurse + kJoesThreeGoals - kSaloonPrice)))
      << "the bought dialog shows the purse from before the payment";
  for (int click = 0; click < 3; ++click) {
    RunGameTime(150);
    live_dialogs::ClickButton(dialog, "buy");
  }
  EXPECT_FLOAT_EQ(Progress().mMoney, kNewPurse + kJoesThreeGoals - kSaloonPrice);
  RunFramesUntil([] { return TopBuild() && !GetSwitchingFlag(); });
  EXPECT_NE(TopBuild(), nullptr) << "no zoom into the saloon after the purchase";
  EXPECT_FLOAT_EQ(Progress().mMoney, kNewPurse + kJoesThreeGoals - kSaloonPrice);
}

TEST_F(SaloonPlay, TheMapNamesItsPlacesAndOnceBoughtTheChooserAndTheReportShowBothRestaurants) {
  ASSERT_NE(CurrentGameMap, nullptr);
  AnswerFirstVisit();
  const struct {
    const char* place;
    int x, y;
  } plates[] = {{"joe", 390, 513}, {"western", 155, 591}, {"uncle", 715, 461}};
  for (const auto& plate : plates) {
    SCOPED_TRACE(plate.place);
    EXPECT_GT(LetterPixels(plate.x, plate.y), 20);
  }

  auto* chooser = new CLocationPanel;
  CurrentGameMap->AddChild(chooser);
  chooser->UpdateRect();
  chooser->MoveIn();
  RunFramesUntil([chooser] { return !chooser->IsMoving(); });
  ASSERT_EQ(chooser->GetAbsRect().top, 646);
  const TLocationButton* saloon = nullptr;
  for (const auto& button : chooser->LocationButtons())
    if (button->GetName() == "western") saloon = button.get();
  ASSERT_NE(saloon, nullptr);
  const int wallX = saloon->x + 41, wallY = 646 + saloon->y + 34;  // the saloon's plank front
  constexpr uint32_t kWall = 0xFFC98B55;
  RunEngineFrame();
  EXPECT_FALSE(Near(PixelAt(wallX, wallY), kWall));  // for sale: no button yet

  RunMapScript(CurrentGameMap, "SetValue('western', 'sale', 'false')");  // what buying runs
  RunEngineFrame();
  EXPECT_TRUE(saloon->IsOwned());
  EXPECT_TRUE(Near(PixelAt(wallX, wallY), kWall));

  Progress().mBuildInfo["joe"].deposit = 300;
  Progress().mBuildInfo["western"].deposit = 150;
  const float money = Progress().mMoney;
  RunMapScript(CurrentGameMap, "ShowResult('western')");
  RunFramesUntil([] { return LiveDialog<CReportWindow>() != nullptr; });
  CReportWindow* report = LiveDialog<CReportWindow>();
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->Cells().size(), 2u);
  const char* restaurants[] = {"joe", "western"};
  for (size_t row = 0; row < 2; ++row) {
    CReportCell& cell = *report->Cells()[row];
    SCOPED_TRACE(restaurants[row]);
    EXPECT_EQ(cell.GetRestaurant(), restaurants[row]);
    auto* picture = CastByTag<CSpriteAnimModel>(cell.GetAnimator().GetModel("rest_picture"));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->GetSprite()->GetTexture().IsSet());
    EXPECT_EQ(picture->GetSprite()->GetTexture()->GetWidth(), 80);
  }
  EXPECT_EQ(report->Cells()[0]->GetProfit(), 300);
  EXPECT_EQ(report->Cells()[1]->GetProfit(), 150);
  RunFramesUntil([report] { return report->IsCountDone(); });
  TSafePointer<TWindow*> gone(report);
  screen_input::Click(500, 400);
  RunFramesUntil([&gone] { return gone.IsNull() && !TopFader(); });
  EXPECT_FLOAT_EQ(Progress().mMoney, money + 450);
}

// Every restaurant's statistics panel, as a new player's map builds it and after one of
// Joe's days: every labelled row ("X_t" with its caption) shows a value beside it ("2X_t").
TEST_F(SaloonPlay, EveryRestaurantsStatisticsShowAValueOnEveryLabelledRow) {
  ASSERT_NE(CurrentGameMap, nullptr);
  const auto expectEveryRowFilled = [](const char* when) {
    int panels = 0;
    for (CBaseLocation* location : CurrentGameMap->Locations()) {
      auto* build = CastByTag<CBuild>(location->GetTarget());
      auto* stats = build ? CastByTag<CMiniStats>(build->FindChild("stats")) : nullptr;
      if (!stats) continue;
      ++panels;
      for (CHandle* model : stats->GetAnimator().Models()) {
        auto* label = CastByTag<CText>(model);
        if (!label || label->GetText().empty()) continue;
        auto* value = CastByTag<CText>(stats->GetAnimator().GetModel("2" + label->GetName()));
        if (!value) continue;
        EXPECT_NE(WithoutMarkup(value->GetText()), "")
            << when << ": " << build->GetName() << "'s \"" << label->GetText() << "\" has no value";
      }
    }
    EXPECT_EQ(panels, 2) << when;
  };
  expectEveryRowFilled("a new player");
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  build->OnCommand("switch");
  CLevelPanel* chooser = LevelPanelOf(build);
  ASSERT_NE(chooser, nullptr);
  RunFramesUntil([chooser] { return !chooser->IsMoving(); });
  ASSERT_GT(PlaySelectedDay(build, chooser), 0);
  expectEveryRowFilled("after Joe's first day");
}

}  // namespace
