// The cooking day's pause menu in the started engine: the cook panel's menu button opens
// it; "options" opens the options over it and they return to it; "resume" closes it;
// "map" is ignored once the day is over; "restart" plays the selected day again without
// passing the map. Every press goes through the program's input hook, one engine frame
// each.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "anim/models/text_model.h"
#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/quest/quest_closers.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/game_map.h"
#include "tests/level/fake_day_host.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/ui/screen_snapshot.h"

namespace {

using live_dialogs::ClickButton;

// The captions' white; the menu's cream and its highlight stay further from it.
bool IsCaptionWhite(uint32_t argb) {
  for (int shift : {0, 8, 16})
    if (((argb >> shift) & 0xFF) < 0xF8) return false;
  return true;
}
using live_dialogs::LiveDialog;

class DayMenuInTheEngine : public GameStart {
 protected:
  void SetUp() override {
    Start(1920, 1080);  // windowed 1024×768: screen pixels are logical pixels
    for (TWindow* window : TopLevelWindows()) CloseWindow(window);
    host_.tile.id = "joe_1";
    host_.tile.caption = "Day 1";
    game_ = new CGame;
    game_->LoadLevel("joe", &host_);
    game_->StartLevel(0, 0, 150, 1);
    game_->GetOrderManager().RefillOrders();  // as the switch to the day does
    OpenWindow(game_);
    map_ = new CGameMap;
    TPauseMenuLinks links;
    links.mapOpen = [] { return true; };
    links.dayToMap = [this](CGame* game) { new CGameCloser<CGameMap>(game, map_); };
    links.selectedDay = [](CGame*, TRestartDay* day) {
      *day = TRestartDay{2, 0, 300, 7};
      return true;
    };
    SetPauseMenuLinks(links);
  }
  void TearDown() override {
    SetPauseMenuLinks(TPauseMenuLinks());
    delete map_;
    GameStart::TearDown();
  }
  void ClickMenuButton() {
    const TPoint at = live_dialogs::ButtonCentre(game_->GetPanel().GetMenuButton(), TRect(0, 0, 1024, 768));
    screen_input::Click(at.x, at.y);
  }

  level_test::FakeDayHost host_;
  CGame* game_ = nullptr;
  CGameMap* map_ = nullptr;
};

TEST_F(DayMenuInTheEngine, TheMenuButtonOpensThePauseMenuAndItsButtonsAct) {
  RunFramesUntil([this] { return game_->GetOrderManager().CountBusyCells() > 0; });
  ASSERT_GT(game_->GetOrderManager().CountBusyCells(), 0);  // the day cannot end unseen

  ClickMenuButton();
  RunFramesUntil([] { return LiveDialog<CGameMenu>() != nullptr; });
  CGameMenu* menu = LiveDialog<CGameMenu>();
  ASSERT_NE(menu, nullptr);

  // "options" over the menu; Escape closes them and the menu is there again.
  live_dialogs::ExpectOptionsReturnTo(menu);
  if (HasFatalFailure()) return;

  // "resume" closes it; the day runs on.
  ClickButton(menu, "resume");
  RunFramesUntil([] { return GetTopFader() == nullptr; });
  EXPECT_EQ(GetTopFader(), nullptr);
  EXPECT_EQ(GetTopWindow(), game_);

  // Once the day is over "map" does nothing.
  ClickMenuButton();
  RunFramesUntil([] { return LiveDialog<CGameMenu>() != nullptr; });
  menu = LiveDialog<CGameMenu>();
  ASSERT_NE(menu, nullptr);
  game_->CountCustomer();
  ASSERT_TRUE(game_->IsDayOver());
  ClickButton(menu, "map");
  EXPECT_EQ(LiveDialog<CGameMenu>(), menu);
  EXPECT_FALSE(GetSwitchingFlag());

  // "restart": the selected day from the start, switched from the day to itself.
  ClickButton(menu, "restart");
  EXPECT_TRUE(GetSwitchingFlag());
  RunFramesWhileSwitching();
  EXPECT_EQ(GetTopWindow(), game_);
  EXPECT_FALSE(map_->IsActive());
  EXPECT_EQ(GetTopFader(), nullptr);
  EXPECT_FALSE(game_->IsDayOver());
  EXPECT_EQ(game_->GetFilterIndex(), 2);
  EXPECT_EQ(game_->GetMoneyGoal(), 300);
  EXPECT_EQ(game_->GetCustomersOfDay(), 7);
}

// The menu read back: no caption pixel (white) outside the buttons: a long caption
// shrinks or wraps inside its button.
TEST_F(DayMenuInTheEngine, PauseMenuCaptionsStayInsideTheirButtons) {
  ClickMenuButton();
  RunFramesUntil([] { return LiveDialog<CGameMenu>() != nullptr; });
  CGameMenu* menu = LiveDialog<CGameMenu>();
  ASSERT_NE(menu, nullptr);
  RunGameTime(800);
  const std::vector<uint32_t> screen = ui_test::ReadBackScreen("day_pause_menu");

  const TRect area = menu->GetAbsRect();
  std::vector<TRect> buttons;
  for (const auto& button : menu->Buttons()) {
    auto* placed = CastByTag<TPopupButton>(button.get());
    ASSERT_NE(placed, nullptr);
    const int left = area.left + static_cast<int>(placed->GetPos().x);
    const int top = area.top + static_cast<int>(placed->GetPos().y);
    buttons.emplace_back(left, top, left + placed->GetWidth(), top + placed->GetHeight());
    auto* caption = CastByTag<CText>(placed->GetAnimator().GetModel("text"));
    ASSERT_NE(caption, nullptr) << button->GetName();
    EXPECT_GT(caption->Style().renderedSize, 0) << button->GetName() << " shows no caption";
  }

  int outside = 0;
  TPoint first;
  for (int y = std::max(0, area.top); y < std::min(768, area.bottom); ++y)
    for (int x = std::max(0, area.left); x < std::min(1024, area.right); ++x) {
      if (!IsCaptionWhite(ui_test::ScreenPixel(screen, x, y))) continue;
      bool inButton = false;
      for (const TRect& r : buttons) inButton = inButton || r.Contains(TPoint(x, y));
      if (!inButton && outside++ == 0) first = TPoint(x, y);
    }
  EXPECT_EQ(outside, 0) << "caption pixels outside the buttons, the first at " << first.x << "," << first.y;
}

}  // namespace
