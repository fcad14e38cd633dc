/*
 * Checks how a camera reads its XML attributes and how an animation drives it through an animator.
 * The first test loads bare cameras and compares their values with the defaults. The second loads
 * a whole animation file, looks up the camera's handles by path and plays a function on its
 * position.
 */
#include "anim/models/camera.h"

#include <gtest/gtest.h>


#include "anim/core/animator.h"
#include "engine/xml/xml_node.h"
#include "tests/anim/readback_fixture.h"

namespace {

struct CameraValues {
  TVec2 size, pos, shift;
  float scale, angle;
};

// Loads a new camera on every call, so attributes left out show the defaults and nothing carries
// over between checks.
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
  // An empty y counts as missing, so the valid x is dropped with it and the default pair stays.
  ExpectVec(Loaded({{"x", "-3.7"}, {"y", ""}}).pos, 512, 384);
  // Truncation goes toward zero: -600.5 becomes -600, not -601.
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

  ASSERT_NE(AsFloatHandle(animator.GetHandle("camera.angle")), nullptr);
  animator.SetAnimation("pan");
  animator.Update(0.5f);
  // At 0.5, halfway between the keys at 0 and 1, linear motion from x 100 to 300 gives 200; y is
  // 200 at both.
  ExpectVec(animator.GetHandleVector("camera.pos"), 200, 200);
}
