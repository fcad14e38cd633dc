// Pixel tests of the render device on the real OpenGL backend (read back from the GPU).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_manager.h"
#include "engine/assets/texture.h"
#include "engine/render/render_device.h"
#include "platform/render/gpu_device.h"
#include "platform/render/gpu_texture.h"

namespace {

class RenderDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = new TRenderDevice;
    SetRenderDevice(device);
    ASSERT_TRUE(CreateDevice(device));
    device->CreateVertexBuffer(4, &quad);
  }
  void TearDown() override {
    device->ReleaseVertexBuffer(&quad);
    for (TGpuTexture* t : textures) GpuDeleteTexture(t);
    device->Destroy();
    EXPECT_EQ(GetRenderDevice(), nullptr);
    InstallRenderDeviceHooks(TRenderDeviceHooks());
  }

  TGpuTexture* MakeTexture(int32_t w, int32_t h, const std::vector<uint32_t>& pixels = {}) {
    TGpuTexture* t = GpuCreateTexture(w, h, TGpuTextureFormat::kArgb, true, pixels.empty() ? nullptr : pixels.data());
    textures.push_back(t);
    return t;
  }

  // The window's logical screen as the window layer sets it up: view shifted by half a
  // pixel, orthographic 1024×768 with y down.
  void UseScreenTransforms() {
    TMatrix4 view;
    view.Translate(-0.5f, -0.5f);
    device->SetTransforms(TMatrix4(), OrthoProjection(1024.0f, 768.0f), view);
    device->SetClipRect(TQuad(0.0f, 0.0f, 1024.0f, 768.0f));
  }

  // An axis-aligned quad as a two-triangle strip: left-top, left-bottom, right-top, right-bottom.
  void DrawQuad(float x0, float y0, float x1, float y1, uint32_t colour, float u0 = 0, float v0 = 0, float u1 = 1,
                float v1 = 1) {
    TVertex* v = quad.vertices;
    v[0] = {x0, y0, 0, colour, u0, v0};
    v[1] = {x0, y1, 0, colour, u0, v1};
    v[2] = {x1, y0, 0, colour, u1, v0};
    v[3] = {x1, y1, 0, colour, u1, v1};
    device->DrawVertexBuffer(&quad, kTriangleStrip, 0, 2);
  }

  std::vector<uint32_t> Read(int32_t x, int32_t y, int32_t w, int32_t h) {
    std::vector<uint32_t> out(size_t(w) * h);
    GpuReadPixels(x, y, w, h, out.data());
    return out;
  }

  TRenderDevice* device = nullptr;
  TVertexBuffer quad;
  std::vector<TGpuTexture*> textures;
};

// Each channel within one step of the expected value.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > 1) {
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

// A 4×4 texture of distinct texels drawn 1:1 with nearest filtering lands texel for
// texel, with row 0 at the top, both in the window and in a render texture.
TEST_F(RenderDrawingTest, NearestFilteredTextureIsTexelExact) {
  std::vector<uint32_t> texels(16);
  for (uint32_t i = 0; i < 16; ++i) texels[i] = 0xFF000000u | (i * 16u << 16) | ((255 - i * 16u) << 8) | (i * 7u);
  TGpuTexture* image = GpuCreateTexture(4, 4, TGpuTextureFormat::kArgb, false, texels.data());
  textures.push_back(image);
  TGpuTexture* target = MakeTexture(16, 16);

  for (bool intoTexture : {false, true}) {
    SCOPED_TRACE(intoTexture ? "render texture" : "window");
    if (intoTexture) {
      ASSERT_TRUE(device->PushRenderTexture(target, 16, 16, kTextureRenderTarget));
    } else {
      device->Clear(0x00000000u);
      UseScreenTransforms();
    }
    device->SetBlendMode(0);
    device->SetFilterMode(0);
    GpuBindTexture(image);
    DrawQuad(2, 3, 6, 7, 0xFFFFFFFFu);
    std::vector<uint32_t> pixels = Read(0, 0, 8, 8);
    if (intoTexture) device->EndRenderTarget();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool inside = x >= 2 && x < 6 && y >= 3 && y < 7;
        uint32_t expected = inside ? texels[(y - 3) * 4 + (x - 2)] : 0u;
        uint32_t actual = pixels[y * 8 + x];
        if (!intoTexture && !inside) actual &= 0x00FFFFFFu;  // the window may have no alpha
        EXPECT_EQ(actual, expected) << "pixel " << x << "," << y;
      }
  }
}

// ARGB words reach the screen as ARGB: red stays red, from vertices and from texels;
// an untextured draw multiplies by white.
TEST_F(RenderDrawingTest, ColoursKeepTheirByteOrder) {
  TGpuTexture* target = MakeTexture(8, 8);
  const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu, mixed = 0xFF123456u;
  TGpuTexture* image = GpuCreateTexture(1, 1, TGpuTextureFormat::kArgb, false, &blue);
  textures.push_back(image);
  ASSERT_TRUE(device->PushRenderTexture(target, 8, 8, kTextureRenderTarget));
  GpuBindTexture(nullptr);
  DrawQuad(0, 0, 1, 1, red);
  DrawQuad(1, 0, 2, 1, green);
  DrawQuad(2, 0, 3, 1, mixed);
  GpuBindTexture(image);
  DrawQuad(3, 0, 4, 1, 0xFFFFFFFFu);
  DrawQuad(4, 0, 5, 1, 0xFF00FFFFu);  // blue texel × cyan vertex
  std::vector<uint32_t> row = Read(0, 0, 6, 1);
  device->EndRenderTarget();
  EXPECT_EQ(row[0], red);
  EXPECT_EQ(row[1], green);
  EXPECT_EQ(row[2], mixed);
  EXPECT_EQ(row[3], blue);
  EXPECT_EQ(row[4], blue);
  EXPECT_EQ(row[5], 0u);
}

// Mode 0 blends colour over, mode 1 adds it; alpha always accumulates as
// ONE / INVSRCALPHA, so a half-transparent draw onto an empty texture keeps alpha 128.
TEST_F(RenderDrawingTest, BlendModesBlendColourAndAlphaSeparately) {
  struct Case {
    int32_t mode;
    uint32_t under;
    uint32_t expected;
  };
  const Case cases[] = {
      {0, 0xFF204060u, 0xFF902030u},  // 0xFF×½ + 0x20×½, 0x40×½, 0x60×½
      {1, 0xFF204060u, 0xFFA04060u},  // 0xFF×½ + 0x20, 0x40, 0x60
      {0, 0x00000000u, 0x80800000u},
      {1, 0x00000000u, 0x80800000u},
  };
  TGpuTexture* target = MakeTexture(4, 4);
  for (const Case& c : cases) {
    ASSERT_TRUE(device->PushRenderTexture(target, 4, 4, kTextureRenderTarget));
    GpuBindTexture(nullptr);
    device->SetBlendMode(0);
    if (c.under) DrawQuad(0, 0, 4, 4, c.under);
    device->SetBlendMode(c.mode);
    DrawQuad(0, 0, 4, 4, 0x80FF0000u);
    std::vector<uint32_t> pixel = Read(1, 1, 1, 1);
    device->EndRenderTarget();
    EXPECT_TRUE(Near(pixel[0], c.expected)) << "mode " << c.mode << " over " << std::hex << c.under;
  }
}

