// The way from the main menu's "Play" to the map, as drawn: the screen fades to black as
// one picture, the menu's buttons with its background.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/math/logical_screen.h"
#include "game/screens/menus/main_menu.h"
#include "platform/render/gpu_device.h"
#include "tests/support/game/map_play_fixture.h"
#include "ui/window_manager.h"

namespace {

// A player whose mode is chosen, so "Play" loads the map at once.
class MenuToMap : public MapPlayStart {
 protected:
  void SetUp() override { StartAsPlayerWithMode("relax"); }
  static std::vector<uint32_t> Frame() {
    std::vector<uint32_t> pixels(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    GpuReadPixels(0, 0, kScreenWidth, kScreenHeight, pixels.data());
    return pixels;
  }
  static int Brightness(uint32_t argb) {
    return std::max(
        {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)});
  }
};

// Mends: the menu's curtain was drawn under its buttons, so they stood bright on black
// until the map's picture came over them.
TEST_F(MenuToMap, TheButtonsDarkenWithTheMenusPictureAsItFadesToBlack) {
  for (TWindow* window : std::vector<TWindow*>(TopLevelWindows())) CloseWindow(window);  // the logo pictures
  RunEngineFrame();
  auto* menu = new TMainMenu;
  OpenWindow(menu);
  menu->PlayIntro();
  RunGameTime(1000);

  // Every fourth pixel of each button's rectangle, and the menu's picture on a grid
  // outside them.
  std::vector<size_t> onButtons, onPicture;
  std::vector<TRect> rects;
  for (const auto& button : menu->Buttons()) {
    const TVec2 pos = button->GetPos(), size = button->GetSize();
    rects.emplace_back(static_cast<int>(pos.x), static_cast<int>(pos.y), static_cast<int>(pos.x + size.x),
                       static_cast<int>(pos.y + size.y));
  }
  const std::vector<uint32_t> before = Frame();
  for (int y = 0; y < kScreenHeight; y += 4)
    for (int x = 0; x < kScreenWidth; x += 4) {
      const size_t at = static_cast<size_t>(y) * kScreenWidth + x;
      const bool onButton = std::any_of(rects.begin(), rects.end(), [x, y](const TRect& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      });
      if (Brightness(before[at]) < 48) continue;  // too dark to see darken
      (onButton ? onButtons : onPicture).push_back(at);
    }
  ASSERT_FALSE(onButtons.empty());
  ASSERT_FALSE(onPicture.empty());

  // Each frame of the fade's first two seconds: how much of its light the picture keeps,
  // and the button pixel that keeps the most of its own.
  menu->OnButton("play");
  float darkestPicture = 1.0f;
  for (int frame = 0; frame < 2000 / kFrameStepMs; ++frame) {
    RunEngineFrame();
    const std::vector<uint32_t> now = Frame();
    float picture = 0.0f;
    for (size_t at : onPicture) picture += static_cast<float>(Brightness(now[at])) / Brightness(before[at]);
    picture /= static_cast<float>(onPicture.size());
    if (picture >= darkestPicture) continue;  // the fade has turned: the map's picture comes in
    darkestPicture = picture;
    float brightest = 0.0f;
    size_t where = 0;
    for (size_t at : onButtons) {
      const float kept = static_cast<float>(Brightness(now[at])) / Brightness(before[at]);
      if (kept > brightest) brightest = kept, where = at;
    }
    EXPECT_LE(brightest, picture + 0.1f) << "frame " << frame << ": the menu's picture keeps " << picture
                                         << " of its light, the button pixel at " << where % kScreenWidth << ","
                                         << where / kScreenWidth << " keeps " << brightest;
  }
  EXPECT_LT(darkestPicture, 0.1f) << "the menu never faded to black";
}

}  // namespace
