// Joe's restaurant entered from the world map (KV_OPEN_MAP) in the started engine: the
// welcome of its first visit is clicked away, the day chooser inside the build mode
// starts the selected day, and the end of the day comes back to the build, which counts
// the day, marks its tile and moves the selection on; Joe's days open one at a time.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/app/engine_frame.h"
#include "engine/settings/settings.h"
#include "game/level/game.h"
#include "game/quest/build.h"
#include "game/quest/build_tools.h"
#include "game/quest/panel/build_panel.h"
#include "game/screens/dialogs/popup.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/level_chooser.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/level_tile.h"
#include "game/screens/map/map_location.h"
#include "game/screens/results/mini_stats.h"
#include "game/world/panel.h"
#include "platform/render/gpu_device.h"
#include "tests/play/joe_build_entry.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

using BuildDayPlay = JoeBuildEntry;

TEST_F(BuildDayPlay, ADayStartedFromTheBuildsChooserComesBackToTheBuild) {
  ASSERT_NE(CurrentGameMap, nullptr);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  EXPECT_EQ(GetSettingsStore()->GetUserString("joe_visted", ""), "1");
  EXPECT_FALSE(build->GetToolsButton()->IsDisabled());  // the welcome unlocked the tools
  // The statistics panel is the build's child window; "stats" slides it in.
  CMiniStats* stats = nullptr;
  for (TWindow* child : build->Children()) stats = stats ? stats : CastByTag<CMiniStats>(child);
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->GetName(), "stats");
  build->OnCommand("stats");
  EXPECT_TRUE(stats->IsShown());

  CLevelPanel* chooser = LevelPanelOf(build);
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->GetParent(), build);
  EXPECT_EQ(chooser->GetAbsRect().top, 768);  // closed: waiting below the screen
  build->OnCommand("switch");                 // the build panel's switch button
  EXPECT_TRUE(build->GetDayChooser()->IsOpen());
  EXPECT_FALSE(build->BuildPanel()->IsShown());
  EXPECT_TRUE(chooser->IsMoving());  // slides in from below with its play button flashing
  EXPECT_GT(chooser->GetAbsRect().top, 646);
  EXPECT_EQ(chooser->GetPlayButton()->GetAnimator().GetCurrentAnimationName(), "light");
  RunFramesUntil([chooser] { return !chooser->IsMoving(); });
  EXPECT_EQ(chooser->GetAbsRect().top, 646);
  CLevel* first = chooser->GetSelected();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->GetState(), 1);

  ASSERT_GT(PlaySelectedDay(build, chooser), 0);
  ASSERT_EQ(GetTopWindow(), build);
  EXPECT_EQ(GetSettingsStore()->GetUserInt("joe_days", 0), 1);
  EXPECT_GE(first->GetState(), 2);
  EXPECT_NE(chooser->GetSelected(), first);  // the next day is selected
  EXPECT_EQ(chooser->GetSelected()->GetState(), 1);
}

// Each first play of one of Joe's days opens the next day only (the restaurant's script
// opens it), which is then selected; each day brings more customers than the one before.
TEST_F(BuildDayPlay, JoesDaysOpenOneAtATimeWithMoreCustomersEachDay) {
  ASSERT_NE(CurrentGameMap, nullptr);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  build->OnCommand("switch");
  CLevelPanel* chooser = LevelPanelOf(build);
  ASSERT_NE(chooser, nullptr);
  const std::vector<CLevel*> days = chooser->Tiles();
  ASSERT_EQ(days.size(), 3u);
  const int customers[] = {2, 4, 6};
  for (size_t day = 0; day < days.size(); ++day) {
    SCOPED_TRACE(days[day]->GetId());
    ASSERT_EQ(chooser->GetSelected(), days[day]);
    ASSERT_EQ(days[day]->GetState(), 1);
    for (size_t later = day + 1; later < days.size(); ++later) EXPECT_EQ(days[later]->GetState(), 0);
    EXPECT_EQ(PlaySelectedDay(build, chooser), customers[day]);
    ASSERT_EQ(GetTopWindow(), build);
    EXPECT_GE(days[day]->GetState(), 2);
  }
  EXPECT_EQ(GetSettingsStore()->GetUserInt("joe_days", 0), 3);
  EXPECT_TRUE(chooser->AllLevelsPassed());
}

// The shared tools panel stays as the player left it across a day: closed stays closed,
// open stays open, once the build is back.
TEST_F(BuildDayPlay, TheToolsPanelComesBackFromADayAsThePlayerLeftIt) {
  ASSERT_NE(CurrentGameMap, nullptr);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  for (const bool leftOpen : {false, true}) {
    SCOPED_TRACE(leftOpen ? "left open" : "closed");
    if (build->IsToolsPanelShown() != leftOpen) build->OnCommand("tools");
    RunFramesUntil([] { return !GetSharedToolsPanel()->IsMoving(); });
    ASSERT_EQ(build->IsToolsPanelShown(), leftOpen);
    build->OnCommand("switch");
    CLevelPanel* chooser = LevelPanelOf(build);
    ASSERT_NE(chooser, nullptr);
    RunFramesUntil([chooser] { return !chooser->IsMoving(); });
    ASSERT_GT(PlaySelectedDay(build, chooser), 0);
    ASSERT_EQ(GetTopWindow(), build);
    // A while in the build: the panel must not come in late either.
    RunGameTime(1500);
    EXPECT_FALSE(GetSharedToolsPanel()->IsMoving());
    EXPECT_EQ(build->IsToolsPanelShown(), leftOpen);
  }
}

// Back from a day the build panel slides over the chooser, which stays in its open place
// beneath: nothing of the chooser, such as the frame of the next selected day, may show
// in the band above the build panel's strip.
TEST_F(BuildDayPlay, NothingOfTheChooserShowsAboveTheBuildPanelAfterADay) {
  constexpr uint32_t kSelectionFrame = 0xE4572E;  // the colour of the selected day's frame
  constexpr int kChooserTop = 646;                // the chooser's top, open
  constexpr int kStripTop = 655;                  // the build panel's first drawn row
  ASSERT_NE(CurrentGameMap, nullptr);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  CLevelPanel* chooser = LevelPanelOf(build);
  ASSERT_NE(chooser, nullptr);
  build->OnCommand("switch");
  RunFramesUntil([chooser] { return !chooser->IsMoving(); });
  ASSERT_GT(PlaySelectedDay(build, chooser), 0);
  ASSERT_EQ(GetTopWindow(), build);
  RunGameTime(1000);
  ASSERT_TRUE(build->BuildPanel()->IsShown());
  CLevel* next = chooser->GetSelected();
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(chooser->GetAbsRect().top, kChooserTop);  // the case: left open under the panel

  auto isFrame = [](uint32_t pixel) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((kSelectionFrame >> shift) & 0xFF)) >
          24)
        return false;
    return true;
  };
  int framePixels = 0;
  for (int y = kChooserTop; y < kStripTop; ++y)
    for (int x = next->GetX(); x < next->GetX() + 124; ++x) {
      uint32_t pixel = 0;
      GpuReadPixels(x, y, 1, 1, &pixel);
      framePixels += isFrame(pixel);
    }
  EXPECT_EQ(framePixels, 0) << "pixels of the selection frame above the build panel";
}

}  // namespace
