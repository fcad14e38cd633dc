// Joe's table with its foods and the cook panel, drawn headless and left as
// "snapshots/cook_day_joe.png" in the build folder for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/image_file.h"
#include "game/level/game_panel.h"
#include "tests/level/cook_day_fixture.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; }
bool Near(uint32_t argb, uint32_t expected, int tolerance = 12) {
  for (int shift : {0, 8, 16, 24})
    if (std::abs(int((argb >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

class CookDaySnapshot : public level_test::CookDay {};

TEST_F(CookDaySnapshot, TheTableAndThePanelAreDrawnAndSaved) {
  game_->StartLevel(0, 0, 150, 10);
  game_->AddMoney(40);
  for (int i = 0; i < 3; ++i) game_->CountCustomer();
  game_->GetPanel().UpdateCounters();
  for (int i = 0; i < 25; ++i) game_->Update(0.02f);  // the hint button has popped up
  const std::vector<uint32_t> pixels = DrawInto(kWidth, kHeight, [&] {
    game_->Draw();
    game_->DrawOver();
  });
  EXPECT_TRUE(Near(At(pixels, 302, 526), 0xFFE4572E)) << std::hex << At(pixels, 302, 526);  // a tomato
  EXPECT_TRUE(Near(At(pixels, 700, 380), 0xFFC98B55)) << std::hex << At(pixels, 700, 380);  // the counter
  EXPECT_TRUE(Near(At(pixels, 1012, 200), 0xFFFFF3D6)) << std::hex << At(pixels, 1012, 200);  // the panel board
  EXPECT_TRUE(Near(At(pixels, 911, 500), 0xFFF6E2B8)) << std::hex << At(pixels, 911, 500);  // the order column

  const auto folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePngFile((folder / "cook_day_joe.png").string(),
                           anim_test::OverBackground(pixels, kWidth, kHeight, 0xFF000000)));
}

}  // namespace
