#include "anim/models/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "anim/core/animator.h"
#include "anim/models/camera_transform.h"
#include "engine/sprite/sprite.h"
#include "engine/assets/texture_pool.h"
#include "engine/xml/xml_node.h"
#include "tests/anim/readback_fixture.h"

namespace {

struct CameraValues {
  TVec2 size, pos, shift;
  float scale, angle;
};

CameraValues Loaded(std::initializer_list<std::pair<const char*, const char*>> attributes) {
  TXmlNode node("MODEL");
  for (auto [name, value] : attributes) node.SetAttribute(name, value);
  CCamera camera("camera");
  camera.Load(node);
  return {camera.size.GetValue(), camera.pos.GetValue(), camera.shift.GetValue(), camera.scale.GetValue(),
          camera.angle.GetValue()};
}

void ExpectVec(const TVec2& actual, float x, float y) {
  EXPECT_FLOAT_EQ(actual.x, x);
  EXPECT_FLOAT_EQ(actual.y, y);
}

}  // namespace

TEST(Camera, AttributesCountInPairsAndPositionsAreTruncated) {
  CameraValues plain = Loaded({});
  ExpectVec(plain.size, 512, 384);
  ExpectVec(plain.pos, 512, 384);
  ExpectVec(plain.shift, 0, 0);
  EXPECT_EQ(plain.scale, 1.0f);
  EXPECT_EQ(plain.angle, 0.0f);

  ExpectVec(Loaded({{"x", "100"}}).pos, 512, 384);  // half a pair is no pair
  ExpectVec(Loaded({{"x", "100.7"}, {"y", "50"}}).pos, 100, 50);
  ExpectVec(Loaded({{"x", "-3.7"}, {"y", ""}}).pos, 512, 384);
  ExpectVec(Loaded({{"size_x", "800.9"}, {"size_y", "-600.5"}}).size, 800, -600);
  ExpectVec(Loaded({{"shift_x", "4.5"}, {"shift_y", "7"}}).shift, 4, 7);
  CameraValues turned = Loaded({{"scale", "1.75"}, {"angle", "-0.5"}});
  EXPECT_FLOAT_EQ(turned.scale, 1.75f);  // not truncated
  EXPECT_FLOAT_EQ(turned.angle, -0.5f);
}

TEST(Camera, AnimationsReachItsHandlesAndUseIsUnreachable) {
  anim_test::AssetFolder folder;
  folder.Write("assets/cam.xml", R"(<ANIMATOR>
  <MODEL type="camera" id="camera" x="100" y="200" scale="2"/>
  <ANIMATION name="pan">
    <FUNC type="2d" name="move" handle="camera.pos" linear="true">
      <POINT t="0" x="100" y="200"/><POINT t="1" x="300" y="200"/>
    </FUNC>
  </ANIMATION>
</ANIMATOR>)");
  CAnimator animator;
  animator.Load("cam.xml", false);
  ASSERT_NE(CastByTag<CCamera>(animator.GetHandle("camera")), nullptr);
  EXPECT_EQ(animator.GetHandle("camera.use"), nullptr);
  EXPECT_EQ(animator.GetHandleFloat("camera.scale"), 2.0f);

  TCameraHandles camera = TCameraHandles::Find(animator);
  ASSERT_TRUE(camera.pos && camera.scale && camera.angle);
  EXPECT_TRUE(camera.HasTransform());
  animator.SetAnimation("pan");
  animator.Update(0.5f);
  ExpectVec(camera.pos->GetValue(), 200, 200);

  CAnimator empty;
  EXPECT_FALSE(TCameraHandles::Find(empty).Any());
}