// The clip quad keeps what lies inside it in world coordinates; a quad of zero width
// keeps nothing.
TEST_F(RenderDrawingTest, ClipQuadLimitsDrawing) {
  struct Case {
    TQuad clip;
    int32_t left, top, right, bottom;  // pixels expected drawn; empty when left == right
  };
  const Case cases[] = {
      {TQuad(2, 3, 6, 7), 2, 3, 6, 7},
      {TQuad(0, 0, 5, 4), 0, 0, 5, 4},  // the left and top edges pass through the origin: not set
      {TQuad(4, 0, 4, 8), 0, 0, 0, 0},
      {TQuad(0, 5, 8, 5), 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    device->Clear(0xFF000000u);
    UseScreenTransforms();
    device->SetClipRect(c.clip);
    GpuBindTexture(nullptr);
    device->SetBlendMode(0);
    DrawQuad(0, 0, 8, 8, 0xFFFFFFFFu);
    std::vector<uint32_t> pixels = Read(0, 0, 8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        EXPECT_EQ(pixels[y * 8 + x] & 0x00FFFFFFu, inside ? 0x00FFFFFFu : 0u)
            << "clip " << c.clip.P0.x << "," << c.clip.P0.y << " " << c.clip.P3.x << "," << c.clip.P3.y << " pixel "
            << x << "," << y;
      }
  }
}

// Draws of equal state go to the GPU together, and each one uses the vertices as
// they were when it was submitted, also when the owner rewrites them in between.
TEST_F(RenderDrawingTest, EqualDrawsMergeAndSeeTheirOwnVertices) {
  TGpuTexture* target = MakeTexture(8, 1);
  ASSERT_TRUE(device->PushRenderTexture(target, 8, 1, kTextureRenderTarget));
  GpuBindTexture(nullptr);
  device->SetBlendMode(0);
  GpuFlush();
  int32_t callsBefore = GpuDrawCallCount();
  int32_t scenesBefore = GpuSceneCount();
  for (int i = 0; i < 4; ++i)
    DrawQuad(static_cast<float>(i), 0, static_cast<float>(i + 1), 1, (0xFF000000u | 0x10u * (i + 1)));
  EXPECT_EQ(GpuSceneCount() - scenesBefore, 4);  // every draw opens and closes its scene
  device->SetBlendMode(1);
  EXPECT_EQ(GpuDrawCallCount() - callsBefore, 0);  // a setter only records the state
  DrawQuad(4, 0, 5, 1, 0xFF0000FFu);               // a draw of another state sends the queue
  EXPECT_EQ(GpuDrawCallCount() - callsBefore, 1);
  std::vector<uint32_t> row = Read(0, 0, 6, 1);
  device->EndRenderTarget();
  EXPECT_EQ(GpuDrawCallCount() - callsBefore, 2);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(row[i], (0xFF000000u | 0x10u * (i + 1))) << i;
  EXPECT_EQ(row[4], 0xFF0000FFu);
  EXPECT_EQ(row[5], 0u);
}

// Filter, blend and texture changes that are undone before the next draw leave the
// batch whole: 1,000 such draws reach the driver as one, and each lands.
TEST_F(RenderDrawingTest, ChangesUndoneBeforeTheDrawKeepOneBatch) {
  TGpuTexture* target = MakeTexture(1000, 1);
  TGpuTexture* other = MakeTexture(1, 1);
  ASSERT_TRUE(device->PushRenderTexture(target, 1000, 1, kTextureRenderTarget));
  GpuBindTexture(nullptr);
  device->SetBlendMode(0);
  device->SetFilterMode(1);
  DrawQuad(0, 0, 1, 1, 0xFF000001u);
  const int32_t callsBefore = GpuDrawCallCount();
  for (int i = 1; i < 1000; ++i) {
    device->SetFilterMode(0);  // what an unrotated sprite asks for
    device->SetFilterMode(1);  // and what the texture's binding sets back
    device->SetBlendMode(1);
    device->SetBlendMode(0);
    GpuBindTexture(other);
    GpuBindTexture(nullptr);
    DrawQuad(static_cast<float>(i), 0, static_cast<float>(i + 1), 1, 0xFF000000u | static_cast<uint32_t>(i + 1));
  }
  EXPECT_EQ(GpuDrawCallCount() - callsBefore, 0);
  std::vector<uint32_t> row = Read(0, 0, 1000, 1);
  EXPECT_EQ(GpuDrawCallCount() - callsBefore, 1);
  device->EndRenderTarget();
  for (uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(row[i], 0xFF000000u | (i + 1)) << i;
}

// A batch holds at most 65,536 vertices: a draw that does not fit in the rest of the
// batch starts a new one, and a larger draw goes alone; both land where they should.
TEST_F(RenderDrawingTest, DrawsBeyondTheBatchLimitStillLand) {
  TGpuTexture* target = MakeTexture(4, 1);
  ASSERT_TRUE(device->PushRenderTexture(target, 4, 1, kTextureRenderTarget));
  GpuBindTexture(nullptr);
  device->SetBlendMode(0);
  DrawQuad(0, 0, 1, 1, 0xFFFF0000u);
  TVertexBuffer big;
  const int32_t triangles = 22000;  // 66,000 vertices
  device->CreateVertexBuffer(triangles * 3, &big);
  for (int32_t t = 0; t < triangles; ++t) {
    float x = t == triangles - 1 ? 1.0f : 3.0f;  // all but the last are degenerate
    TVertex* v = big.vertices + t * 3;
    v[0] = {x, 0, 0, 0xFF00FF00u, 0, 0};
    v[1] = {x, t == triangles - 1 ? 3.0f : 0.0f, 0, 0xFF00FF00u, 0, 0};
    v[2] = {x + (t == triangles - 1 ? 3.0f : 0.0f), 0, 0, 0xFF00FF00u, 0, 0};
  }
  device->DrawVertexBuffer(&big, kTriangleList, 0, triangles);
  DrawQuad(3, 0, 4, 1, 0xFF0000FFu);
  std::vector<uint32_t> row = Read(0, 0, 4, 1);
  device->EndRenderTarget();
  device->ReleaseVertexBuffer(&big);
  EXPECT_EQ(row[0], 0xFFFF0000u);
  EXPECT_EQ(row[1], 0xFF00FF00u);
  EXPECT_EQ(row[3], 0xFF0000FFu);
}

// Every batch goes to fresh storage: large batches fill the stream storage a few times
// over within a frame and across presented frames, each followed by a one-pixel batch
// of another state, and every pixel still shows its own batch's vertices.
TEST_F(RenderDrawingTest, BatchesLandWhileTheirStorageIsRenewed) {
  constexpr int kFrames = 2;
  constexpr int kWidth = 4;  // pixels a frame: row 0 from the large batches, row 1 from the small
  TVertexBuffer big;
  const int32_t triangles = 21000;  // 63,000 vertices: about 1.5 MB a batch
  device->CreateVertexBuffer(triangles * 3, &big);
  std::vector<TGpuTexture*> targets;
  for (int frame = 0; frame < kFrames; ++frame) {
    targets.push_back(MakeTexture(kWidth, 2));
    ASSERT_TRUE(device->PushRenderTexture(targets.back(), kWidth, 2, kTextureRenderTarget));
    GpuBindTexture(nullptr);
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(frame * kWidth + x + 1) << 8;
      // Degenerate triangles but the last two, which cover pixel (x, 0) as a quad does.
      for (int32_t t = 0; t < triangles - 2; ++t) {
        TVertex* v = big.vertices + t * 3;
        for (int k = 0; k < 3; ++k) v[k] = {-10.0f, 0, 0, colour, 0, 0};
      }
      const float x0 = static_cast<float>(x), x1 = x0 + 1.0f;
      TVertex* v = big.vertices + (triangles - 2) * 3;
      v[0] = {x0, 0, 0, colour, 0, 0};
      v[1] = {x0, 1, 0, colour, 0, 0};
      v[2] = {x1, 0, 0, colour, 0, 0};
      v[3] = {x0, 1, 0, colour, 0, 0};
      v[4] = {x1, 0, 0, colour, 0, 0};
      v[5] = {x1, 1, 0, colour, 0, 0};
      device->SetBlendMode(0);
      device->DrawVertexBuffer(&big, kTriangleList, 0, triangles);
      device->SetBlendMode(1);  // another state: the large batch goes out
      DrawQuad(static_cast<float>(x), 1, static_cast<float>(x + 1), 2,
               colour | 0x10000u * static_cast<uint32_t>(x + 1));
    }
    device->EndRenderTarget();
    GpuPresent();
  }
  device->ReleaseVertexBuffer(&big);
  for (int frame = 0; frame < kFrames; ++frame) {
    std::vector<uint32_t> pixels(kWidth * 2);
    ASSERT_TRUE(GpuReadTexture(targets[frame], 0, 0, kWidth, 2, pixels.data()));
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(frame * kWidth + x + 1) << 8;
      EXPECT_EQ(pixels[x], colour) << "frame " << frame << ", large batch " << x;
      EXPECT_EQ(pixels[kWidth + x], colour | 0x10000u * static_cast<uint32_t>(x + 1))
          << "frame " << frame << ", pixel " << x;
    }
  }
}

