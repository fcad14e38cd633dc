// The day chooser drawn on the real (offscreen) device over the start screen: slid in
// at the bottom with five days (passed, passed high, open and selected, two locked), its
// money counter on its slot and its buttons; checked by pixels and kept as
// "snapshots/level_panel.png" in the build folder for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "anim/models/sprite_anim_model.h"
#include "engine/app/window_layer.h"
#include "engine/render/render_device.h"
#include "engine/settings/game_progress.h"
#include "engine/xml/xml_node.h"
#include "game/quest/build.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/level_tile.h"
#include "game/screens/map/location_panel.h"
#include "tests/support/game/caption_fit.h"
#include "tests/support/game/dialog_fixture.h"
#include "tests/ui/screen_snapshot.h"
#include "ui/buttons/button.h"

namespace {

using LevelPanelSnapshot = DialogTest;

using ui_test::NearColour;
using ui_test::RowShows;
using ui_test::ScreenPixel;

constexpr int kCaptionMargin = 10;  // the least face left either side of a button's caption
constexpr uint32_t kCream = 0xFFFFF3D6, kMustard = 0xFFF3A712, kTomato = 0xFFE4572E, kChocolate = 0xFF5B3A29;
constexpr uint32_t kCornerFill = 0xFFF3D9A4;  // the fill of the strip's right-hand frame
constexpr int kFrameMargin = 3;               // the least fill between a button and the frame's edge

// The frame's fill that shows right of and below the button placed at `button` (screen
// coordinates), along its middle row and its middle column.
void ExpectFrameFillAround(const std::vector<uint32_t>& frame, const TRect& button) {
  const int middleY = (button.top + button.bottom) / 2, middleX = (button.left + button.right) / 2;
  int right = 0, below = 0;
  for (int x = button.right; x < 1024; ++x) right += NearColour(ScreenPixel(frame, x, middleY), kCornerFill);
  for (int y = button.bottom; y < 768; ++y) below += NearColour(ScreenPixel(frame, middleX, y), kCornerFill);
  EXPECT_GE(right, kFrameMargin) << "the button reaches the frame's right edge";
  EXPECT_GE(below, kFrameMargin) << "the button reaches the frame's bottom edge";
}

}  // namespace

TEST_F(LevelPanelSnapshot, TheChooserSlidesInWithItsDaysMoneyAndButtons) {
  ASSERT_NE(GetRenderDevice(), nullptr);
  ASSERT_NE(GetSettingsStore(), nullptr);
  const bool ownProgress = GetGameProgress() == nullptr;
  TGameProgress* progress = ownProgress ? StartGameProgress(*GetSettingsStore()) : GetGameProgress();
  progress->mMoney = 1250.0f;
  // The restaurant's build mode lends the chooser its pictures.
  auto build = std::make_unique<CBuild>();
  build->SetName("joe");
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
  {  // The play button's light stands on its face, which it brightens.
    CAnimator& play = chooser->GetPlayButton()->GetAnimator();
    auto* face = CastByTag<CSpriteAnimModel>(play.GetModel("button"));
    auto* light = CastByTag<CSpriteAnimModel>(play.GetModel("button_light"));
    ASSERT_TRUE(face && light);
    EXPECT_EQ(light->pos.GetValue().x, face->pos.GetValue().x);
    EXPECT_EQ(light->pos.GetValue().y, face->pos.GetValue().y);
  }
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
  EXPECT_TRUE(NearColour(ScreenPixel(frame, 24, 693), kMustard)) << std::hex << ScreenPixel(frame, 24, 693);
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

  // The menu button's caption keeps a margin of its face on both sides.
  const TVec2 menuAt = chooser->GetMenuButton()->GetPos();
  const int menuLeft = chooser->GetAbsRect().left + static_cast<int>(menuAt.x);
  const int menuTop = chooser->GetAbsRect().top + static_cast<int>(menuAt.y);
  const caption_fit::TCaptionFit menu =
      caption_fit::ReadCaptionFit(frame, TRect(menuLeft, menuTop, menuLeft + chooser->GetMenuButton()->GetWidth(),
                                               menuTop + chooser->GetMenuButton()->GetHeight()));
  ASSERT_TRUE(menu.Drawn());
  EXPECT_GE(menu.LeftMargin(), kCaptionMargin)
      << menu.faceLeft << ".." << menu.faceRight << " " << menu.captionLeft << ".." << menu.captionRight;
  EXPECT_GE(menu.RightMargin(), kCaptionMargin)
      << menu.faceLeft << ".." << menu.faceRight << " " << menu.captionLeft << ".." << menu.captionRight;
  ExpectFrameFillAround(frame, TRect(menuLeft, menuTop, menuLeft + chooser->GetMenuButton()->GetWidth(),
                                     menuTop + chooser->GetMenuButton()->GetHeight()));

  TSafePointer<CLevelPanel*> watch(chooser);
  CloseWindow(chooser);
  RunFrames(1);
  EXPECT_TRUE(watch.IsNull());
  build.reset();
  if (ownProgress) EndGameProgress();
}

