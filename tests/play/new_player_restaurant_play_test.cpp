// A player new to the demo map, in either game mode, started from the main menu: after
// the map's first visit the progress owns Joe's restaurant, so the map panel shows its button and the financial
// report has its row and pays its deposit.

#include <gtest/gtest.h>

#include <string>

#include "engine/settings/game_progress.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/location_panel.h"
#include "game/screens/menus/main_menu.h"
#include "game/screens/results/report_cell.h"
#include "game/screens/results/report_window.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/game/map_play_fixture.h"
#include "ui/window_manager.h"

namespace {

using live_dialogs::LiveDialog;

// The player's game mode.
class NewPlayerRestaurant : public MapPlayStart, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { StartAsPlayerWithMode(GetParam()); }
};

TEST_P(NewPlayerRestaurant, OwnsJoesAfterTheFirstVisit) {
  const std::string mode = GetParam();
  for (TWindow* window : std::vector<TWindow*>(TopLevelWindows())) CloseWindow(window);  // the logo pictures
  RunEngineFrame();
  auto* menu = new TMainMenu;
  OpenWindow(menu);
  menu->PlayIntro();
  for (int i = 0; i < 5; ++i) RunEngineFrame();
  menu->OnButton("play");  // as the main menu's "play" does: the loader builds the map
  RunFramesUntil([] { return CurrentGameMap && !GetSwitchingFlag() && ShowingPopup(); });
  CGameMap* map = CurrentGameMap;
  ASSERT_NE(map, nullptr);
  Dismiss(0, "the map's welcome");
  Dismiss(kEscape, "the tutorial question");
  RunFramesUntil([] { return !TopFader(); });

  ASSERT_EQ(map->GetMapFilePath(), std::string("maps/brooklin/map") + (mode == "timed" ? "_timed" : "") + ".xml");
  EXPECT_EQ(GetGameProgress()->GetRestaurantState("joe"), 1);
  auto* panel = new CLocationPanel;
  map->AddChild(panel);
  bool joesButton = false;
  for (const auto& button : panel->LocationButtons())
    if (button->GetName() == "joe") joesButton = button->IsOwned();
  EXPECT_TRUE(joesButton) << "the map panel has no button for Joe's";

  GetGameProgress()->mBuildInfo["joe"].deposit = 215;
  RunMapScript(map, "ShowResult('joe')");
  RunFramesUntil([] { return LiveDialog<CReportWindow>() != nullptr; });
  CReportWindow* report = LiveDialog<CReportWindow>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetTotal(), 215);
  ASSERT_EQ(report->Cells().size(), 1u);
  EXPECT_EQ(report->Cells()[0]->GetRestaurant(), "joe");
  DeleteCurrentLocationPanel();
}

INSTANTIATE_TEST_SUITE_P(Modes, NewPlayerRestaurant, testing::Values("relax", "timed"));

}  // namespace
