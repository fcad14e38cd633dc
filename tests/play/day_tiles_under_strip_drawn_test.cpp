// Joe's build room after the day chooser gave way to the task strip: the chooser stays
// where it stood, under the strip, and nothing of its day tiles (their cards, their golden
// hats) shows on the screen, read back with the tiles drawn and with them left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/quest/build.h"
#include "game/quest/panel/build_panel.h"
#include "game/screens/map/level_chooser.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/level_tile.h"
#include "tests/play/text_fit.h"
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

// The open chooser with every day won high: the pixels a tile's golden hat draws (those
// that change when the hats are left out) all lie on a tile's face, inside its border line
// with a little room: a badge over the border reads as a sticker come loose.
TEST_F(DayTilesUnderStrip, EveryGoldenHatLiesOnItsTilesFaceInsideItsBorder) {
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  CLevelPanel* chooser = LevelPanelOf(build);
  ASSERT_NE(chooser, nullptr);
  ASSERT_FALSE(chooser->Tiles().empty());
  for (CLevel* tile : chooser->Tiles()) tile->SetState(3);
  build->Switch("level");
  RunFramesUntil([&] { return !chooser->IsMoving() && !build->BuildPanel()->IsMoving(); });
  RunGameTime(500);
  ASSERT_TRUE(build->GetDayChooser()->IsOpen());

  // The card's picture is 124 x 104; its face lies inside the border line, from 3.5 to
  // 116.5 across and 3.5 to 96.5 down, and a badge keeps 2 pixels more from the line.
  // The tiles draw in the chooser's own coordinates.
  const float dx = static_cast<float>(chooser->GetAbsRect().left), dy = static_cast<float>(chooser->GetAbsRect().top);
  std::vector<text_fit::TBox> faces;
  for (CLevel* tile : chooser->Tiles()) {
    text_fit::TBox card = text_fit::DrawnBounds(tile->GetAnimator().GetModel("back"));
    card = {card.left + dx, card.top + dy, card.right + dx, card.bottom + dy};
    const float sx = (card.right - card.left) / 124.0f, sy = (card.bottom - card.top) / 104.0f;
    faces.push_back({card.left + 5.5f * sx, card.top + 5.5f * sy, card.left + 114.5f * sx, card.top + 94.5f * sy});
  }
  RunEngineFrame();
  const std::vector<uint32_t> with = ui_test::ReadBackScreen("day_tiles_golden_hats");
  for (CLevel* tile : chooser->Tiles())
    if (CFloatHandle* trans = AsFloatHandle(tile->GetAnimator().GetHandle("hat_gold.trans"))) trans->SetValue(0.0f);
  const std::vector<uint32_t> without = DrawnScreen();
  int hatPixels = 0, outside = 0;
  text_fit::TBox stray{1e9f, 1e9f, -1e9f, -1e9f};
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const size_t i = static_cast<size_t>(y) * 1024 + static_cast<size_t>(x);
      if (screen_input::Near(with[i] | 0xFF000000u, without[i] | 0xFF000000u)) continue;
      ++hatPixels;
      const float sx = static_cast<float>(x) + 0.5f, sy = static_cast<float>(y) + 0.5f;
      const bool onFace = std::any_of(faces.begin(), faces.end(), [&](const text_fit::TBox& face) {
        return sx >= face.left && sx <= face.right && sy >= face.top && sy <= face.bottom;
      });
      if (onFace) continue;
      ++outside;
      stray = {std::min(stray.left, sx), std::min(stray.top, sy), std::max(stray.right, sx),
               std::max(stray.bottom, sy)};
    }
  EXPECT_GT(hatPixels, 0) << "no golden hat drawn";
  EXPECT_EQ(outside, 0) << "of " << hatPixels << " hat pixels, these lie off their tile's face: " << stray.Describe()
                        << "; first face " << faces.front().Describe();
}

}  // namespace
