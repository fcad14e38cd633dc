// The day chooser drawn on the real (offscreen) device over the start screen: slid in
// at the bottom with five days (passed, passed high, open and selected, two locked), its
// money counter on its slot and its buttons; checked by pixels and kept as
// "snapshots/level_panel.png" in the build folder for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/window_layer.h"
#include "engine/render/render_device.h"
#include "engine/settings/game_progress.h"
#include "engine/xml/xml_node.h"
#include "game/quest/build.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/level_tile.h"
#include "tests/support/game/dialog_fixture.h"
#include "tests/ui/screen_snapshot.h"

namespace {

using LevelPanelSnapshot = DialogTest;

using ui_test::NearColour;
using ui_test::RowShows;
using ui_test::ScreenPixel;

constexpr uint32_t kCream = 0xFFFFF3D6, kMustard = 0xFFF3A712, kTomato = 0xFFE4572E, kChocolate = 0xFF5B3A29;

}  // namespace

TEST_F(LevelPanelSnapshot, TheChooserSlidesInWithItsDaysMoneyAndButtons) {
  ASSERT_NE(GetRenderDevice(), nullptr);
  ASSERT_NE(GetSettingsStore(), nullptr);
  const bool ownProgress = GetGameProgress() == nullptr;
  TGameProgress* progress = ownProgress ? StartGameProgress(*GetSettingsStore()) : GetGameProgress();
  progress->mMoney = 1250.0f;
  // The restaurant's build mode lends the chooser its pictures.
  auto build = std::make_unique<CBuild>("joe");
  auto* chooser = new CLevelPanel(build.get());
  const int states[] = {2, 3, 1, 0, 0};
  for (int index = 0; index < 5; ++index) {
    TXmlNode day("SUBLEVEL");
    day.SetAttribute("id", "day" + std::to_string(index + 1));
    day.SetAttribute("goal", "300");
    auto* tile = new CLevel(day, nullptr, index, 1, "test map");
    if (states[index] != 0) tile->SetState(states[index]);
    chooser->AddLevel(tile);
  }
  chooser->Select(chooser->Tiles()[2]);
  OpenWindow(chooser);
  chooser->MoveIn();
  RunFrames(20);
  ASSERT_FALSE(chooser->IsMoving());
  ASSERT_EQ(chooser->GetAbsRect().top, 646);

  GetRenderDevice()->Clear(0xFF000000u);
  WindowLayerDraw();
  const std::vector<uint32_t> frame = ui_test::ReadBackScreen("level_panel");
  // The strip at the bottom; the screen shows above it.
  EXPECT_TRUE(NearColour(ScreenPixel(frame, 232, 700), kCream)) << std::hex << ScreenPixel(frame, 232, 700);
  EXPECT_FALSE(NearColour(ScreenPixel(frame, 232, 640), kCream)) << std::hex << ScreenPixel(frame, 232, 640);
  // The money slot: its coin and the amount beside it.
  EXPECT_TRUE(NearColour(ScreenPixel(frame, 44, 700), kMustard)) << std::hex << ScreenPixel(frame, 44, 700);
  EXPECT_TRUE(RowShows(frame, 690, 72, 150, kChocolate));
  // The selected day (index 2, at x 503) is framed in tomato; the one before is not.
  EXPECT_TRUE(RowShows(frame, 710, 498, 510, kTomato));
  EXPECT_FALSE(RowShows(frame, 710, 369, 381, kTomato));
  // The play button above the menu button in the right corner, both in tomato faces.
  for (const TPoint& face : {TPoint(930, 705), TPoint(940, 750)}) {
    const uint32_t pixel = ScreenPixel(frame, face.x, face.y);
    EXPECT_GT(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF) + 60)
        << face.x << "," << face.y << " " << std::hex << pixel;
  }

  TSafePointer<CLevelPanel*> watch(chooser);
  CloseWindow(chooser);
  RunFrames(1);
  EXPECT_TRUE(watch.IsNull());
  build.reset();
  if (ownProgress) EndGameProgress();
}
