// Plays the demo animations under assets/effects and writes what they show at a few
// moments as PNG pictures into the build folder ("snapshots/"), for a person to look
// at; checks on the way that each one shows something where it should.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/assets/image_file.h"
#include "engine/text/font_manager.h"
#include "engine/util/string_util.h"
#include "tests/anim/sprite_fixtures.h"
#include "tests/support/test_support.h"

using sprite_test::At;

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr uint32_t kSky = 0xFFBFE3F0u;

struct Demo {
  const char* file;
  const char* animation;
  std::vector<float> times;
  // A point that must differ from the sky in the last picture.
  int x, y;
};

}  // namespace

// The repository's own assets (and its fonts, for the texts).
class DemoSnapshots : public anim_test::ReadbackTest {
 protected:
  void SetUp() override {
    ReadbackTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::create_directory_symlink(testing_support::SourceDir() / "assets", Assets().Root() / "assets");
    CreateFontManager();
    g_fontManager->LoadFonts("assets/fonts");
  }
  void TearDown() override {
    DestroyFontManager();
    ReadbackTest::TearDown();
  }
};

TEST_F(DemoSnapshots, DemoAnimationsAreDrawnAndSaved) {
  const auto folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);

  const Demo demos[] = {
      {"effects/panel_slide.xml", "show", {0.0f, 0.2f, 0.45f, 1.0f}, 512, 384},
      {"effects/panel_slide.ban", "show", {0.3f, 1.0f}, 512, 384},
      {"effects/button_pulse.xml", "pulse", {0.0f, 0.4f}, 512, 600},
      {"effects/button_pulse.ban", "pulse", {0.4f}, 512, 600},
      {"effects/spinner.xml", "spin", {0.0f, 0.1f, 0.2f, 0.3f}, 512, 384},
      {"effects/progress_dial.xml", "fill", {0.0f, 1.0f, 2.0f, 2.2f}, 600, 382},
  };
  for (const Demo& demo : demos) {
    SCOPED_TRACE(demo.file);
    CAnimator animator;
    animator.Load(demo.file, false);
    ASSERT_FALSE(animator.Models().empty());
    animator.SetAnimation(demo.animation);
    ASSERT_NE(animator.GetCurrentAnimation(), nullptr);
    float time = 0.0f;
    std::vector<uint32_t> last;
    for (float moment : demo.times) {
      while (time + 1e-4f < moment) {
        animator.Update(1.0f / 30.0f);
        time += 1.0f / 30.0f;
      }
      animator.Update(0.0f);
      last = DrawInto(kWidth, kHeight, [&] { animator.Draw(); });
      std::string name = demo.file;
      std::replace(name.begin(), name.end(), '/', '_');
      std::replace(name.begin(), name.end(), '.', '_');
      EXPECT_TRUE(WritePngFile((folder / FormatString("%s_%04d.png", name.c_str(), static_cast<int>(moment * 1000))).string(),
                               anim_test::OverBackground(last, kWidth, kHeight, kSky)));
    }
    EXPECT_NE(At(last, kWidth, demo.x, demo.y) >> 24, 0u) << "nothing drawn at the demo's place";
  }
}
