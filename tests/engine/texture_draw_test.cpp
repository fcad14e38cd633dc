// Textures and sprites on the real (offscreen) device, checked by reading pixels back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/assets/batch.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "engine/render/render_device.h"
#include "engine/sprite/back_sprite.h"
#include "engine/sprite/sprite.h"
#include "platform/render/gpu_device.h"
#include "platform/render/gpu_texture.h"
#include "tests/engine/asset_fixture.h"
#include "tests/support/shared_device.h"

using asset_fixture::AssetTree;
using image_fixtures::MakeImage;
using image_fixtures::PngBytes;

namespace {

constexpr uint32_t kRed = 0xFFE4572Eu, kTeal = 0xFF29A19Cu, kMustard = 0xFFF3A712u, kLeaf = 0xFF76B041u;

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = testing_support::SharedRenderDevice();
    if (!device_) GTEST_SKIP() << "no OpenGL device here";
    UpdateViewport(device_);  // windowed: letterbox scale 1
  }
  void TearDown() override { tree_.reset(); }

  AssetTree& Tree() {
    if (!tree_) tree_ = std::make_unique<AssetTree>();
    return *tree_;
  }
  TTexturePool& Pool() { return *Tree().Manager().GetGlobalPool(); }
  TRenderDevice& Device() { return *device_; }

  // Draws into a cleared render texture of the size and returns its pixels.
  template <typename F>
  std::vector<uint32_t> DrawInto(int w, int h, F draw) {
    TSafePointer<TTexture*> target = Tree().Manager().CreateTexture("target", w, h, TTexture::kRenderTarget);
    EXPECT_TRUE(device_->PushRenderTexture(target->GetDeviceTexture(), w, h, target->GetKind()));
    draw();
    device_->EndRenderTarget();
    return Read(target);
  }
  std::vector<uint32_t> Read(const TSafePointer<TTexture*>& target) {
    std::vector<uint32_t> pixels(static_cast<size_t>(target->GetWidth()) * target->GetHeight());
    EXPECT_TRUE(GpuReadTexture(target->GetDeviceTexture(), 0, 0, target->GetWidth(), target->GetHeight(),
                               pixels.data()));
    return pixels;
  }

 private:
  TRenderDevice* device_ = nullptr;
  std::unique_ptr<AssetTree> tree_;
};

uint32_t At(const std::vector<uint32_t>& pixels, int width, int x, int y) { return pixels[y * width + x]; }

}  // namespace

TEST_F(DeviceTest, SpriteDrawsItsTexelsExactly) {
  // 4 x 2 picture: left half red, right half teal, bottom-right texel transparent.
  Tree().Write("assets/two.png", PngBytes(MakeImage(4, 2, true, [](int x, int y) {
    return x == 3 && y == 1 ? 0u : (x < 2 ? kRed : kTeal);
  })));
  TSprite sprite;
  sprite.SetTexture(Pool().GetTexture("two"));
  sprite.SetCentre(0, 0);
  sprite.position = {5, 6, 0};
  sprite.UpdateTransform();
  int32_t filter = -1;
  const auto pixels = DrawInto(16, 16, [&] {
    sprite.Draw();
    filter = Device().CurrentState().filterMode;
  });
  EXPECT_EQ(filter, 0);
  EXPECT_EQ(At(pixels, 16, 4, 6), 0u);
  EXPECT_EQ(At(pixels, 16, 5, 6), kRed);
  EXPECT_EQ(At(pixels, 16, 6, 7), kRed);
  EXPECT_EQ(At(pixels, 16, 7, 6), kTeal);
  EXPECT_EQ(At(pixels, 16, 8, 6), kTeal);
  EXPECT_EQ(At(pixels, 16, 8, 7), 0u);
  EXPECT_EQ(At(pixels, 16, 9, 6), 0u);
}

TEST_F(DeviceTest, RotatedSpriteDrawsWithLinearFiltering) {
  Tree().Write("assets/halves.png", PngBytes(MakeImage(8, 8, false, [](int x, int) { return x < 4 ? kRed : kTeal; })));
  TSprite sprite;
  sprite.SetTexture(Pool().GetTexture("halves"));
  sprite.position = {8, 8.5f, 0};  // half a texel off the pixel grid
  sprite.angle = 1.57079632679f;     // a quarter turn
  sprite.UpdateTransform();
  int32_t filter = -1;
  const auto pixels = DrawInto(16, 16, [&] {
    sprite.Draw();
    filter = Device().CurrentState().filterMode;
  });
  EXPECT_EQ(filter, 1);
  // The halves now lie above each other; far from the seam they are pure.
  const uint32_t top = At(pixels, 16, 8, 5), bottom = At(pixels, 16, 8, 10);
  EXPECT_TRUE((top == kRed && bottom == kTeal) || (top == kTeal && bottom == kRed)) << std::hex << top << " " << bottom;
  // On the seam the two colours are blended.
  const uint32_t seam = At(pixels, 16, 8, 7) == top ? At(pixels, 16, 8, 8) : At(pixels, 16, 8, 7);
  EXPECT_NE(seam, kRed);
  EXPECT_NE(seam, kTeal);
  EXPECT_EQ(seam >> 24, 0xFFu);
}

