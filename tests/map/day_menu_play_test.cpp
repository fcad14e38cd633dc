// The cooking day's pause menu in the started engine: the cook panel's menu button opens
// it; "options" opens the options over it and they return to it; "resume" closes it;
// "map" is ignored once the day is over; "restart" plays the selected day again without
// passing the map. Every press goes through the program's input hook, one engine frame
// each.

#include <gtest/gtest.h>

#include "engine/app/engine_frame.h"
#include "engine/app/input_event.h"
#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/map/game_map.h"
#include "game/map/options.h"
#include "game/map/pause_menus.h"
#include "tests/level/fake_day_host.h"
#include "tests/map/game_start_fixture.h"
#include "ui/window_fader.h"

namespace {

// The live dialog on top, when it is of that kind.
template <class T>
T* LiveDialog() {
  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  if (!fader || fader->Children().empty()) return nullptr;
  return CastByTag<T>(fader->Children().front());
}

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
    links.currentMap = [this] { return map_; };
    links.selectedDay = [](TRestartDay* day) {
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

  static void Send(int32_t type, int32_t x = 0, int32_t y = 0, int32_t code = 0) {
    TInputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.code = code;
    HandleInputEvent(&event);
    RunEngineFrame();
  }
  static void Click(const TPoint& at) {
    Send(TInputEvent::MouseMove, at.x, at.y);
    Send(TInputEvent::LeftDown, at.x, at.y);
    Send(TInputEvent::LeftUp, at.x, at.y);
  }
  template <class TButton>
  static TPoint Centre(const TButton& button, const TRect& owner) {
    return TPoint(owner.left + static_cast<int>(button.GetPos().x) + button.GetWidth() / 2,
                  owner.top + static_cast<int>(button.GetPos().y) + button.GetHeight() / 2);
  }
  void ClickMenuButton() { Click(Centre(game_->GetPanel().GetMenuButton(), TRect(0, 0, 1024, 768))); }
  static void ClickIn(CPauseMenu* menu, const std::string& name) {
    for (const auto& button : menu->Buttons()) {
      if (button->GetName() != name) continue;
      auto* captioned = CastByTag<CButton<CPopup>>(button.get());
      ASSERT_NE(captioned, nullptr) << name;
      Click(Centre(*captioned, menu->GetAbsRect()));
      return;
    }
    FAIL() << "no button " << name;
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
  ClickIn(menu, "options");
  RunFramesUntil([] { return LiveDialog<COptions>() != nullptr; });
  ASSERT_NE(LiveDialog<COptions>(), nullptr);
  Send(TInputEvent::Key, 1, 0, 27);
  RunFramesUntil([menu] { return LiveDialog<CGameMenu>() == menu; });
  ASSERT_EQ(LiveDialog<CGameMenu>(), menu);

  // "resume" closes it; the day runs on.
  ClickIn(menu, "resume");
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
  ClickIn(menu, "map");
  EXPECT_EQ(LiveDialog<CGameMenu>(), menu);
  EXPECT_FALSE(GetSwitchingFlag());

  // "restart": the selected day from the start, switched from the day to itself.
  ClickIn(menu, "restart");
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

}  // namespace
