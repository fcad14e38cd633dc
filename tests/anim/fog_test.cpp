/*
 * Checks the fog model: the vertices built for each layer, how alpha and drift change from layer
 * to layer, and how Update scrolls the texture coordinates. The tests load a fog from XML through
 * LoadFog and read its layers directly, without drawing. The last test draws into a small target
 * and compares pixels, so that vertices, texture repeat and blend mode are seen working together.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "anim/models/fog.h"
#include "tests/anim/readback_fixture.h"
#include "tests/anim/xml_text.h"

using anim_test::LoadAnimatorText;

namespace {

// Uses EXPECT, since gtest's ASSERT macros need a void function; a failed cast hands the caller a
// null pointer.
CFog* LoadFog(CAnimator& animator, const std::string& attributes) {
  LoadAnimatorText(animator, "<ANIMATOR><MODEL type=\"fog\" id=\"fog\" " + attributes + "/></ANIMATOR>");
  CFog* fog = dynamic_cast<CFog*>(animator.GetModel("fog"));
  EXPECT_NE(fog, nullptr);
  return fog;
}

uint8_t AlphaOf(const TVertex& v) { return static_cast<uint8_t>(v.colour >> 24); }

TEST(Fog, LayerGeometryFadesAcrossTheBorder) {
  CAnimator animator;
  CFog* fog = LoadFog(animator,
                      R"(x="50" y="20" w="100" h="40" border_x="0.1" border_y="0.25" trans="1" layers="1" r="300" g="2.9" b="3")");
  ASSERT_EQ(fog->Layers().size(), 1u);
  // The borders are shares of the size: 0.1 of 100 and 0.25 of 40 are both 10. The outer corners
  // have alpha 0 and the inner ones full alpha. Positions are relative to the layer, so the x of
  // 50 and y of 20 do not appear in them.
  struct Corner { float x, y, u, v; uint8_t alpha; };
  const Corner oTL{0, 0, 0, 0, 0}, oTR{100, 0, 1, 0, 0}, oBL{0, 40, 0, 1, 0}, oBR{100, 40, 1, 1, 0};
  const Corner iTL{10, 10, 0.1f, 0.25f, 255}, iTR{90, 10, 0.9f, 0.25f, 255}, iBL{10, 30, 0.1f, 0.75f, 255},
      iBR{90, 30, 0.9f, 0.75f, 255};
  // Ten triangles: the fifth and sixth fill the middle, and the other eight form the fading
  // border, two on each side.
  const Corner expected[30] = {oTL, oTR, iTL, iTL, oTR, iTR, oTL, iTL, oBL, oBL, iTL, iBL, iTL, iTR, iBL,
                               iBL, iTR, iBR, iTR, oTR, iBR, iBR, oTR, oBR, oBL, iBL, iBR, oBL, iBR, oBR};
  const CFog::TLayer& layer = fog->Layers().front();
  // The buffer only points at the vertices, so it must refer to this layer's own ones after the
  // layers have been put in their list.
  EXPECT_EQ(layer.buffer.vertices, layer.vertices.data());
  EXPECT_EQ(layer.buffer.count, 30);
  for (int i = 0; i < 30; ++i) {
    const TVertex& v = layer.vertices[i];
    EXPECT_FLOAT_EQ(v.x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(v.y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(v.z, 0) << i;
    EXPECT_FLOAT_EQ(v.u, expected[i].u) << i;
    EXPECT_FLOAT_EQ(v.v, expected[i].v) << i;
    EXPECT_EQ(AlphaOf(v), expected[i].alpha) << i;
    // 300 is 256 + 44, and 44 is 0x2C.
    EXPECT_EQ(v.colour & 0xFFFFFFu, 0x2C0203u) << i;  // low 8 bits of 300, integer part of 2.9
  }
}

TEST(Fog, LayerAlphasHalveAndUpperLayersDriftFaster) {
  struct Case {
    std::string attributes;
    std::vector<int> alphas;
    std::vector<float> du, dv;
  };
  // The first alpha is trans times 255, cut to a whole number, and each further layer has half the
  // one before. The cut to 8 bits comes after the halving: 1.2 gives 306, stored as 50, but the
  // second layer has 153. A speed of 100 is 0.01 texture lengths a second for the first layer. How
  // much faster the others are depends on the number of layers: 7 times for the second of two, 3
  // and 9 times in a set of three.
  const Case cases[] = {
      {R"(layers="1" trans="0.5" dir="up" speed="100")", {127}, {0}, {0.01f}},
      {R"(layers="2" trans="1" dir="left" speed="100")", {255, 127}, {0.01f, 0.07f}, {0, 0}},
      {R"(layers="3" trans="0.5" dir="down" speed="100")", {127, 63, 31}, {0, 0, 0}, {-0.01f, -0.03f, -0.09f}},
      {R"(layers="3" trans="1.2" dir="right" speed="100")", {50, 153, 76}, {-0.01f, -0.03f, -0.09f}, {0, 0, 0}},
      {R"(layers="4" trans="1" dir="sideways" speed="100")", {255, 127, 63, 31}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {R"(layers="65537" trans="1" dir="up" speed="100")", {255}, {0}, {0.01f}},  // 16-bit count
      {R"(layers="0" trans="1" dir="up" speed="100")", {}, {}, {}},
      {R"(layers="-2" trans="1" dir="up" speed="100")", {}, {}, {}},
  };
  for (const Case& c : cases) {
    CAnimator animator;
    CFog* fog = LoadFog(animator, R"(x="0" y="0" w="10" h="10" )" + c.attributes);
    std::vector<int> alphas;
    std::vector<float> du, dv;
    for (const CFog::TLayer& layer : fog->Layers()) {
      // Vertex 2 is an inner corner; vertices 0 and 1 lie on the outer edge, where alpha is 0 in
      // every layer.
      alphas.push_back(AlphaOf(layer.vertices[2]));
      du.push_back(layer.du);
      dv.push_back(layer.dv);
    }
    EXPECT_EQ(alphas, c.alphas) << c.attributes;
    ASSERT_EQ(du.size(), c.du.size()) << c.attributes;
    for (size_t i = 0; i < du.size(); ++i) {
      EXPECT_FLOAT_EQ(du[i], c.du[i]) << c.attributes << " layer " << i;
      EXPECT_FLOAT_EQ(dv[i], c.dv[i]) << c.attributes << " layer " << i;
    }
  }
}

TEST(Fog, ScrollingKeepsCoordinatesWithinTwoRepeats) {
  CAnimator animator;
  CFog* fog = LoadFog(animator, R"(x="0" y="0" w="10" h="10" layers="1" trans="1" dir="up" speed="100")");
  const CFog::TLayer& layer = fog->Layers().front();
  animator.Update(1.0f);  // one texture height in 100 s
  EXPECT_FLOAT_EQ(layer.vertices[0].v, 0.01f);
  EXPECT_FLOAT_EQ(layer.vertices[0].u, 0.0f);
  animator.Update(150.0f);
  EXPECT_NEAR(layer.vertices[0].v, 1.51f, 1e-5);
  // Vertex 29 started at 1 and is at 3.11 here. It goes back by the same 2 as vertex 0, so the
  // distance between them, and with it the picture, is unchanged.
  animator.Update(60.0f);  // 2.11: back by two repeats, every vertex alike
  EXPECT_NEAR(layer.vertices[0].v, 0.11f, 1e-5);
  EXPECT_NEAR(layer.vertices[29].v, 1.11f, 1e-5);

  CAnimator still;
  // An empty direction gives no drift, whatever the speed.
  CFog* calm = LoadFog(still, R"(x="0" y="0" w="10" h="10" layers="1" trans="1" dir="" speed="100")");
  still.Update(5.0f);
  EXPECT_FLOAT_EQ(calm->Layers().front().vertices[29].u, 1.0f);
  EXPECT_FLOAT_EQ(calm->Layers().front().vertices[29].v, 1.0f);
}

using FogReadback = anim_test::ReadbackTest;

TEST_F(FogReadback, LayerRepeatsItsTextureAsItScrollsAndBlendsNormally) {
  constexpr uint32_t kRed = 0xFFE4572Eu, kTeal = 0xFF29A19Cu;
  Assets().Png("assets/fx/mist.png", 2, 1, [&](int x, int) { return x == 0 ? kRed : kTeal; });
  CAnimator animator;
  // x and y give the centre: at (2, 1) a layer of 4 by 2 covers the whole target. A speed of 10000
  // is one texture width a second.
  CFog* fog = LoadFog(animator,
                      R"(texture="fx/mist" x="2" y="1" w="4" h="2" layers="1" trans="1" r="255" g="255" b="255" dir="left" speed="10000")");
  ASSERT_NE(fog->Texture().Get(), nullptr);
  auto row = [&](int32_t* blend) {
    const auto pixels = DrawInto(4, 2, [&] {
      // Starting from mode 1 shows that the fog sets its own mode; without this line a 0 could
      // simply be the value from before.
      Device().SetBlendMode(1);  // left over by an additive model
      animator.Draw();
      *blend = Device().CurrentState().blendMode;
    });
    // The first four of the eight pixels are the top row.
    return std::vector<uint32_t>(pixels.begin(), pixels.begin() + 4);
  };
  int32_t blend = -1;
  EXPECT_EQ(row(&blend), (std::vector<uint32_t>{kRed, kRed, kTeal, kTeal}));
  EXPECT_EQ(blend, 0);
  animator.Update(0.5f);  // half a texture width: the left texel wraps round to the right
  EXPECT_EQ(row(&blend), (std::vector<uint32_t>{kTeal, kTeal, kRed, kRed}));
  animator.Update(2.0f);  // 2.5 repeats, brought back to 0.5: the same picture
  EXPECT_FLOAT_EQ(fog->Layers().front().vertices[0].u, 0.5f);
  EXPECT_EQ(row(&blend), (std::vector<uint32_t>{kTeal, kTeal, kRed, kRed}));
}

}  // namespace