// Ending a target brings back the transforms, clip, scene state and GPU target from
// before the push, whether the push came during drawing (scene open) or update.
TEST_F(RenderDrawingTest, EndingATargetRestoresTheStateBeforeIt) {
  TGpuTexture* outer = MakeTexture(16, 16);
  TGpuTexture* inner = MakeTexture(4, 4);
  for (bool inScene : {true, false}) {
    SCOPED_TRACE(inScene ? "during drawing" : "during update");
    UseScreenTransforms();
    TQuad clip(10, 20, 300, 400);
    device->SetClipRect(clip);
    if (inScene) device->BeginSceneIfNeeded(kTriangleList);
    TRenderState before = device->CurrentState();

    ASSERT_TRUE(device->PushRenderTexture(outer, 16, 16, kTextureRenderTarget));
    EXPECT_TRUE(device->IsRenderingToTarget());
    EXPECT_EQ(GpuRenderTarget(), outer);
    EXPECT_NE(device->GetMatrix(0), before.projection);
    ASSERT_TRUE(device->PushRenderTexture(inner, 4, 4, kTextureDynamic));
    EXPECT_EQ(GpuRenderTarget(), inner);
    device->EndRenderTarget();
    EXPECT_EQ(GpuRenderTarget(), outer);
    EXPECT_TRUE(device->IsRenderingToTarget());
    device->EndRenderTarget();

    const TRenderState& after = device->CurrentState();
    EXPECT_EQ(GpuRenderTarget(), nullptr);
    EXPECT_FALSE(after.renderingToTarget);
    EXPECT_EQ(after.inScene, inScene);
    EXPECT_EQ(after.projection, before.projection);
    EXPECT_EQ(after.view, before.view);
    EXPECT_EQ(after.world, before.world);
    EXPECT_EQ(after.clip.P0, clip.P0);
    EXPECT_EQ(after.clip.P3, clip.P3);
    EXPECT_EQ(device->StateDepth(), 0u);
    EXPECT_EQ(device->TargetDepth(), 0u);
    device->EndSceneIfOpen();
  }
  EXPECT_FALSE(device->PushRenderTexture(nullptr, 4, 4, kTextureRenderTarget));
  EXPECT_EQ(device->StateDepth(), 0u);
  device->EndRenderTarget();  // nothing pushed: nothing happens
  EXPECT_EQ(device->StateDepth(), 0u);
}

// Textures as targets: a null texture is refused; the capture path draws what was
// captured into both copy targets, the same way up.
TEST_F(RenderDrawingTest, CapturedPictureIsCopiedIntoBothTargets) {
  CreateAssetManager();
  EXPECT_FALSE(device->BeginRenderTarget(nullptr));
  EXPECT_FALSE(device->PushRenderTarget(nullptr));
  EXPECT_EQ(device->StateDepth(), 0u);
  {
    TSafePointer<TTexture*> first = GetAssetManager()->CreateTexture("", 1024, 768, kTextureRenderTarget);
    TSafePointer<TTexture*> second = GetAssetManager()->CreateTexture("", 1024, 768, kTextureRenderTarget);
    ASSERT_TRUE(device->BeginRenderToTexture(first.Get(), second.Get()));
    GpuBindTexture(nullptr);
    device->SetBlendMode(0);
    DrawQuad(10, 20, 30, 25, 0xFFFF0000u);
    device->EndCaptureAndDraw();
    EXPECT_EQ(device->TargetDepth(), 0u);
    for (TTexture* copy : {first.Get(), second.Get()}) {
      uint32_t inside = 0, above = 0;
      ASSERT_TRUE(GpuReadTexture(copy->GetDeviceTexture(), 15, 22, 1, 1, &inside));
      ASSERT_TRUE(GpuReadTexture(copy->GetDeviceTexture(), 15, 18, 1, 1, &above));
      EXPECT_EQ(inside, 0xFFFF0000u);
      EXPECT_EQ(above, 0u);
    }
  }
  ShutdownAssetManager();
}