TEST_F(LevelPanelSnapshot, TheMapPanelsMenuCaptionKeepsAMarginOfItsFace) {
  ASSERT_NE(GetRenderDevice(), nullptr);
  const bool ownProgress = GetGameProgress() == nullptr;
  if (ownProgress) StartGameProgress(*GetSettingsStore());
  auto* panel = new CLocationPanel;
  OpenWindow(panel);
  RunFrames(20);
  GetRenderDevice()->Clear(0xFF000000u);
  WindowLayerDraw();
  const std::vector<uint32_t> frame = ui_test::ReadBackScreen("location_panel");
  IButton* found = nullptr;
  for (const auto& button : panel->Buttons())
    if (button->GetName() == "menu") found = button.get();
  auto* menu = dynamic_cast<CButton<IPanel>*>(found);
  ASSERT_NE(menu, nullptr);
  const int left = panel->GetAbsRect().left + static_cast<int>(menu->GetPos().x);
  const int top = panel->GetAbsRect().top + static_cast<int>(menu->GetPos().y);
  const caption_fit::TCaptionFit fit =
      caption_fit::ReadCaptionFit(frame, TRect(left, top, left + menu->GetWidth(), top + menu->GetHeight()));
  ASSERT_TRUE(fit.Drawn());
  EXPECT_GE(fit.LeftMargin(), kCaptionMargin)
      << fit.faceLeft << ".." << fit.faceRight << " " << fit.captionLeft << ".." << fit.captionRight;
  EXPECT_GE(fit.RightMargin(), kCaptionMargin)
      << fit.faceLeft << ".." << fit.faceRight << " " << fit.captionLeft << ".." << fit.captionRight;
  EXPECT_LE(left + menu->GetWidth(), 1024) << "the button leaves the screen";
  ExpectFrameFillAround(frame, TRect(left, top, left + menu->GetWidth(), top + menu->GetHeight()));
  CloseWindow(panel);
  RunFrames(1);
  if (ownProgress) EndGameProgress();
}

// The hat of a day passed high is a badge on its card that leaves every day's name whole,
// the longest ("Wednesday") too: the chooser drawn with its five days open, then passed
// high.
TEST_F(LevelPanelSnapshot, TheGoldenHatLeavesEveryDaysNameWhole) {
  ASSERT_NE(GetRenderDevice(), nullptr);
  const bool ownProgress = GetGameProgress() == nullptr;
  if (ownProgress) StartGameProgress(*GetSettingsStore());
  auto build = std::make_unique<CBuild>();
  build->SetName("joe");
  auto* chooser = new CLevelPanel(build.get());
  for (int index = 0; index < 5; ++index) {
    TXmlNode day("SUBLEVEL");
    day.SetAttribute("id", "day" + std::to_string(index + 1));
    auto* tile = new CLevel(day, nullptr, index, 1, "test map");
    tile->SetState(1);
    chooser->AddLevel(tile);
  }
  OpenWindow(chooser);
  chooser->MoveIn();
  RunFrames(20);
  auto draw = [&](const std::string& file) {
    GetRenderDevice()->Clear(0xFF000000u);
    WindowLayerDraw();
    return ui_test::ReadBackScreen(file);
  };
  const std::vector<uint32_t> open = draw("level_panel_open");
  for (CLevel* tile : chooser->Tiles()) tile->SetState(3);
  RunFrames(1);
  const std::vector<uint32_t> passed = draw("level_panel_passed_high");
  constexpr uint32_t kNameColour = 0xFF111F0C;
  int name = 0, covered = 0, hats = 0;
  for (size_t i = 0; i < open.size(); ++i) {
    hats += open[i] != passed[i];
    if (!NearColour(open[i], kNameColour)) continue;
    ++name;
    covered += passed[i] != open[i];
  }
  EXPECT_GT(name, 500);  // the five names
  EXPECT_GT(hats, 5 * 300);
  EXPECT_EQ(covered, 0) << "pixels of the days' names under their hats";
  CloseWindow(chooser);
  RunFrames(1);
  build.reset();
  if (ownProgress) EndGameProgress();
}
