// The city map's save compared whole across a new start. A player, with several seeds,
// answers the first visit, opens the saloon's purchase dialog and closes it or buys the
// saloon when the purse allows, enters the uncle's house or Joe's restaurant and comes
// back through the pause menu, points at the places and clicks the empty ground. The
// program then quits as it does (the map saves its events, the location it is in and the
// progress), starts again on the same data folder and opens the map: its markers' states
// and stored prices, the events it keeps, the money and the restaurants' records must be
// as they were saved. (A marker's script values live with its map; the next one rebuilds
// them from the progress.)

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/app/engine_frame.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/xml/xml_node.h"
#include "game/quest/quest.h"
#include "game/quest/quest_services.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/buy_rest.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/map_location.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/game/location_state.h"
#include "tests/support/game/map_play_fixture.h"
#include "tests/support/game/screen_input.h"
#include "ui/window_manager.h"

namespace {

using live_dialogs::LiveDialog;

// What the map keeps, line by line.
std::vector<std::string> DescribeMap(CGameMap& map) {
  std::vector<std::string> lines;
  lines.push_back("map " + map.GetMapName() + " stage " + std::to_string(map.GetStage()));
  TSettings* store = GetSettingsStore();
  for (CBaseLocation* location : map.Locations()) {
    std::string line = "place " + location->GetName() + " state=" + std::to_string(location->GetState());
    for (const char* setting : {"_price", "_visted"})
      line += std::string(" ") + setting + "=" + store->GetUserString(location->GetName() + setting, "");
    lines.push_back(line);
  }
  if (TGameProgress* progress = GetGameProgress()) {
    lines.push_back("money " + std::to_string(progress->mMoney));
    for (const auto& [name, state] : progress->mStates)
      lines.push_back("restaurant " + name + " " + std::to_string(state));
    for (const auto& [name, info] : progress->mBuildInfo)
      lines.push_back("income " + name + " daily=" + std::to_string(info.daily_money) +
                      " deposit=" + std::to_string(info.deposit) + " completed=" + std::to_string(info.completed));
  }
  TXmlNode events("EVENT_MANAGER");
  map.Events().Save(events);
  events.FlushChildren();
  location_state::AppendTree(events, "", &lines);
  return lines;
}

class MapSaveRoundTrip : public MapPlayStart {
 protected:
  static bool MapOnTop() { return GetTopWindow() == CurrentGameMap && CurrentGameMap && !GetSwitchingFlag(); }
  static void WaitForTheMap() {
    RunFramesUntil([] { return MapOnTop() && !TopFader(); });
  }
  static void RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunEngineFrame();
  }
  // The location entered by a click on its front, its welcome (if any) clicked away, and
  // the way back through the pause menu's map button.
  static void VisitAndComeBack(int x, int y) {
    screen_input::Click(x, y);
    RunFramesUntil([] { return CastByTag<CQuest>(GetTopWindow()) && !GetSwitchingFlag(); });
    auto* quest = CastByTag<CQuest>(GetTopWindow());
    ASSERT_NE(quest, nullptr) << "the place opens";
    RunFrames(20);
    if (ShowingPopup()) Dismiss(0, "the place's welcome");
    RunFramesUntil([] { return !TopFader(); });
    if (quest->IsBuildMode()) {
      GetQuestServices().openPauseMenu(quest);  // as the day chooser's menu button does
    } else {
      quest->OnCommand("menu");  // the panel's menu button
    }
    RunFramesUntil([] { return LiveDialog<CPauseMenu>() != nullptr; });
    RunFrames(15);
    live_dialogs::ClickButton(LiveDialog<CPauseMenu>(), "map");
    WaitForTheMap();
    ASSERT_TRUE(MapOnTop()) << "the pause menu leads back to the map";
  }
  // One move; false once the player has left the map for good (the saloon bought: its
  // build is on top).
  static bool PlayOneMove(std::mt19937& random) {
    switch (random() % 5) {
      case 0: {  // the saloon's purchase dialog: bought when the purse allows and the die says so
        screen_input::Click(155, 480);
        RunFramesUntil([] { return LiveDialog<CBuyRest>() != nullptr; });
        CBuyRest* dialog = LiveDialog<CBuyRest>();
        if (!dialog) return true;  // owned already: the click entered it or did nothing
        RunFrames(15);
        if (!dialog->GetBuyButton()->IsDisabled() && random() % 2) {
          live_dialogs::ClickButton(dialog, "buy");
          RunFramesUntil([] { return CastByTag<CQuest>(GetTopWindow()) && !GetSwitchingFlag(); });
          return false;
        }
        screen_input::Click(100, 700);  // beside the buttons: the dialog closes
        WaitForTheMap();
        return true;
      }
      case 1:
        VisitAndComeBack(715, 400);  // the uncle's house
        return true;
      case 2:
        VisitAndComeBack(390, 430);  // Joe's restaurant
        return true;
      case 3: {  // the pointer over a place and away again
        const TPoint places[] = {TPoint(155, 480), TPoint(715, 400), TPoint(390, 430)};
        const TPoint at = places[random() % 3];
        screen_input::Send(TInputEvent::MouseMove, at.x, at.y);
        RunFrames(10);
        screen_input::Send(TInputEvent::MouseMove, 60, 60);
        RunFrames(10);
        return true;
      }
      default:  // a click on the empty ground
        screen_input::Click(60, 60);
        RunFrames(5);
        return true;
    }
  }
};

TEST_F(MapSaveRoundTrip, TheMapComesBackWholeAfterRandomPlayAndANewStart) {
  for (const unsigned seed : {7u, 8u, 9u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    if (seed != 7u) {
      // Each seed from a new player: an empty data folder.
      GameStart::TearDown();
      for (const auto& entry : std::filesystem::directory_iterator(data_.path())) std::filesystem::remove_all(entry);
      StartEngine();
    }
    RunFramesUntil([] { return CurrentGameMap != nullptr; });
    ASSERT_NE(CurrentGameMap, nullptr);
    std::mt19937 random(seed);
    Dismiss(0, "the map's welcome");
    Dismiss(kEscape, "the tutorial question");
    WaitForTheMap();
    // A purse that buys the saloon for some seeds.
    GetGameProgress()->mMoney = random() % 2 ? 3000.0f : 1000.0f;
    for (int move = 0; move < 6 && !HasFailure(); ++move)
      if (!PlayOneMove(random)) break;
    ASSERT_FALSE(HasFailure());

    const std::vector<std::string> saved = DescribeMap(*CurrentGameMap);
    // The program quits: the map saves as it goes, the store at the shutdown.
    ShutdownEngine();
    DestroyMainWindow();
    ClearWindowMessages();
    StartEngine();
    RunFramesUntil([] { return CurrentGameMap != nullptr && CurrentGameMap->IsActive(); });
    ASSERT_NE(CurrentGameMap, nullptr);
    location_state::ExpectSame(saved, DescribeMap(*CurrentGameMap));
  }
}

}  // namespace