// A lost device reports itself at present, asks for a reset, and works after it.
// Switching modes stores the setting first; going full screen also sets the letterbox
// before the assets are released. Either way the window takes its new size only once
// the pictures are back, so it never shows the old picture at the new size meanwhile.
TEST_F(RenderDrawingTest, LostDeviceIsResetAndModeSwitchesInOrder) {
  static std::vector<std::string> calls;
  static bool fullscreen = false;
  calls.clear();
  fullscreen = false;
  TRenderDeviceHooks hooks;
  hooks.isFullscreen = [] { return fullscreen; };
  hooks.storeFullscreen = [](bool on) {
    fullscreen = on;
    calls.push_back(on ? "store 1" : "store 0");
  };
  hooks.releaseAllAssets = [] {
    calls.push_back("release, offset " + std::to_string(GetRenderDevice()->Letterbox().offsetX));
  };
  hooks.restoreAssets = [] { calls.push_back("restore"); };
  hooks.placeMainWindow = [](bool full, int32_t w, int32_t h) {
    calls.push_back((full ? "full " : "framed ") + std::to_string(w) + "x" + std::to_string(h));
  };
  InstallRenderDeviceHooks(hooks);
  g_fullscreenSize = TVec2(1280, 768);

  EXPECT_EQ(device->Present(), kDeviceOk);
  GpuSimulateDeviceLost();
  EXPECT_EQ(device->Present(), kDeviceLost);
  EXPECT_EQ(device->TestCooperativeLevel(), kDeviceNotReset);
  EXPECT_EQ(device->Present(), kDeviceLost);
  device->ResetDevice(false);
  EXPECT_EQ(device->TestCooperativeLevel(), kDeviceOk);
  EXPECT_EQ(device->Present(), kDeviceOk);
  EXPECT_EQ(calls, (std::vector<std::string>{"store 0", "release, offset 0", "restore", "framed 1024x768"}));

  calls.clear();
  device->ResetDevice(true);
  EXPECT_TRUE(fullscreen);
  EXPECT_EQ(calls, (std::vector<std::string>{"store 1", "release, offset 128", "restore", "full 1280x768"}));
  calls.clear();
  device->ResetDevice(true);
  EXPECT_FALSE(fullscreen);
  EXPECT_EQ(calls, (std::vector<std::string>{"store 0", "release, offset 128", "restore", "framed 1024x768"}));
  EXPECT_EQ(device->Letterbox().offsetX, 0);

  // Drawing works after the reset.
  TGpuTexture* target = MakeTexture(2, 2);
  ASSERT_TRUE(device->PushRenderTexture(target, 2, 2, kTextureRenderTarget));
  GpuBindTexture(nullptr);
  DrawQuad(0, 0, 2, 2, 0xFF00FF00u);
  EXPECT_EQ(Read(1, 1, 1, 1)[0], 0xFF00FF00u);
  device->EndRenderTarget();
}

// Texture upload and read-back round-trip ARGB words; an XRGB texture samples opaque.
TEST_F(RenderDrawingTest, TexturesRoundTripAndRefuseBadRectangles) {
  std::vector<uint32_t> pixels = {0x11223344u, 0x55667788u, 0x99AABBCCu, 0xDDEEFF00u, 0x01020304u, 0x05060708u};
  TGpuTexture* t = GpuCreateTexture(3, 2, TGpuTextureFormat::kArgb, false, pixels.data());
  textures.push_back(t);
  std::vector<uint32_t> back(6);
  ASSERT_TRUE(GpuReadTexture(t, 0, 0, 3, 2, back.data()));
  EXPECT_EQ(back, pixels);
  const uint32_t patch[2] = {0xCAFEBABEu, 0x0BADF00Du};
  ASSERT_TRUE(GpuUploadTexture(t, 1, 1, 2, 1, patch));
  ASSERT_TRUE(GpuReadTexture(t, 1, 1, 2, 1, back.data()));
  EXPECT_EQ(back[0], patch[0]);
  EXPECT_EQ(back[1], patch[1]);
  EXPECT_FALSE(GpuUploadTexture(t, 2, 1, 2, 1, patch));
  EXPECT_FALSE(GpuReadTexture(t, -1, 0, 1, 1, back.data()));
  EXPECT_EQ(GpuCreateTexture(0, 4, TGpuTextureFormat::kArgb, false), nullptr);

  const uint32_t seeThrough = 0x00336699u;
  TGpuTexture* opaque = GpuCreateTexture(1, 1, TGpuTextureFormat::kXrgb, false, &seeThrough);
  textures.push_back(opaque);
  TGpuTexture* target = MakeTexture(1, 1);
  ASSERT_TRUE(device->PushRenderTexture(target, 1, 1, kTextureRenderTarget));
  GpuBindTexture(opaque);
  device->SetBlendMode(0);
  DrawQuad(0, 0, 1, 1, 0xFFFFFFFFu);
  EXPECT_EQ(Read(0, 0, 1, 1)[0], 0xFF336699u);
  device->EndRenderTarget();
}

