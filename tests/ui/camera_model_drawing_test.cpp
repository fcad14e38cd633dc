// The camera model of an animation file moving, zooming and turning what its window
// draws, read back from a render texture.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "anim/models/talk_bubble.h"
#include "engine/assets/asset_manager.h"
#include "tests/anim/readback_fixture.h"
#include "ui/window.h"

namespace {

using CameraModelDrawing = anim_test::ReadbackTest;

// Left, top, right and bottom (exclusive) of the opaque pixels of a 1024 × 768 picture.
std::array<int, 4> Covered(const std::vector<uint32_t>& pixels) {
  int left = 1024, top = 768, right = -1, bottom = -1;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      if ((pixels[y * 1024 + x] >> 24) < 0x80) continue;
      left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
  }
  return {left, top, right + 1, bottom + 1};
}

}  // namespace

TEST_F(CameraModelDrawing, PositionScaleAndAngleMoveWhatTheWindowDraws) {
  constexpr uint32_t kTeal = 0xFF29A19Cu;
  Assets().Png("assets/dot.png", 4, 4, [](int, int) { return kTeal; });
  // A 4 × 4 square (a bubble that is all middle) 10 right and 10 down of the camera.
  Assets().Write("assets/scene.xml", R"(<ANIMATOR>
  <MODEL type="camera" id="camera" x="100.9" y="50"/>
  <MODEL type="talk_bubble" id="dot" tex="dot" trans="1" left_cent="0" right_cent="4" top_cent="0"
         bottom_cent="4" right_out="4" bottom_out="4" angle_top="4"/>
</ANIMATOR>)");
  TWindow window;
  window.LoadAnimator("scene.xml", GetAssetManager()->GetGlobalPool());
  CAnimator& animator = window.GetAnimator();
  ASSERT_NE(animator.GetHandle("camera.pos"), nullptr);
  AsVectorHandle(animator.GetHandle("dot.pos"))->SetValue(TVec2(112, 62));
  AsVectorHandle(animator.GetHandle("dot.size"))->SetValue(TVec2(4, 4));
  auto drawn = [&] {
    window.Update(0);
    return Covered(DrawInto(1024, 768, [&] { window.DrawTree(); }));
  };

  EXPECT_EQ(drawn(), (std::array<int, 4>{522, 394, 526, 398}));
  // The window's half-pixel shift goes through the camera too: scaled by 2 it moves the
  // square by a whole pixel.
  AsFloatHandle(animator.GetHandle("camera.scale"))->SetValue(2.0f);
  EXPECT_EQ(drawn(), (std::array<int, 4>{531, 403, 539, 411}));
  AsFloatHandle(animator.GetHandle("camera.scale"))->SetValue(1.0f);
  AsFloatHandle(animator.GetHandle("camera.angle"))->SetValue(static_cast<float>(M_PI / 2));
  EXPECT_EQ(drawn(), (std::array<int, 4>{499, 394, 503, 398}));
}