TEST_F(DeviceTest, TwoImageBackgroundShowsBothHalvesTheRightWayRound) {
  // Page 0: the left part, mustard. Page 1: the right part stored turned, leaf with its
  // first stored rows red (the screen's left edge) and first stored columns teal (the
  // screen's bottom edge).
  Tree().Write("assets/bg/page0.png", PngBytes(MakeImage(1024, 1024, true, [](int, int y) {
    return y < 768 ? kMustard : 0u;
  })));
  Tree().Write("assets/bg/page1.png", PngBytes(MakeImage(1024, 1024, true, [](int x, int y) {
    if (x >= 768 || y >= 256) return 0u;
    if (y < 16) return kRed;
    return x < 16 ? kTeal : kLeaf;
  })));
  Tree().Write("assets/bg/batch.xml",
               "<BATCH name=\"page0\"><ITEM id=\"a\" left=\"0\" top=\"0\" right=\"1024\" bottom=\"768\"/></BATCH>"
               "<BATCH name=\"page1\"><ITEM id=\"b\" left=\"0\" top=\"0\" right=\"768\" bottom=\"256\"/></BATCH>");
  TBatch* atlas = Tree().Manager().GetBatch("bg/");
  ASSERT_NE(atlas, nullptr);
  TBackSprite back(TBatchImage(atlas, "a", 0, 0, 0, 0), TBatchImage(atlas, "b", 0, 0, 0, 0));
  back.position = {384, 384, 0};  // the screen shows x from -256 to 1024 of it
  back.UpdateTransform();
  const auto pixels = DrawInto(1024, 768, [&] { back.Draw(); });
  EXPECT_EQ(At(pixels, 1024, 100, 100), kMustard);
  EXPECT_EQ(At(pixels, 1024, 740, 700), kMustard);
  EXPECT_EQ(At(pixels, 1024, 774, 300), kRed);   // the left edge of the right part
  EXPECT_EQ(At(pixels, 1024, 900, 300), kLeaf);
  EXPECT_EQ(At(pixels, 1024, 900, 760), kTeal);  // its bottom edge
  EXPECT_EQ(At(pixels, 1024, 900, 20), kLeaf);
}

TEST_F(DeviceTest, HitTestsReadTheAlphaOfTheDecodedPicture) {
  // 4 x 3: transparent except column 2 and the bottom-right texel.
  Tree().Write("assets/rgba.png", PngBytes(MakeImage(4, 3, true, [](int x, int y) {
    return x == 2 || (x == 3 && y == 2) ? kRed : 0u;
  })));
  Tree().Write("assets/rgb.png", PngBytes(MakeImage(4, 3, false, [](int, int) { return kRed; })));
  TSafePointer<TTexture*> rgba = Pool().GetTexture("rgba");
  TSafePointer<TTexture*> rgb = Pool().GetTexture("rgb");
  struct Case {
    float x, y;
    bool opaque;
  };
  const Case cases[] = {
      {1, 1, true},        // fractions: the bottom-right texel
      {0.5f, 0.5f, true},  // (2, 1)
      {2, 1, true},        // column 2, row 1
      {3, 0, false},
      {-5, 3, false},  // clamped to column 0, row 2
      {0, 0, false},
      {9, 9, true},                           // clamped to (3, 2)
      {std::nanf(""), std::nanf(""), false},  // a fraction of a picture without size: (0, 0)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rgba->IsOpaqueAt(c.x, c.y), c.opaque) << c.x << "," << c.y;
    EXPECT_TRUE(rgb->IsOpaqueAt(c.x, c.y)) << c.x << "," << c.y;
  }
  rgba->Unload();
  EXPECT_FALSE(rgba->IsOpaqueAt(2, 1));  // no device texture
}

