// The world map as the program opens it (KV_OPEN_MAP), played through the real frame
// loop: the welcome of the first visit and the tutorial question are answered, then a
// click on a marker zooms into its location.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/engine_frame.h"
#include "engine/settings/settings.h"
#include "game/quest/build.h"
#include "game/quest/quest.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/game_map.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/game/map_play_fixture.h"
#include "tests/support/game/screen_input.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

class WorldMapPlay : public MapPlayStart {
 protected:
  static void Click(int x, int y) { screen_input::Click(x, y); }
  // The welcome message goes with a click, the tutorial question with Escape ("no"),
  // each once it has settled: a key or click before that does not reach it.
  void AnswerFirstVisit() {
    RunFramesUntil([] { return ShowingPopup() != nullptr; });
    auto* welcome = CastByTag<TPopupWindow>(ShowingPopup());
    ASSERT_NE(welcome, nullptr) << "no welcome message";
    EXPECT_EQ(welcome->GetPopupId(), "map_welcome");
    Dismiss(0, "the map's welcome");
    RunFramesUntil([] { return CastByTag<CConfirmMenu>(ShowingPopup()) != nullptr; });
    ASSERT_NE(CastByTag<CConfirmMenu>(ShowingPopup()), nullptr) << "no tutorial question";
    Dismiss(kEscape, "the tutorial question");
    RunFramesUntil([] { return !TopFader(); });
    ASSERT_EQ(TopFader(), nullptr);
    EXPECT_EQ(GetTopWindow(), CurrentGameMap);
  }
  static CQuest* TopQuest() { return CastByTag<CQuest>(GetTopWindow()); }
};

TEST_F(WorldMapPlay, AClickOnTheUncleEntersTheQuest) {
  ASSERT_NE(CurrentGameMap, nullptr);
  AnswerFirstVisit();
  Click(715, 400);  // the uncle's house
  RunFramesUntil([] { return TopQuest() && !GetSwitchingFlag(); });
  ASSERT_NE(TopQuest(), nullptr);
  EXPECT_EQ(TopQuest()->GetName(), "uncle");
  EXPECT_FALSE(TopQuest()->IsKindOf(CBuild::ClassTag()));
  EXPECT_EQ(CurrentGameMap->GetCurrentLocationWindow(), TopQuest());
}

TEST_F(WorldMapPlay, TheQuestsPauseMenuLeadsBackToTheMapWhereTheNextPlayStarts) {
  ASSERT_NE(CurrentGameMap, nullptr);
  AnswerFirstVisit();
  Click(715, 400);  // the uncle's house
  RunFramesUntil([] { return TopQuest() && !GetSwitchingFlag(); });
  ASSERT_NE(TopQuest(), nullptr);
  Dismiss(0, "the uncle's welcome");
  RunFramesUntil([] { return !TopFader(); });
  TSafePointer<CQuest*> quest(TopQuest());
  ASSERT_TRUE(quest.IsSet());
  EXPECT_EQ(GetSettingsStore()->GetUserString("active_quest", ""), "uncle");

  quest->OnCommand("menu");  // the panel's menu button
  RunFramesUntil([] { return live_dialogs::LiveDialog<CQuestMenu>() != nullptr; });
  live_dialogs::ClickButton(live_dialogs::LiveDialog<CQuestMenu>(), "map");
  RunFramesUntil([] { return GetTopWindow() == CurrentGameMap && !GetSwitchingFlag(); });
  EXPECT_EQ(GetTopWindow(), CurrentGameMap);
  EXPECT_TRUE(quest.IsNull());
  EXPECT_EQ(TopFader(), nullptr);
  // The main menu's Play starts on the map, not back in the quest, and the house left
  // starts afresh: its save is the marker "deleted".
  EXPECT_EQ(GetSettingsStore()->GetUserString("active_quest", ""), "");
  std::vector<uint8_t> saved;
  ASSERT_TRUE(GetSettingsStore()->GetUserBinary("uncle_save", saved));
  EXPECT_EQ(std::string(saved.begin(), saved.end()), "deleted");

  Click(715, 400);  // and the house can be entered again
  RunFramesUntil([] { return TopQuest() && !GetSwitchingFlag(); });
  ASSERT_NE(TopQuest(), nullptr);
  EXPECT_EQ(TopQuest()->GetName(), "uncle");
}

TEST_F(WorldMapPlay, AClickOnJoeEntersItsRestaurant) {
  ASSERT_NE(CurrentGameMap, nullptr);
  AnswerFirstVisit();
  Click(390, 430);  // Joe's restaurant
  RunFramesUntil([] { return TopQuest() && !GetSwitchingFlag(); });
  ASSERT_NE(TopQuest(), nullptr);
  EXPECT_EQ(TopQuest()->GetName(), "joe");
  EXPECT_TRUE(TopQuest()->IsKindOf(CBuild::ClassTag()));
}

}  // namespace
