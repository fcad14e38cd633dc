// Joe's build room after the day chooser gave way to the task strip: the chooser stays
// where it stood, under the strip, and nothing of its day tiles (their cards, their golden
// hats) shows on the screen, read back with the tiles drawn and with them left out.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/quest/build.h"
#include "game/quest/panel/build_panel.h"
#include "game/screens/map/level_chooser.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/level_tile.h"
#include "tests/support/game/map_play_fixture.h"
#include "tests/support/game/screen_input.h"
#include "tests/ui/screen_snapshot.h"

namespace {

std::vector<uint32_t> DrawnScreen() {
  RunEngineFrame();
  std::vector<uint32_t> pixels(1024 * 768);
  GpuReadPixels(0, 0, 1024, 768, pixels.data());
  return pixels;
}

// The screen pixels that change when the chooser's tiles are left out of the drawing.
int PixelsOfTheTiles(CLevelPanel& chooser) {
  const std::vector<uint32_t> with = DrawnScreen();
  for (const auto& mover : chooser.GetStrip().Movers()) mover->SetHidden(true);
  const std::vector<uint32_t> without = DrawnScreen();
  for (const auto& mover : chooser.GetStrip().Movers()) mover->SetHidden(false);
  int shown = 0;
  for (size_t i = 0; i < with.size(); ++i)
    shown += screen_input::Near(with[i] | 0xFF000000u, without[i] | 0xFF000000u) ? 0 : 1;
  return shown;
}

class DayTilesUnderStrip : public MapPlayStart {};

TEST_F(DayTilesUnderStrip, TheChooserUnderTheTaskStripShowsNothingOfItsTilesOrTheirHats) {
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  CLevelPanel* chooser = LevelPanelOf(build);
  ASSERT_NE(chooser, nullptr);
  ASSERT_FALSE(chooser->Tiles().empty());
  for (CLevel* tile : chooser->Tiles()) tile->SetState(3);  // every day passed high: golden hats

  build->Switch("level");
  RunFramesUntil([&] { return !chooser->IsMoving() && !build->BuildPanel()->IsMoving(); });
  RunGameTime(500);
  ASSERT_TRUE(build->GetDayChooser()->IsOpen());
  build->Switch("quest");
  RunGameTime(500);
  RunFramesUntil([&] { return !chooser->IsMoving() && !build->BuildPanel()->IsMoving(); });
  ASSERT_TRUE(build->BuildPanel()->IsShown()) << "the task strip did not come back";

  ui_test::ReadBackScreen("day_tiles_under_strip");
  EXPECT_EQ(PixelsOfTheTiles(*chooser), 0) << "the day tiles under the task strip show on the screen";
}

}  // namespace