// Mends: a picture that would not decode drew the texture bound before it.
TEST_F(DeviceTest, UndecodablePictureDrawsNothingAndIsReadAgainAtTheNextBind) {
  Tree().Write("assets/good.png", PngBytes(MakeImage(4, 4, false, [](int, int) { return kTeal; })));
  Tree().Write("assets/broken.png", "\x89PNG\r\n\x1a\n not really");
  TSprite good, broken;
  good.SetTexture(Pool().GetTexture("good"));
  testing_support::LogCapture log;
  broken.SetTexture(Pool().GetTexture("broken"));
  ASSERT_TRUE(broken.GetTexture().IsSet());  // cached, with the header's size (none here)
  for (TSprite* s : {&good, &broken}) {
    s->SetCentre(0, 0);
    s->position = {s == &good ? 0.0f : 8.0f, 0, 0};
    s->UpdateTransform();
  }
  broken.SetSourceRect(0, 0, 4, 4);  // the header gave no size; show a 4 x 4 area
  auto pixels = DrawInto(16, 4, [&] {
    good.Draw();
    broken.Draw();
  });
  EXPECT_EQ(At(pixels, 16, 1, 1), kTeal);
  EXPECT_EQ(At(pixels, 16, 9, 1), 0u);  // not the previous sprite's picture
  EXPECT_FALSE(broken.GetTexture()->IsOpaqueAt(0, 0));

  EXPECT_EQ(broken.GetTexture()->GetDeviceTexture(), nullptr);

  // Mended on disk: the next bind reads it.
  Tree().Write("assets/broken.png", PngBytes(MakeImage(4, 4, false, [](int, int) { return kRed; })));
  pixels = DrawInto(16, 4, [&] { broken.Draw(); });
  EXPECT_EQ(At(pixels, 16, 9, 1), kRed);
  EXPECT_NE(broken.GetTexture()->GetDeviceTexture(), nullptr);
}

TEST_F(DeviceTest, FileTexturesComeBackAfterAReset) {
  Tree().Write("assets/panel.png", PngBytes(MakeImage(6, 6, false, [](int, int) { return kLeaf; })));
  TSafePointer<TTexture*> panel = Pool().GetTexture("panel");
  ASSERT_NE(panel->GetDeviceTexture(), nullptr);
  Tree().Manager().ReleaseAllAssets();
  ASSERT_TRUE(panel.IsSet());
  EXPECT_EQ(panel->GetDeviceTexture(), nullptr);
  Tree().Manager().RestoreAssets();
  EXPECT_NE(panel->GetDeviceTexture(), nullptr);
  Tree().Manager().ReleaseAllAssets();
  panel->Bind();  // or lazily, at the next bind
  EXPECT_NE(panel->GetDeviceTexture(), nullptr);
}

// Mends: the region's corner landed at −x − w/2 instead of at the point asked for.
TEST_F(DeviceTest, DrawRegionIntoPutsTheRegionsCornerAtThePoint) {
  Tree().Write("assets/quads.png", PngBytes(MakeImage(8, 8, false, [](int x, int y) {
    return x < 4 ? (y < 4 ? kRed : kTeal) : (y < 4 ? kMustard : kLeaf);
  })));
  TSafePointer<TTexture*> quads = Pool().GetTexture("quads");
  TSafePointer<TTexture*> target = Tree().Manager().CreateTexture("region", 16, 16, TTexture::kRenderTarget);
  quads->DrawRegionInto(4, 4, 8, 8, 10, 2, target);  // the leaf quarter
  const auto pixels = Read(target);
  EXPECT_EQ(At(pixels, 16, 10, 2), kLeaf);
  EXPECT_EQ(At(pixels, 16, 13, 5), kLeaf);
  EXPECT_EQ(At(pixels, 16, 9, 2), 0u);
  EXPECT_EQ(At(pixels, 16, 14, 2), 0u);
  EXPECT_EQ(At(pixels, 16, 10, 6), 0u);
  // Render textures answer hit tests from their pixels.
  EXPECT_TRUE(target->IsOpaqueAt(10, 2));
  EXPECT_FALSE(target->IsOpaqueAt(9, 2));
  // An odd width (four red texels, then a mustard one): the middle goes to x + 5 / 2,
  // the quad spans x .. x + 4 and its last pixel samples the last texel, not half a
  // texel short of it.
  quads->DrawRegionInto(0, 0, 5, 2, 2, 12, target);
  const auto odd = Read(target);
  EXPECT_EQ(At(odd, 16, 2, 12), kRed);
  EXPECT_EQ(At(odd, 16, 5, 12), kMustard);
  EXPECT_EQ(At(odd, 16, 6, 12), 0u);
}