// A texture whose texels are all one colour (a dimming layer) is drawn from one texel of
// it: scaled, filtered and half transparent, it lands the pixels the whole texture lands,
// and every change of its texels (an upload of part or all of it, a draw into it) shows.
TEST_F(RenderDrawingTest, AOneColourTextureLandsWhatItsTexelsWould) {
  const uint32_t dim = 0xFF5A3C28u, other = 0xFF20A0F0u, green = 0xFF00FF00u;
  TGpuTexture* layer = MakeTexture(8, 8, std::vector<uint32_t>(64, dim));
  // The same colour but one texel the draws below never sample (column and row 6).
  std::vector<uint32_t> marked(64, dim);
  marked[6 * 8 + 6] = other;
  TGpuTexture* reference = MakeTexture(8, 8, marked);
  const auto drawAndRead = [&](TGpuTexture* texture, uint32_t colour, float uv1) {
    device->Clear(0xFF102030u);
    UseScreenTransforms();
    device->SetBlendMode(0);
    device->SetFilterMode(1);
    GpuBindTexture(texture);
    DrawQuad(0, 0, 20, 20, colour, 0, 0, uv1, uv1);
    return Read(0, 0, 20, 20);
  };
  for (uint32_t colour : {0xFFFFFFFFu, 0x8CFFFFFFu}) {
    SCOPED_TRACE(colour);
    EXPECT_EQ(drawAndRead(layer, colour, 0.5f), drawAndRead(reference, colour, 0.5f));
  }

  const std::vector<uint32_t> corner(16, other);
  ASSERT_TRUE(GpuUploadTexture(layer, 0, 0, 4, 4, corner.data()));
  std::vector<uint32_t> pixels = drawAndRead(layer, 0xFFFFFFFFu, 1.0f);
  EXPECT_EQ(pixels[1 * 20 + 1], other);
  EXPECT_EQ(pixels[14 * 20 + 14], dim);

  const std::vector<uint32_t> whole(64, other);
  ASSERT_TRUE(GpuUploadTexture(layer, 0, 0, 8, 8, whole.data()));
  pixels = drawAndRead(layer, 0xFFFFFFFFu, 1.0f);
  EXPECT_EQ(pixels[14 * 20 + 14], other);

  ASSERT_TRUE(device->PushRenderTexture(layer, 8, 8, kTextureRenderTarget));  // cleared to transparent
  GpuBindTexture(nullptr);
  DrawQuad(0, 0, 8, 4, green);
  device->EndRenderTarget();
  pixels = drawAndRead(layer, 0xFFFFFFFFu, 1.0f);
  EXPECT_EQ(pixels[1 * 20 + 10], green);
  EXPECT_EQ(pixels[18 * 20 + 10], 0xFF102030u);
}

// The benchmarks' pixel count: each triangle adds the pixels it covers, cut by the clip
// rectangle and by the edges of the target it is drawn into; nothing while counting is off.
TEST_F(RenderDrawingTest, PixelsSentAreCountedWithinTheClipAndTheTarget) {
  UseScreenTransforms();
  struct TCase {
    float x0, y0, x1, y1;
    double pixels;
  } cases[] = {
      {10, 10, 74, 42, 64.0 * 32.0},        // inside
      {-20, -10, 12, 22, 12.0 * 22.0},      // over the top-left corner
      {1000, 700, 1100, 800, 24.0 * 68.0},  // over the bottom-right corner
      {2000, 10, 2100, 40, 0.0},            // beyond the right edge
  };
  for (const TCase& c : cases) {
    GpuCountPixels(true);
    DrawQuad(c.x0, c.y0, c.x1, c.y1, 0xFFFFFFFFu);
    GpuCountPixels(false);
    EXPECT_NEAR(GpuPixelsSent(), c.pixels, 0.01) << c.x0 << ", " << c.y0;
  }
  device->SetClipRect(TQuad(0.0f, 0.0f, 40.0f, 30.0f));
  GpuCountPixels(true);
  DrawQuad(10, 10, 74, 42, 0xFFFFFFFFu);
  GpuCountPixels(false);
  EXPECT_NEAR(GpuPixelsSent(), 30.0 * 20.0, 0.01);

  TGpuTexture* target = MakeTexture(16, 8);
  ASSERT_TRUE(device->PushRenderTexture(target, 16, 8, kTextureRenderTarget));
  GpuCountPixels(true);
  DrawQuad(0, 0, 100, 100, 0xFFFFFFFFu);
  GpuCountPixels(false);
  device->EndRenderTarget();
  EXPECT_NEAR(GpuPixelsSent(), 16.0 * 8.0, 0.01);

  DrawQuad(0, 0, 100, 100, 0xFFFFFFFFu);
  EXPECT_NEAR(GpuPixelsSent(), 16.0 * 8.0, 0.01);  // counting was off
}

// A draw whose every vertex is wholly transparent changes no pixel in either blend mode,
// so it never reaches the rasterizer; one vertex with any alpha sends the whole draw.
TEST_F(RenderDrawingTest, WhollyTransparentDrawsAreNotSent) {
  TGpuTexture* target = MakeTexture(64, 64);
  ASSERT_TRUE(device->PushRenderTexture(target, 64, 64, kTextureRenderTarget));
  GpuClear(0x80336699u);
  for (int32_t blend : {0, 1}) {
    device->SetBlendMode(blend);
    GpuCountPixels(true);
    DrawQuad(0, 0, 64, 64, 0x00FFFFFFu);
    GpuCountPixels(false);
    EXPECT_EQ(GpuPixelsSent(), 0.0) << "blend " << blend;
    EXPECT_EQ(Read(10, 10, 1, 1)[0], 0x80336699u) << "blend " << blend;
  }
  device->SetBlendMode(0);
  GpuCountPixels(true);
  TVertex* v = quad.vertices;
  v[0] = {0, 0, 0, 0x00FFFFFFu, 0, 0};
  v[1] = {0, 64, 0, 0x00FFFFFFu, 0, 1};
  v[2] = {64, 0, 0, 0x00FFFFFFu, 1, 0};
  v[3] = {64, 64, 0, 0x01FFFFFFu, 1, 1};
  device->DrawVertexBuffer(&quad, kTriangleStrip, 0, 2);
  GpuCountPixels(false);
  EXPECT_NEAR(GpuPixelsSent(), 64.0 * 64.0, 0.01);
  device->EndRenderTarget();
}