TEST(CameraTransform, MapsPointsBothWays) {
  CVectorHandle pos("pos");
  CFloatHandle scale("scale"), angle("angle");
  pos.SetValue(TVec2(512, 384));
  scale.SetValue(1.0f);
  const TCameraHandles none;
  const TCameraHandles camera{&pos, &scale, &angle};
  ExpectVec(CameraToScreen(none, TVec2(7, 9)), 7, 9);
  ExpectVec(CameraFromScreen(none, TVec2(7, 9)), 7, 9);
  ExpectVec(CameraToScreen(camera, TVec2(522, 384)), 522, 384);  // centred, unscaled: identity
  EXPECT_FALSE(camera.HasTransform());

  scale.SetValue(2.0f);
  ExpectVec(CameraToScreen(camera, TVec2(522, 384)), 532, 384);
  ExpectVec(CameraFromScreen(camera, TVec2(532, 384)), 522, 384);

  pos.SetValue(TVec2(100, 50));
  scale.SetValue(1.0f);
  angle.SetValue(static_cast<float>(M_PI / 2));
  const TVec2 turned = CameraToScreen(camera, TVec2(110, 50));  // 10 right of the camera turns to 10 down
  EXPECT_NEAR(turned.x, 512, 1e-3);
  EXPECT_NEAR(turned.y, 394, 1e-3);
  const TVec2 back = CameraFromScreen(camera, turned);
  EXPECT_NEAR(back.x, 110, 1e-3);
  EXPECT_NEAR(back.y, 50, 1e-3);

  // Without a position, scale turns about the origin.
  const TCameraHandles scaleOnly{nullptr, &scale, nullptr};
  scale.SetValue(3.0f);
  ExpectVec(CameraToScreen(scaleOnly, TVec2(2, 5)), 6, 15);
  scale.SetValue(0.0f);
  ExpectVec(CameraFromScreen(camera, TVec2(1, 2)), 100, 50);  // no inverse: the camera's position
}

using CameraDrawing = anim_test::ReadbackTest;

TEST_F(CameraDrawing, PositionScaleAndAngleMoveWhatIsDrawn) {
  constexpr uint32_t kTeal = 0xFF29A19Cu;
  Assets().Png("assets/dot.png", 4, 4, [](int, int) { return kTeal; });
  TSprite sprite;
  sprite.SetTexture(GetAssetManager()->GetGlobalPool()->GetTexture("dot"));
  sprite.SetCentre(0, 0);
  sprite.position = {110, 60, 0};  // a 4 x 4 square, its corner 10 right and 10 down of the camera
  sprite.UpdateTransform();

  CVectorHandle pos("pos");
  CFloatHandle scale("scale"), angle("angle");
  pos.SetValue(TVec2(100, 50));
  scale.SetValue(1.0f);
  const TCameraHandles camera{&pos, &scale, &angle};
  auto drawn = [&] {
    return DrawInto(1024, 768, [&] {
      const TRenderState& state = Device().CurrentState();
      Device().SetTransforms(state.world, state.projection, CameraViewMatrix(camera));
      sprite.Draw();
    });
  };
  auto covered = [](const std::vector<uint32_t>& pixels) {
    int left = 1024, top = 768, right = -1, bottom = -1;
    for (int y = 0; y < 768; ++y) {
      for (int x = 0; x < 1024; ++x) {
        if ((pixels[y * 1024 + x] >> 24) < 0x80) continue;
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
      }
    }
    return std::array<int, 4>{left, top, right + 1, bottom + 1};
  };

  const auto moved = drawn();
  EXPECT_EQ(covered(moved), (std::array<int, 4>{522, 394, 526, 398}));
  EXPECT_EQ(moved[395 * 1024 + 523], kTeal);

  // The half-pixel shift of the world transform goes through the camera as well, as it
  // does for a window: scaled by 2 it moves the square by a whole pixel.
  scale.SetValue(2.0f);
  EXPECT_EQ(covered(drawn()), (std::array<int, 4>{531, 403, 539, 411}));

  scale.SetValue(1.0f);
  angle.SetValue(static_cast<float>(M_PI / 2));  // (9.5, 9.5)-(13.5, 13.5) turns to (-13.5, 9.5)-(-9.5, 13.5)
  EXPECT_EQ(covered(drawn()), (std::array<int, 4>{499, 394, 503, 398}));
}
