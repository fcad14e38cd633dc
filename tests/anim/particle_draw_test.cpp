// Particle systems drawn on the real (offscreen) device and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "anim/particles/particle_models.h"
#include "platform/render/gpu_texture.h"
#include "tests/anim/particle_fixtures.h"

using particle_test::Xml;

namespace {

class ParticleDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = particle_test::SharedDevice();
    if (!device_) GTEST_SKIP() << "no OpenGL device here";
    folder_ = std::make_unique<particle_test::AssetFolder>();
  }
  void TearDown() override { folder_.reset(); }

  particle_test::AssetFolder& Folder() { return *folder_; }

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

  // Draws into a 16 x 16 target cleared to the background and reads it back.
  std::vector<uint32_t> DrawOn(uint32_t background, IParticleSystem& system) {
    TSafePointer<TTexture*> target = GetAssetManager()->CreateTexture("target", 16, 16, TTexture::kRenderTarget);
    EXPECT_TRUE(device_->PushRenderTexture(target->GetDeviceTexture(), 16, 16, target->GetKind()));
    device_->Clear(background);
    system.Draw();
    blendAfterDraw = device_->CurrentState().blendMode;
    filterAfterDraw = device_->CurrentState().filterMode;
    device_->EndRenderTarget();
    std::vector<uint32_t> pixels(256);
    EXPECT_TRUE(GpuReadTexture(target->GetDeviceTexture(), 0, 0, 16, 16, pixels.data()));
    return pixels;
  }

  TRenderDevice* device_ = nullptr;
  int blendAfterDraw = -1;
  int filterAfterDraw = -1;

 private:
  std::unique_ptr<particle_test::AssetFolder> folder_;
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
  Folder().Picture("white.png", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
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

TEST_F(ParticleDrawTest, AnAtlasItemTextureDrawsOnlyItsItem) {
  // Page 16 x 8: red left half, teal right half; the item "spark" is the right half.
  Folder().Picture("fx/page.png", 16, 8, [](int x, int) { return x < 8 ? 0xFFE4572Eu : 0xFF29A19Cu; });
  Folder().Write("fx/batch.xml", R"(<BATCH name="page"><ITEM id="spark" left="8" top="0" right="16" bottom="8"/></BATCH>)");
  auto system = Pair(R"(tex="fx/spark")", R"(<CLR r="255" g="255" b="255" a="255" t="0"/>)");
  ASSERT_TRUE(system->GetTexture().IsSet());
  const auto pixels = DrawOn(0xFF000000u, *system);
  for (int y = 5; y <= 10; ++y) {
    for (int x = 5; x <= 10; ++x) EXPECT_TRUE(Near(pixels[y * 16 + x], 0xFF29A19Cu)) << x << "," << y;
  }
}