// Sprites of two items of one atlas page go to the GPU as one draw, and the device sends
// no work for draws that would colour nothing (transparent, outside the target, outside
// the clip): drawn in between with another page and blend mode, they would split the batch.
TEST_F(DeviceTest, AtlasItemsOfOnePageMergeAndDrawsThatColourNothingAreNotSent) {
  TSafePointer<TTexture*> page = Tree().Manager().CreateTexture("page", 4, 2, TTexture::kDynamic);
  TSafePointer<TTexture*> otherPage = Tree().Manager().CreateTexture("other", 2, 2, TTexture::kDynamic);
  const std::vector<uint32_t> texels = {kRed, kRed, kTeal, kTeal, kRed, kRed, kTeal, kTeal};
  ASSERT_TRUE(GpuUploadTexture(page->GetDeviceTexture(), 0, 0, 4, 2, texels.data()));
  const std::vector<uint32_t> mustard(4, kMustard);
  ASSERT_TRUE(GpuUploadTexture(otherPage->GetDeviceTexture(), 0, 0, 2, 2, mustard.data()));
  const TRect leftItem(0, 0, 2, 2), rightItem(2, 0, 4, 2), wholeItem(0, 0, 2, 2);

  auto place = [](TSprite& sprite, TSafePointer<TTexture*> texture, const TRect* item, float x, float y) {
    SetAtlasRect(texture, item);
    sprite.SetTexture(texture);
    sprite.SetCentre(0, 0);
    sprite.position = {x, y, 0};
    sprite.UpdateTransform();
  };
  TSprite red, teal, redAgain, transparent, beyondTarget, beyondClip;
  place(red, page, &leftItem, 0, 0);
  place(teal, page, &rightItem, 2, 0);
  place(redAgain, page, &leftItem, 4, 0);
  place(transparent, otherPage, &wholeItem, 6, 0);
  transparent.SetAlpha(0.0f);
  place(beyondTarget, otherPage, &wholeItem, 40, 0);
  place(beyondClip, otherPage, &wholeItem, 10, 0);
  for (TSprite* hidden : {&transparent, &beyondTarget, &beyondClip}) hidden->SetBlendMode(1);

  int32_t calls = -1;
  const auto pixels = DrawInto(16, 2, [&] {
    Device().SetClipRect(TQuad(0.0f, 0.0f, 8.0f, 2.0f));
    const int32_t before = GpuDrawCallCount();
    for (TSprite* sprite : {&red, &transparent, &teal, &beyondTarget, &beyondClip, &redAgain}) sprite->Draw();
    GpuFlush();
    calls = GpuDrawCallCount() - before;
  });
  EXPECT_EQ(calls, 1);
  const uint32_t expected[10] = {kRed, kRed, kTeal, kTeal, kRed, kRed, 0, 0, 0, 0};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(At(pixels, 16, x, 1), expected[x]) << x;
}

// A sprite that paints nothing still leaves the device as its draw would: a two-image
// background drawn next sets no blend mode of its own and must inherit this one.
TEST_F(DeviceTest, SpriteThatPaintsNothingStillSetsItsStatesAndScene) {
  TSafePointer<TTexture*> page = Tree().Manager().CreateTexture("page", 2, 2, TTexture::kDynamic);
  auto make = [&](float x, float alpha) {
    auto sprite = std::make_unique<TSprite>();
    sprite->SetTexture(page);
    sprite->SetCentre(0, 0);
    sprite->position = {x, 0, 0};
    sprite->UpdateTransform();
    sprite->SetAlpha(alpha);
    sprite->SetBlendMode(1);
    sprite->SetLinearFilter();
    return sprite;
  };
  struct Case {
    const char* name;
    std::unique_ptr<TSprite> sprite;
  };
  Case cases[] = {
      {"transparent", make(2, 0.0f)}, {"beyond the target", make(40, 1.0f)}, {"beyond the clip", make(10, 1.0f)}};
  for (Case& c : cases) {
    DrawInto(16, 2, [&] {
      Device().SetClipRect(TQuad(0.0f, 0.0f, 8.0f, 2.0f));
      Device().SetBlendMode(0);
      Device().SetFilterMode(0);
      GpuBindTexture(nullptr);
      Device().BeginSceneIfNeeded(kTriangleList);
      Device().EndSceneIfOpen();
      const int32_t scenes = GpuSceneCount();
      c.sprite->Draw();
      EXPECT_EQ(Device().CurrentState().blendMode, 1) << c.name;
      EXPECT_EQ(Device().CurrentState().filterMode, 1) << c.name;
      EXPECT_EQ(GpuBoundTexture(), page->GetDeviceTexture()) << c.name;
      EXPECT_EQ(Device().CurrentState().lastPrimitiveKind, kTriangleStrip) << c.name;
      EXPECT_EQ(GpuSceneCount(), scenes + 1) << c.name;
      EXPECT_FALSE(Device().CurrentState().inScene) << c.name;
    });
  }
}
