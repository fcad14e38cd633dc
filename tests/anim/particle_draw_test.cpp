// Particle systems drawn on the real (offscreen) device and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "anim/particles/particle_models.h"
#include "tests/anim/particle_fixtures.h"
#include "tests/anim/readback_fixture.h"

using particle_test::Xml;

namespace {

class ParticleDrawTest : public anim_test::ReadbackTest {
 protected:
  // Two particles of the colour, 8 x 8 at (8, 8), one on the other, alive and drawn.
  std::unique_ptr<CParticleSystem> Pair(const std::string& attributes, const char* colour) {
    Xml xml(R"(<MODEL max_particle="2" emission="2" )" + attributes + R"(><CREATE>
        <CPOS type="value" x="8" y="8"/><CVEL type="value"/><CACC type="value"/><CGRAV type="value"/>
        <CTANACC type="value"/><CAGE type="value" val="10"/><CSIZE type="value" val="8"/>
        <CANGLE type="value"/></CREATE>
        <UPDATE><COLOR>)" + std::string(colour) + R"(</COLOR><SIZE><POINT t="0" val="1"/></SIZE></UPDATE></MODEL>)");
    auto system = std::make_unique<CParticleSystem>(nullptr, "pair");
    system->Load(xml.First());
    system->Update(0.1f);
    system->Update(0.1f);
    EXPECT_EQ(system->GetVertexCount(), 12);
    return system;
  }

  // Draws over the background in a 16 x 16 target; the blend and filter modes are
  // those left set by the draw.
  std::vector<uint32_t> DrawOn(uint32_t background, IParticleSystem& system) {
    return DrawInto(16, 16, [&] {
      Device().Clear(background);
      system.Draw();
      blendAfterDraw = Device().CurrentState().blendMode;
      filterAfterDraw = Device().CurrentState().filterMode;
    });
  }

  int blendAfterDraw = -1;
  int filterAfterDraw = -1;
};

::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > 2) {
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(ParticleDrawTest, AdditiveParticlesBrightenEachOtherWhereNormalOnesCover) {
  Assets().Png("assets/white.png", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
  const char* halfRed = R"(<CLR r="255" g="0" b="0" a="128" t="0"/>)";
  auto normal = Pair(R"(tex="white")", halfRed);
  auto additive = Pair(R"(tex="white" rend_type="add")", halfRed);
  const uint32_t background = 0xFF000080u;
  const auto n = DrawOn(background, *normal);
  EXPECT_EQ(blendAfterDraw, 0);
  EXPECT_EQ(filterAfterDraw, 1);
  const auto a = DrawOn(background, *additive);
  EXPECT_EQ(blendAfterDraw, 1);  // the mode stays set after the draw
  // Normal: each layer covers half of what is below. Additive: red adds up, blue stays.
  EXPECT_TRUE(Near(n[8 * 16 + 8], 0xFFBF0020u));
  EXPECT_TRUE(Near(a[8 * 16 + 8], 0xFFFF0080u));
  EXPECT_TRUE(Near(n[1 * 16 + 1], background));  // outside the particles
  EXPECT_TRUE(Near(a[1 * 16 + 1], background));

  // No texture, or nothing alive: nothing drawn.
  auto bare = Pair("", halfRed);
  EXPECT_TRUE(Near(DrawOn(background, *bare)[8 * 16 + 8], background));
  additive->SetEmission(0);
  additive->Update(20);
  additive->Update(0.1f);
  EXPECT_EQ(additive->GetVertexCount(), 0);
  EXPECT_TRUE(Near(DrawOn(background, *additive)[8 * 16 + 8], background));
}

// Mends: a quad on an atlas item showed the whole page.
TEST_F(ParticleDrawTest, AnAtlasItemTextureDrawsOnlyItsItem) {
  // Page 16 x 8: red left half, teal right half; the item "spark" is the right half.
  Assets().Png("assets/fx/page.png", 16, 8, [](int x, int) { return x < 8 ? 0xFFE4572Eu : 0xFF29A19Cu; });
  Assets().Write("assets/fx/batch.xml", R"(<BATCH name="page"><ITEM id="spark" left="8" top="0" right="16" bottom="8"/></BATCH>)");
  auto system = Pair(R"(tex="fx/spark")", R"(<CLR r="255" g="255" b="255" a="255" t="0"/>)");
  ASSERT_TRUE(system->GetTexture().IsSet());
  const auto pixels = DrawOn(0xFF000000u, *system);
  for (int y = 5; y <= 10; ++y) {
    for (int x = 5; x <= 10; ++x) EXPECT_TRUE(Near(pixels[y * 16 + x], 0xFF29A19Cu)) << x << "," << y;
  }
}
