// Plays the demo animations of the mesh flag, the fog bank and the fireworks show from
// the repository's assets, checks that each shows something where it should, and
// writes the pictures into the build folder ("snapshots/") for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "engine/assets/image_file.h"
#include "platform/runtime/random.h"
#include "tests/anim/readback_fixture.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr uint32_t kDusk = 0xFF2B3A55u;

// Pixels of the rectangle that something was drawn on.
int DrawnIn(const std::vector<uint32_t>& pixels, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) count += pixels[static_cast<size_t>(y) * kWidth + x] >> 24 != 0 ? 1 : 0;
  }
  return count;
}

struct Demo {
  const char* file;
  const char* animation;  // "" for none
  float seconds;
  int left, top, right, bottom;  // where something must show
};

}  // namespace

using WeatherDemos = anim_test::ReadbackTest;

TEST_F(WeatherDemos, FlagFogAndFireworksAreDrawnAndSaved) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(testing_support::SourceDir());
  const auto folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);
  SeedRand(1);
  const Demo demos[] = {
      {"effects/demo_flag.xml", "breeze", 1.2f, 512, 268, 608, 332},
      {"effects/demo_fog.xml", "", 2.0f, 200, 560, 800, 620},
      {"effects/demo_fireworks.xml", "start", 1.0f, 100, 40, 924, 440},
  };
  for (const Demo& demo : demos) {
    SCOPED_TRACE(demo.file);
    CAnimator animator;
    animator.Load(demo.file, false);
    ASSERT_FALSE(animator.Models().empty());
    if (*demo.animation) animator.SetAnimation(demo.animation);
    for (float t = 0; t < demo.seconds; t += 1.0f / 30) animator.Update(1.0f / 30);
    const std::vector<uint32_t> pixels = DrawInto(kWidth, kHeight, [&] { animator.Draw(); });
    EXPECT_GT(DrawnIn(pixels, demo.left, demo.top, demo.right, demo.bottom), 50);
    const std::string name = std::filesystem::path(demo.file).stem().string();
    EXPECT_TRUE(WritePngFile((folder / (name + ".png")).string(),
                             anim_test::OverBackground(pixels, kWidth, kHeight, kDusk)));
  }
  SeedRand(1);
  std::filesystem::current_path(previous);
}