// A draw in blend mode 0 at full vertex alpha that can sample only opaque texels (a
// texel's linear neighbours included, wrapping at the edges) goes without blending; any
// other draw blends. A rectangle with no pixel centre on its outline never samples its
// texture coordinates' far bounds. What a texture holds is known from its pixels and
// uploads, and forgotten once it is drawn into.
TEST_F(RenderDrawingTest, OnlyDrawsOfOpaqueTexelsAtFullAlphaGoUnblended) {
  // 8×2: columns 0 and 5 half transparent, the rest opaque.
  std::vector<uint32_t> texels(16, 0xFF336699u);
  for (int i : {0, 5, 8, 13}) texels[i] = 0x80336699u;
  TGpuTexture* edged = GpuCreateTexture(8, 2, TGpuTextureFormat::kArgb, false, texels.data());
  const std::vector<uint32_t> clearTexels(16, 0x00000000u);
  TGpuTexture* noAlpha = GpuCreateTexture(8, 2, TGpuTextureFormat::kXrgb, false, clearTexels.data());
  textures.push_back(edged);
  textures.push_back(noAlpha);
  UseScreenTransforms();
  struct TCase {
    const char* what;
    TGpuTexture* texture;
    uint32_t colour;
    int32_t blend, filter;
    float left, u0, u1;
    bool blended;
  } cases[] = {
      {"opaque texels up to a half transparent one", edged, 0xFFFFFFFFu, 0, 0, 0.0f, 0.25f, 0.625f, false},
      {"linear, reading it at the far edge", edged, 0xFFFFFFFFu, 0, 1, 0.0f, 0.25f, 0.625f, true},
      {"a corner on half a pixel", edged, 0xFFFFFFFFu, 0, 0, 0.5f, 0.25f, 0.625f, true},
      {"the half transparent column", edged, 0xFFFFFFFFu, 0, 0, 0.0f, 0.625f, 0.75f, true},
      {"the last column", edged, 0xFFFFFFFFu, 0, 0, 0.0f, 0.875f, 1.0f, false},
      {"linear, wrapping round onto column 0", edged, 0xFFFFFFFFu, 0, 1, 0.0f, 0.875f, 1.0f, true},
      {"vertex alpha below full", edged, 0xFEFFFFFFu, 0, 0, 0.0f, 0.25f, 0.5f, true},
      {"additive blend", edged, 0xFFFFFFFFu, 1, 0, 0.0f, 0.25f, 0.5f, true},
      {"a texture without alpha", noAlpha, 0xFFFFFFFFu, 0, 1, 0.0f, 0.0f, 1.0f, false},
      {"no texture (white)", nullptr, 0xFFFFFFFFu, 0, 1, 0.0f, 0.0f, 1.0f, false},
  };
  for (const TCase& c : cases) {
    device->SetBlendMode(c.blend);
    device->SetFilterMode(c.filter);
    GpuBindTexture(c.texture);
    GpuCountPixels(true);
    DrawQuad(c.left, 0, c.left + 16, 16, c.colour, c.u0, 0.0f, c.u1, 1.0f);
    GpuCountPixels(false);
    EXPECT_NEAR(GpuPixelsBlended(), c.blended ? 256.0 : 0.0, 0.01) << c.what;
  }
  device->SetFilterMode(0);

  // An upload that makes a texel half transparent, and a turn as a render target, each
  // make the texture's draws blend again.
  device->SetBlendMode(0);
  const uint32_t half = 0x80336699u;
  ASSERT_TRUE(GpuUploadTexture(edged, 2, 0, 1, 1, &half));
  GpuBindTexture(edged);
  GpuCountPixels(true);
  DrawQuad(0, 0, 16, 16, 0xFFFFFFFFu, 0.25f, 0.0f, 0.375f, 1.0f);
  GpuCountPixels(false);
  EXPECT_NEAR(GpuPixelsBlended(), 256.0, 0.01) << "after the upload";
  TGpuTexture* drawnInto = MakeTexture(8, 2, std::vector<uint32_t>(16, 0xFF112233u));
  GpuSetRenderTarget(drawnInto);
  GpuSetRenderTarget(nullptr);
  GpuBindTexture(drawnInto);
  GpuCountPixels(true);
  DrawQuad(0, 0, 16, 16, 0xFFFFFFFFu);
  GpuCountPixels(false);
  EXPECT_NEAR(GpuPixelsBlended(), 256.0, 0.01) << "after a turn as a render target";
}

// A draw that goes unblended lands the very pixels the blended draw of the same texels
// lands: nearest and linear, scaled and turned, over a half-transparent target, from an
// 8×8 picture whose last row and column are a transparent gutter.
TEST_F(RenderDrawingTest, UnblendedOpaqueDrawsLandWhatBlendingWould) {
  std::vector<uint32_t> texels(64);
  for (uint32_t i = 0; i < 64; ++i) {
    const bool gutter = i % 8 == 7 || i / 8 == 7;
    texels[i] = (gutter ? 0x00000000u : 0xFF000000u) | (i * 4u << 16) | ((255 - i * 3u) << 8) | (i * 37u & 0xFFu);
  }
  TGpuTexture* known = GpuCreateTexture(8, 8, TGpuTextureFormat::kArgb, false, texels.data());
  textures.push_back(known);
  // The same texels in a texture whose contents are not known (it was a render target).
  TGpuTexture* unknown = MakeTexture(8, 8, texels);
  GpuSetRenderTarget(unknown);
  GpuSetRenderTarget(nullptr);
  TGpuTexture* target = MakeTexture(48, 48);
  const auto drawWith = [&](TGpuTexture* texture, int32_t filter, float turn) {
    EXPECT_TRUE(device->PushRenderTexture(target, 48, 48, kTextureRenderTarget));
    GpuClear(0x80405060u);
    device->SetBlendMode(0);
    device->SetFilterMode(filter);
    GpuBindTexture(texture);
    TMatrix4 world;
    world.ComposeXY(turn, 23.5f, 23.5f, 1.0f, 1.0f);  // the render target's half-pixel shift
    device->SetTransforms(world, device->GetMatrix(0), device->GetMatrix(1));
    GpuCountPixels(true);
    DrawQuad(-13.0f, -11.0f, 14.0f, 12.0f, 0xFFFFFFFFu, 0.0f, 0.0f, 0.875f, 0.875f);
    GpuCountPixels(false);
    const double blended = GpuPixelsBlended();
    std::vector<uint32_t> pixels = Read(0, 0, 48, 48);
    device->EndRenderTarget();
    return std::make_pair(blended, pixels);
  };
  for (int32_t filter : {0, 1})
    for (float turn : {0.0f, 0.4f}) {
      SCOPED_TRACE(::testing::Message() << "filter " << filter << ", turn " << turn);
      const auto drawn = drawWith(known, filter, turn);
      const auto blended = drawWith(unknown, filter, turn);
      if (filter == 0 && turn == 0.0f) EXPECT_EQ(drawn.first, 0.0);  // unblended
      EXPECT_GT(blended.first, 0.0);
      EXPECT_EQ(drawn.second, blended.second);
    }
}

