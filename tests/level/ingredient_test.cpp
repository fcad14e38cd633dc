// Ingredients on the table, drawn on the real device and read back: the left half of
// their atlas picture at natural size, their fades and their hit tests.

#include <gtest/gtest.h>

#include <optional>

#include "engine/render/render_device.h"

#include "game/level/game.h"
#include "game/level/place.h"
#include "tests/anim/readback_fixture.h"
#include "tests/level/fake_day_host.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// One ingredient "cheese" at (10, 10): an 8 x 4 picture at (4, 2) of a 16 x 8 page. Its
// left half is red with a transparent first column, its right half green.
class Ingredients : public anim_test::ReadbackTest {
 protected:
  void SetUp() override {
    anim_test::ReadbackTest::SetUp();
    if (IsSkipped()) return;
    Assets().Png("assets/levels/t/page.png", 16, 8, [](int x, int y) -> uint32_t {
      if (x < 4 || x >= 12 || y < 2 || y >= 6) return 0u;
      if (x == 4) return 0u;
      return x < 8 ? kRed : kGreen;
    });
    Assets().Write("assets/levels/t/batch.xml",
                   "<BATCH name=\"page\"><ITEM id=\"cheese\" left=\"4\" top=\"2\" right=\"12\" bottom=\"6\"/></BATCH>");
    Assets().Write("assets/levels/t/level.xml",
                   "<LEVEL><INGR id=\"c\" type=\"cheese\" tex=\"cheese\" x=\"10\" y=\"10\" level=\"1\"/></LEVEL>");
    game_ = std::make_unique<CGame>();
    game_->LoadLevel("t", &host_);
    game_->StartLevel(0, 0, 100, 3);
    ingredient_ = game_->FindPlace("c")->GetIngredient();
    ASSERT_NE(ingredient_, nullptr);
  }
  void TearDown() override {
    game_.reset();
    anim_test::ReadbackTest::TearDown();
  }

  level_test::FakeDayHost host_;
  std::unique_ptr<CGame> game_;
  CIngridient* ingredient_ = nullptr;
};

TEST_F(Ingredients, DrawTheLeftHalfAtNaturalSize) {
  const auto pixels = DrawInto(32, 32, [&] { game_->Draw(); });
  auto at = [&](int x, int y) { return pixels[size_t(y) * 32 + size_t(x)]; };
  EXPECT_EQ(at(10, 11) >> 24, 0u);  // the transparent first column
  EXPECT_EQ(at(11, 10), kRed);
  EXPECT_EQ(at(13, 13), kRed);
  EXPECT_EQ(at(14, 11), 0u);  // the right half is not drawn
  EXPECT_EQ(at(12, 14), 0u);  // nor anything below the picture
}

namespace {

// A full screen of 1280 x 1024: the logical screen is drawn at 1.25 times its size.
class ScaledFullScreen {
 public:
  explicit ScaledFullScreen(TRenderDevice* device)
      : device_(device), hooks_(RenderDeviceHooks()), size_(g_fullscreenSize) {
    TRenderDeviceHooks fullscreen = hooks_;
    fullscreen.isFullscreen = [] { return true; };
    InstallRenderDeviceHooks(fullscreen);
    g_fullscreenSize = TVec2(1280.0f, 1024.0f);
    UpdateViewport(device_);
  }
  ~ScaledFullScreen() {
    InstallRenderDeviceHooks(hooks_);
    g_fullscreenSize = size_;
    UpdateViewport(device_);
  }

 private:
  TRenderDevice* device_;
  TRenderDeviceHooks hooks_;
  TVec2 size_;
};

}  // namespace

// Whatever scale the screen is drawn at, an ingredient is drawn point sampled (binding a
// page on a scaled screen turns linear filtering on).
TEST_F(Ingredients, DrawPointSampled) {
  TRenderDevice* device = GetRenderDevice();
  ASSERT_NE(device, nullptr);
  for (const bool scaled : {false, true}) {
    SCOPED_TRACE(scaled ? "scaled" : "natural size");
    std::optional<ScaledFullScreen> fullscreen;
    if (scaled) fullscreen.emplace(device);
    ASSERT_EQ(device->Letterbox().scaleY != 1.0f, scaled);
    DrawInto(32, 32, [&] {
      device->SetFilterMode(1);
      ingredient_->Draw();
      EXPECT_EQ(device->CurrentState().filterMode, 0);
    });
  }
}

TEST_F(Ingredients, HitOnlyOpaquePixelsOfTheLeftHalf) {
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {
      {11, 10, true}, {13, 13, true},                  // drawn pixels, corners included
      {10, 11, false},                                 // transparent
      {14, 11, false}, {16, 11, false},                // the right half
      {11, 14, false}, {9, 11, false}, {11, 9, false},  // outside
  };
  for (const Case& c : cases) EXPECT_EQ(ingredient_->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST_F(Ingredients, FadeOverTwoSecondsAndLeaveTheTableAfterFadingOut) {
  ingredient_->StartFadeIn();
  game_->Update(1.0f);
  EXPECT_FLOAT_EQ(ingredient_->alpha, 0.5f);
  auto half = DrawInto(32, 32, [&] { game_->Draw(); });
  EXPECT_NEAR(double(half[size_t(11) * 32 + 12] >> 24), 127.0, 1.0);
  game_->Update(1.1f);
  EXPECT_EQ(ingredient_->fade, CIngridient::kSteady);
  EXPECT_FLOAT_EQ(ingredient_->alpha, 1.0f);

  ingredient_->StartFadeOut();
  game_->Update(1.9f);
  EXPECT_EQ(game_->GetTableObjects().size(), 1u);
  game_->Update(0.2f);
  EXPECT_TRUE(game_->GetTableObjects().empty());
  EXPECT_EQ(game_->FindPlace("c")->GetIngredient(), nullptr);  // the place saw it go
}

}  // namespace
