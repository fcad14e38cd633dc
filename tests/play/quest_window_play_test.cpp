// Uncle's room as the map would open it, in the started engine: entered (the welcome
// message reports back to the script when it closes), the hall reached through the
// animated view switch, saved and loaded again there; back in the room the mug is taken
// and put on the tray by input records (the panel moves to its second stage, the quest
// goes on), saved into the player's settings and loaded again in the same state, checked
// by the screen's pixels.

#include <gtest/gtest.h>

#include <string>

#include "engine/app/engine_frame.h"
#include "engine/app/input_event.h"
#include "game/quest/quest.h"
#include "game/world/entity.h"
#include "game/world/view.h"
#include "tests/support/game/quest_engine_fixture.h"
#include "ui/window_fader.h"
#include "ui/window_helpers.h"
#include "ui/window_manager.h"

namespace {

class UncleInTheEngine : public QuestInTheEngine {
 protected:
  static constexpr uint32_t kMustard = 0xFFF3A712;
  void SetUp() override { StartWithoutWindows(); }
  // Loads "uncle" from the player's save or its file and opens it.
  CQuest* OpenUncle() {
    LoadQuest("uncle");
    OpenWindow(quest_);
    return quest_;
  }
  // Closes the quest window and checks it is gone.
  static void CloseQuestWindow(CQuest* quest) {
    TSafePointer<CQuest*> watch(quest);
    CloseWindow(quest);
    RunEngineFrame();
    ASSERT_TRUE(watch.IsNull());
  }
  // The mug's colour on the tray, or brighter: the tray's hover glow may light it.
  static bool ShowsTheMugOnTheTray() {
    const uint32_t pixel = PixelAt(640, 580);
    for (int shift : {0, 8, 16})
      if (static_cast<int>((pixel >> shift) & 0xFF) < static_cast<int>((kMustard >> shift) & 0xFF) - 24) return false;
    return true;
  }
  static std::string Current(CQuest* quest) {
    return quest->GetCurrentView() ? quest->GetCurrentView()->GetName() : "";
  }
};

TEST_F(UncleInTheEngine, EnterWalkPlaySaveAndComeBackToTheSameState) {
  CQuest* quest = OpenUncle();
  EXPECT_EQ(quest->GetTaskNumber(), 1);  // the panel started itself
  quest->EnterLocation();
  auto* message = CastByTag<TWindowFader>(GetTopFader());
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(GetActivePopupId(message), "uncle_welcome");
  EXPECT_EQ(GetSettingsStore()->GetUserString("active_quest", ""), "uncle");

  RunFramesUntil([&] { return message->HasChildren(); });  // shown
  ASSERT_TRUE(message->HasChildren());
  Click(500, 300);
  RunFramesUntil([] { return GetTopFader() == nullptr; });
  ASSERT_EQ(GetTopFader(), nullptr);
  EXPECT_TRUE(quest->Events().GetPending().type.empty());

  // Through the animated view switch to the hall; the save keeps it as the current view.
  const uint32_t roomPixel = PixelAt(512, 400);
  Click(990, 384);  // the room's right edge
  RunFramesWhileSwitching();
  ASSERT_EQ(Current(quest), "hall");
  quest->SaveQuest();
  EXPECT_EQ(GetSettingsStore()->GetUserString("uncle_curView", ""), "hall");
  CloseQuestWindow(quest);
  quest = OpenUncle();
  ASSERT_EQ(Current(quest), "hall");
  RunEngineFrame();
  EXPECT_NE(PixelAt(512, 400), roomPixel) << std::hex << PixelAt(512, 400);
  Click(30, 384);  // the hall's left edge
  RunFramesWhileSwitching();
  ASSERT_EQ(Current(quest), "room");

  EXPECT_FALSE(ShowsTheMugOnTheTray()) << std::hex << PixelAt(640, 580);  // the empty tray
  Click(888, 230);
  ASSERT_NE(quest->GetHand(), nullptr);
  Click(640, 580);
  EXPECT_EQ(quest->GetHand(), nullptr);
  EXPECT_EQ(quest->GetTaskNumber(), 2);
  RunEngineFrame();
  EXPECT_TRUE(ShowsTheMugOnTheTray()) << std::hex << PixelAt(640, 580);

  // The mug is the first of the quest's stages: no completion window, nothing waits to
  // open when it is saved and loaded again.
  quest->SaveQuest();
  EXPECT_EQ(GetTopFader(), nullptr);
  EXPECT_EQ(GetSettingsStore()->GetUserString("uncle_curView", ""), "room");
  CloseQuestWindow(quest);

  CQuest* again = OpenUncle();
  EXPECT_EQ(again->GetTaskNumber(), 2);
  EXPECT_TRUE(again->Events().Openers().empty());
  auto* cup = CastByTag<CEntity>(again->FindEntity("cup"));
  ASSERT_NE(cup, nullptr);
  EXPECT_EQ(cup->GetValue("on_tray"), "true");
  EXPECT_EQ(again->GetValue("tray", "full"), "true");
  RunEngineFrame();
  RunEngineFrame();
  EXPECT_TRUE(ShowsTheMugOnTheTray()) << std::hex << PixelAt(640, 580);
  EXPECT_FALSE(Near(PixelAt(888, 236), kMustard)) << std::hex << PixelAt(888, 236);

  // Entering again opens nothing: the quest goes on at its second stage.
  again->EnterLocation();
  for (int i = 0; i < 10; ++i) RunEngineFrame();
  EXPECT_EQ(GetTopFader(), nullptr);
  EXPECT_EQ(GetTopWindow(), again);
}

}  // namespace