// A picture drawn at full alpha whose filtering reads past its own texels (here into its
// transparent gutter), or whose own texels are opaque only within a rim (transparent
// rounded corners), blends only at that rim: the pixels within go unblended, and every
// pixel lands as the blended draw lands it, in the window and in a render texture.
TEST_F(RenderDrawingTest, AScaledOpaquePictureBlendsOnlyAtItsRim) {
  struct TPicture {
    const char* what;
    int32_t side;       // texels
    int32_t gutter;     // transparent texels at the right and bottom, outside its own
    int32_t corner;     // transparent texels cut off each corner, within its own
    float mostBlended;  // of the pixels sent
  };
  const TPicture pictures[] = {
      {.what = "a gutter beyond its own texels", .side = 64, .gutter = 1, .corner = 0, .mostBlended = 0.2f},
      {.what = "rounded corners within its own texels", .side = 160, .gutter = 0, .corner = 10, .mostBlended = 0.3f},
  };
  for (const TPicture& picture : pictures) {
    SCOPED_TRACE(picture.what);
    const uint32_t side = uint32_t(picture.side);
    std::vector<uint32_t> texels(side * side);
    for (uint32_t i = 0; i < texels.size(); ++i) {
      const int32_t x = int32_t(i % side), y = int32_t(i / side), own = picture.side - picture.gutter;
      const int32_t fromX = std::min(x, own - 1 - x), fromY = std::min(y, own - 1 - y);
      const bool clear = x >= own || y >= own || fromX + fromY < picture.corner;
      texels[i] = (clear ? 0x00000000u : 0xFF000000u) | (i * 7u & 0xFFu) << 16 | ((i / side) * 4u & 0xFFu) << 8 |
                  (i * 13u & 0xFFu);
    }
    TGpuTexture* known = GpuCreateTexture(picture.side, picture.side, TGpuTextureFormat::kArgb, false, texels.data());
    textures.push_back(known);
    TGpuTexture* unknown = MakeTexture(picture.side, picture.side, texels);  // the same texels, drawn into once
    GpuSetRenderTarget(unknown);
    GpuSetRenderTarget(nullptr);
    const float ownTexels = float(picture.side - picture.gutter), drawn = ownTexels * 1.25f;
    const float own = ownTexels / float(picture.side);
    const int32_t canvas = int32_t(drawn) + 24;
    TGpuTexture* target = MakeTexture(canvas, canvas);
    struct TDrawn {
      double sent, blended;
      std::vector<uint32_t> pixels;
    };
    const auto drawWith = [&](TGpuTexture* texture, bool intoTexture) {
      if (intoTexture) {
        EXPECT_TRUE(device->PushRenderTexture(target, canvas, canvas, kTextureRenderTarget));
      } else {
        UseScreenTransforms();
      }
      GpuClear(0x80405060u);
      device->SetBlendMode(0);
      device->SetFilterMode(1);
      GpuBindTexture(texture);
      GpuCountPixels(true);
      DrawQuad(10.0f, 7.0f, 10.0f + drawn, 7.0f + drawn, 0xFFFFFFFFu, 0.0f, 0.0f, own, own);
      GpuCountPixels(false);
      TDrawn result{GpuPixelsSent(), GpuPixelsBlended(), Read(0, 0, canvas, canvas)};
      if (intoTexture) device->EndRenderTarget();
      return result;
    };
    for (bool intoTexture : {false, true}) {
      SCOPED_TRACE(intoTexture ? "into a render texture" : "in the window");
      const TDrawn split = drawWith(known, intoTexture);
      const TDrawn blended = drawWith(unknown, intoTexture);
      EXPECT_NEAR(blended.blended, blended.sent, 0.01);
      EXPECT_LT(split.blended, picture.mostBlended * split.sent);
      EXPECT_EQ(split.pixels, blended.pixels);
    }
  }
}

}  // namespace

