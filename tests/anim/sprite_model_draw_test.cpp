// Sprite models drawn on the real (offscreen) device and read back.

#include <gtest/gtest.h>

#include "tests/anim/sprite_fixtures.h"

using sprite_test::At;
using sprite_test::Channel;
using sprite_test::kRed;
using sprite_test::kTeal;

namespace {

// The two-coloured picture makes size and turning visible in single pixels; the plain ones serve
// for blending and position, where one sample is enough.
class SpriteModelDraw : public anim_test::ReadbackTest {
 protected:
  void SetUp() override {
    ReadbackTest::SetUp();
    // A skip raised in the base set-up ends just that function, so this one has to check for it
    // before going on.
    if (IsSkipped()) return;
    // 4 x 4: left half red, right half teal.
    Assets().Png("assets/halves.png", 4, 4, [](int x, int) { return x < 2 ? kRed : kTeal; });
    sprite_test::Picture(Assets(), "teal", 8, 8, kTeal);
    sprite_test::Picture(Assets(), "red", 8, 8, kRed);
  }
};

}  // namespace

TEST_F(SpriteModelDraw, PositionScaleAngleAndAlphaReachThePixels) {
  auto animator = sprite_test::LoadAnimation(Assets(), "m.xml", R"(<ANIMATOR>
    <MODEL type="sprite" id="big" texture="halves" x="20" y="12" scale="2"/>
    <MODEL type="sprite" id="turned" texture="halves" x="40" y="12.5" angle="1.5707963"/>
    <MODEL type="sprite" id="faint" texture="red" x="60" y="12" trans="0.5"/>
  </ANIMATOR>)");
  animator->Update(0);
  const auto pixels = DrawInto(80, 24, [&] { animator->Draw(); });
  // Scaled 2: 8 x 8 pixels around (20, 12); inside each half the colour is pure.
  EXPECT_EQ(At(pixels, 80, 17, 12), kRed);
  EXPECT_EQ(At(pixels, 80, 22, 12), kTeal);
  // The square covers columns 16 to 23 and rows 8 to 15. Unscaled it would cover columns 18 to 21,
  // so the hits at 17 and 22 need the scale, while 14, 25 and row 6 bound it from outside.
  EXPECT_EQ(At(pixels, 80, 14, 12), 0u);
  EXPECT_EQ(At(pixels, 80, 25, 12), 0u);
  EXPECT_EQ(At(pixels, 80, 20, 6), 0u);
  // A quarter turn puts the halves above each other.
  const uint32_t top = At(pixels, 80, 40, 11), bottom = At(pixels, 80, 40, 13);
  // Either order passes, so the direction of the turn is left open. The centre at y 12.5 puts the
  // border between the halves inside row 12, which is why rows 11 and 13 are sampled.
  EXPECT_TRUE((top == kRed && bottom == kTeal) || (top == kTeal && bottom == kRed)) << std::hex << top << " " << bottom;
  EXPECT_EQ(At(pixels, 80, 37, 12), 0u);
  // Half alpha: colour and coverage halved over the cleared target.
  const uint32_t faint = At(pixels, 80, 60, 12);
  EXPECT_NEAR(Channel(faint, 24), 127, 2) << std::hex << faint;
  EXPECT_NEAR(Channel(faint, 16), 0xE4 / 2, 2) << std::hex << faint;
}

// The same red lies over the same teal twice, 16 pixels apart, so the blend mode is the one
// difference between the two samples.
TEST_F(SpriteModelDraw, AdditiveSpritesAddTheirColour) {
  auto animator = sprite_test::LoadAnimation(Assets(), "add.xml", R"(<ANIMATOR>
    <MODEL type="sprite" id="ground" texture="teal" x="8" y="4"/>
    <MODEL type="sprite" id="ground2" texture="teal" x="24" y="4"/>
    <MODEL type="sprite" id="normal" texture="red" x="8" y="4"/>
    <MODEL type="sprite" id="added" texture="red" x="24" y="4" rend_type="add"/>
  </ANIMATOR>)");
  animator->Update(0);
  const auto pixels = DrawInto(32, 8, [&] { animator->Draw(); });
  EXPECT_EQ(At(pixels, 32, 8, 4), kRed);
  const uint32_t sum = At(pixels, 32, 24, 4);
  EXPECT_EQ(Channel(sum, 16), 0xFF) << std::hex << sum;  // 0x29 + 0xE4, saturated
  // Green is 161 + 87 = 248 and blue 156 + 46 = 202, both below 255, so these two show the real
  // sum where red only shows the limit.
  EXPECT_NEAR(Channel(sum, 8), 0xA1 + 0x57, 1) << std::hex << sum;
  EXPECT_NEAR(Channel(sum, 0), 0x9C + 0x2E, 1) << std::hex << sum;
}

TEST_F(SpriteModelDraw, AlonerIgnoresTheCameraTransform) {
  auto animator = sprite_test::LoadAnimation(Assets(), "cam.xml", R"(<ANIMATOR>
    <MODEL type="sprite" id="follows" texture="red" x="8" y="4"/>
    <MODEL type="aloner" id="alone" texture="teal" x="8" y="12"/>
  </ANIMATOR>)");
  animator->Update(0);
  // The start values differ, so the comparison fails if the drawing callback never runs.
  size_t depthBefore = 0, depthAfter = 1;
  const auto pixels = DrawInto(48, 16, [&] {
    // A camera that moves everything 24 pixels to the right.
    TMatrix4 camera = Device().GetMatrix(2);
    camera.Translate(24, 0);
    // The other two matrices are handed back as they were read, so the camera is the one change.
    Device().SetTransforms(camera, Device().GetMatrix(0), Device().GetMatrix(1));
    depthBefore = Device().StateDepth();
    animator->Draw();
    depthAfter = Device().StateDepth();
  });
  EXPECT_EQ(depthAfter, depthBefore);
  // Each sprite is checked at both places: the red one has moved from column 8 to 32, the teal one
  // has stayed at 8.
  EXPECT_EQ(At(pixels, 48, 32, 4), kRed);
  EXPECT_EQ(At(pixels, 48, 8, 4), 0u);
  EXPECT_EQ(At(pixels, 48, 8, 12), kTeal);
  EXPECT_EQ(At(pixels, 48, 32, 12), 0u);
}