// A large draw of one colour (a dimming layer over the frame) lands exactly the pixels
// the plain shader lands, over opaque, translucent and added pictures, in both blend
// modes, at colours and alphas whose products round either way, scaled to edges off whole
// pixels and cut by the clip; a draw after it is drawn as before.
TEST_F(RenderDrawingTest, ALargeOneColourDrawLandsWhatThePlainShaderWould) {
  std::vector<uint32_t> ramp(64 * 64), soft(64 * 64);
  for (uint32_t i = 0; i < ramp.size(); ++i) {
    const uint32_t x = i % 64, y = i / 64;
    ramp[i] = 0xFF000000u | ((i * 7u & 0xFF) << 16) | ((i * 13u & 0xFF) << 8) | (i * 29u & 0xFFu);
    soft[i] = (x * 4u << 24) | (y * 4u << 16) | 0x8000u | (255 - y * 4u);
  }
  TGpuTexture* picture = MakeTexture(64, 64, ramp);
  TGpuTexture* translucent = MakeTexture(64, 64, soft);
  struct Case {
    const char* name;
    uint32_t texel;   // of the layer's one colour
    uint32_t vertex;  // the draw's colour
    int32_t blend;
    float scale;     // of the draw's world
    bool clipped;    // by a clip rectangle off whole pixels
    bool oneColour;  // drawn with the one-colour program
  };
  const Case cases[] = {
      {"a fade layer over the window", 0xFF5B3A29u, 0x8CFFFFFFu, 0, 1.0f, false, true},
      {"scaled off whole pixels", 0xFF5B3A29u, 0x8CFFFFFFu, 0, 0.8537f, false, true},
      {"a translucent texel at full colour", 0xC0A07F81u, 0xFFFFFFFFu, 0, 1.0f, false, true},
      {"a white texel tinted", 0xFFFFFFFFu, 0x7F80FF01u, 0, 1.0f, false, true},
      {"added", 0xFF2060C0u, 0x60FFFFFFu, 1, 1.0f, false, true},
      {"cut by the clip", 0xFF000000u, 0xB3FFFFFFu, 0, 1.0f, true, true},
      // The rasterizer's fixed-point product of two such bytes is not the float product.
      {"a tinted texel tinted", 0xC0A07F81u, 0x7F80FF01u, 0, 1.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGpuTexture* layer = MakeTexture(8, 8, std::vector<uint32_t>(64, c.texel));
    // The same colour but one texel the draw never samples: it goes the plain way.
    std::vector<uint32_t> marked(64, c.texel);
    marked[6 * 8 + 6] = ~c.texel;
    TGpuTexture* reference = MakeTexture(8, 8, marked);
    const auto frame = [&](TGpuTexture* texture) {
      device->Clear(0xFF304050u);
      UseScreenTransforms();
      device->SetFilterMode(1);
      device->SetBlendMode(0);
      GpuBindTexture(picture);
      DrawQuad(-3.3f, -2.7f, 1030.1f, 771.4f, 0xFFFFFFFFu);
      GpuBindTexture(translucent);
      for (int i = 0; i < 3; ++i) DrawQuad(10.0f + 31 * i, 20.0f + 17 * i, 700.5f - 9 * i, 500.25f, 0xA0FFFFFFu);
      device->SetBlendMode(1);
      DrawQuad(300, 200, 650, 450, 0x9040A0FFu);
      TMatrix4 world, view;
      world.Scale(c.scale);
      view.Translate(-0.5f, -0.5f);
      device->SetTransforms(world, OrthoProjection(1024.0f, 768.0f), view);
      if (c.clipped) device->SetClipRect(TQuad(100.5f, 50.25f, 900.75f, 700.5f));
      device->SetBlendMode(c.blend);
      GpuBindTexture(texture);
      const int32_t before = GpuOneColourDrawCount();
      DrawQuad(0, 0, 1024, 768, c.vertex, 0, 0, 0.5f, 0.5f);
      const int32_t oneColour = GpuOneColourDrawCount() - before;
      UseScreenTransforms();
      device->SetBlendMode(0);
      GpuBindTexture(translucent);
      DrawQuad(400, 300, 560, 420, 0xC0FFFFFFu);  // after it
      return std::make_pair(Read(0, 0, 1024, 768), oneColour);
    };
    const auto [plain, plainOneColour] = frame(reference);
    const auto [drawn, drawnOneColour] = frame(layer);
    EXPECT_EQ(plainOneColour, 0);
    EXPECT_EQ(drawnOneColour, c.oneColour ? 1 : 0);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < plain.size(); ++i)
      if (plain[i] != drawn[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "first at " << first % 1024 << ", " << first / 1024 << ": 0x" << std::hex
                             << drawn[first] << " not 0x" << plain[first];
  }
}

// A picture whose texels are clear beyond a small rectangle (a line of text in a wide
// texture) is sent only around its visible texels, and lands every pixel the whole draw
// lands: from uploaded texels and from a render texture cleared and drawn into; nearest
// one to one and linear scaled off whole pixels, beside a visible atlas neighbour its
// filtering reaches, in both blend modes, in the window and in a render texture.
TEST_F(RenderDrawingTest, AMostlyClearPictureIsSentOnlyAroundWhatShows) {
  constexpr int32_t kSide = 128, kTall = 64, kOwn = 120;  // texels 120..127: a visible neighbour
  std::vector<uint32_t> texels(kSide * kTall);
  for (uint32_t i = 0; i < texels.size(); ++i) {
    const uint32_t x = i % kSide, y = i / kSide;
    const bool shows = ((x >= 40 && x < 80) || x >= uint32_t(kOwn)) && y >= 20 && y < 36;
    const uint32_t alpha = x >= uint32_t(kOwn) ? 0xFFu : (i * 37u) & 0xFFu;
    texels[i] = (shows ? alpha << 24 : 0u) | (i * 7u & 0xFFu) << 16 | (y * 4u) << 8 | (i * 13u & 0xFFu);
  }
  TGpuTexture* uploaded = GpuCreateTexture(kSide, kTall, TGpuTextureFormat::kArgb, false, texels.data());
  textures.push_back(uploaded);
  // The same texels drawn into a cleared render texture: what lies beyond that draw stays clear.
  const auto rendered = [&] {
    TGpuTexture* texture = MakeTexture(kSide, kTall);
    EXPECT_TRUE(device->PushRenderTexture(texture, kSide, kTall, kTextureRenderTarget));
    device->SetBlendMode(0);
    device->SetFilterMode(0);
    GpuBindTexture(uploaded);
    DrawQuad(40, 20, 80, 36, 0xFFFFFFFFu, 40.0f / kSide, 20.0f / kTall, 80.0f / kSide, 36.0f / kTall);
    DrawQuad(kOwn, 20, kSide, 36, 0xFFFFFFFFu, float(kOwn) / kSide, 20.0f / kTall, 1, 36.0f / kTall);
    device->EndRenderTarget();
    return texture;
  };
  // A copy of a texture whose contents are no longer known: every draw of it is sent whole.
  const auto unknown = [&](TGpuTexture* texture) {
    GpuSetRenderTarget(texture);
    GpuSetRenderTarget(nullptr);
    return texture;
  };
  struct TCase {
    const char* name;
    int32_t filter, blend;
    float x, y, scale;
    uint32_t colour;
  };
  const TCase cases[] = {
      {"nearest, one to one", 0, 0, 10.0f, 7.0f, 1.0f, 0xFFFFFFFFu},
      {"linear, scaled off whole pixels", 1, 0, 10.3f, 7.6f, 1.25f, 0xC0FFFFFFu},
      {"linear, scaled, added", 1, 1, 9.5f, 8.2f, 1.25f, 0xFFA0C0E0u},
  };
  constexpr int32_t kCanvasWidth = 180, kCanvasHeight = 100;
  TGpuTexture* canvas = MakeTexture(kCanvasWidth, kCanvasHeight);
  struct TDrawn {
    double sent;
    std::vector<uint32_t> pixels;
  };
  const auto drawWith = [&](TGpuTexture* texture, const TCase& c, bool intoTexture) {
    if (intoTexture) {
      EXPECT_TRUE(device->PushRenderTexture(canvas, kCanvasWidth, kCanvasHeight, kTextureRenderTarget));
    } else {
      UseScreenTransforms();
    }
    GpuClear(0x80405060u);
    device->SetBlendMode(c.blend);
    device->SetFilterMode(c.filter);
    GpuBindTexture(texture);
    GpuCountPixels(true);
    DrawQuad(c.x, c.y, c.x + kOwn * c.scale, c.y + kTall * c.scale, c.colour, 0, 0, float(kOwn) / kSide, 1);
    GpuCountPixels(false);
    TDrawn result{GpuPixelsSent(), Read(0, 0, kCanvasWidth, kCanvasHeight)};
    if (intoTexture) device->EndRenderTarget();
    return result;
  };
  const std::pair<const char*, std::pair<TGpuTexture*, TGpuTexture*>> sources[] = {
      {"uploaded", {uploaded, unknown(MakeTexture(kSide, kTall, texels))}},
      {"drawn into", {rendered(), unknown(rendered())}},
  };
  for (const auto& [source, pair] : sources)
    for (const TCase& c : cases)
      for (bool intoTexture : {false, true}) {
        SCOPED_TRACE(::testing::Message() << source << ", " << c.name << (intoTexture ? ", into a texture" : ""));
        const TDrawn trimmed = drawWith(pair.first, c, intoTexture);
        const TDrawn whole = drawWith(pair.second, c, intoTexture);
        EXPECT_NEAR(whole.sent, kOwn * kTall * c.scale * c.scale, kOwn * c.scale * 2);
        EXPECT_LT(trimmed.sent, 0.5 * whole.sent);
        EXPECT_EQ(trimmed.pixels, whole.pixels);
      }
}
