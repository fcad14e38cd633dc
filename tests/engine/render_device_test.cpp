/*
 * Checks the render device's display arithmetic without creating a GPU device: mode choice,
 * letterbox, desktop-versus-window size and the transform stack. Tests put a pretend desktop and
 * mode list in place with SetDisplayOverride, call ChooseDisplayMode, then read the results from
 * the device and from the global screen sizes. Whether the device counts as full screen comes from
 * a hook that reads g_fullscreen. Override, hooks and flag outlive a single test, so the fixture
 * undoes them after each one.
 */
#include "engine/render/render_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/gpu_device.h"
#include "platform/render/gpu_texture.h"
#include "platform/window/display_info.h"

namespace {

TDisplayMode Mode(int32_t w, int32_t h, int32_t bits = 32) {
  TDisplayMode m;
  m.width = w;
  m.height = h;
  m.bitsPerPixel = bits;
  return m;
}

// Records what a reset asks of the settings store, the assets and the window.
std::vector<std::string> g_calls;
// Stands in for the stored setting: the isFullscreen hook reads it, the storeFullscreen hook
// writes it, and a test may set it directly.
bool g_fullscreen = false;

// The lambdas capture nothing and work on the globals above, so they stay valid after this
// function returns. The release hook records the letterbox offset at the moment of the call, or -1
// when no device is registered.
void InstallRecordingHooks() {
  g_calls.clear();
  TRenderDeviceHooks hooks;
  hooks.isFullscreen = [] { return g_fullscreen; };
  hooks.storeFullscreen = [](bool on) {
    g_fullscreen = on;
    g_calls.push_back(on ? "store 1" : "store 0");
  };
  hooks.releaseAllAssets = [] {
    TRenderDevice* device = GetRenderDevice();
    g_calls.push_back("release offset " + std::to_string(device ? device->Letterbox().offsetX : -1));
  };
  hooks.restoreAssets = [] { g_calls.push_back("restore"); };
  hooks.placeMainWindow = [](bool full, int32_t w, int32_t h) {
    g_calls.push_back(std::string(full ? "full " : "framed ") + std::to_string(w) + "x" + std::to_string(h));
  };
  InstallRenderDeviceHooks(hooks);
}

class RenderDeviceModeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ClearDisplayOverride();
    InstallRenderDeviceHooks(TRenderDeviceHooks());
    g_fullscreen = false;
  }
  TRenderDevice device;
};

TEST_F(RenderDeviceModeTest, ChoosesTheModeClosestToTheWantedRatio) {
  struct Case {
    const char* name;
    TDisplayMode desktop;
    std::vector<TDisplayMode> modes;
    uint32_t width, height;
  };
  // The wanted ratio is not simply the desktop's: 1366x768 (1.779) is nearer to 1920x1080 (1.778)
  // than the expected 1280x768 (1.667). On the 4:3 desktop 800x600 and 1024x768 have the same
  // ratio, and the larger is expected.
  const std::vector<Case> cases = {
      {"16:9 desktop",
       Mode(1920, 1080),
       {Mode(800, 600), Mode(1024, 768), Mode(1280, 720), Mode(1280, 768), Mode(1360, 768), Mode(1366, 768)},
       1280,
       768},
      {"4:3 desktop", Mode(1600, 1200), {Mode(800, 600), Mode(1024, 768), Mode(1280, 720)}, 1024, 768},
      {"16-bit modes do not count", Mode(1600, 1200), {Mode(1024, 768), Mode(1152, 768, 16)}, 1024, 768},
      {"no modes: the desktop", Mode(1920, 1080), {}, 1920, 1080},
      {"none fits: the desktop", Mode(1920, 1080), {Mode(1920, 1080), Mode(600, 800)}, 1920, 1080},
  };
  for (const Case& c : cases) {
    SetDisplayOverride(c.desktop, c.modes);
    ChooseDisplayMode(&device);
    EXPECT_EQ(device.ChosenMode().width, c.width) << c.name;
    EXPECT_EQ(device.ChosenMode().height, c.height) << c.name;
    EXPECT_EQ(g_fullscreenSize.x, static_cast<float>(c.width)) << c.name;
    EXPECT_EQ(g_fullscreenSize.y, static_cast<float>(c.height)) << c.name;
    EXPECT_EQ(g_windowedSize.x, 1024.0f);
    EXPECT_EQ(g_windowedSize.y, 768.0f);
  }
}

// The whole logical screen fits the full screen: bars at the sides on a wide screen,
// above and below on one narrower than 4:3.
// Mends: on a screen narrower than 4:3 the picture lost both of its sides.
TEST_F(RenderDeviceModeTest, LetterboxFitsTheWholeLogicalScreen) {
  struct Case {
    bool fullscreen;
    int32_t width, height;
    float scale;
    int32_t offsetX, offsetY, right;
  };
  // The scale is the smaller of width / 1024 and height / 768, and the offsets halve what is left
  // over. For 1920x1080 that is 1.40625, a picture 1440 wide and an offset of (1920 - 1440) / 2 =
  // 240. The right edge adds the unscaled logical width, 240 + 1024 = 1264.
  const Case cases[] = {
      {true, 1280, 768, 1.0f, 128, 0, 1152},
      {true, 1366, 768, 1.0f, 171, 0, 1195},
      {true, 1024, 768, 1.0f, 0, 0, 1024},
      {true, 1920, 1080, 1080.0f / 768.0f, 240, 0, 1264},
      {true, 1280, 1024, 1.25f, 0, 32, 1024},
      {true, 800, 600, 800.0f / 1024.0f, 0, 0, 1024},
      {true, 1024, 600, 600.0f / 768.0f, 112, 0, 1136},
      {false, 1366, 768, 1.0f, 0, 0, 1024},
  };
  InstallRecordingHooks();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // The flag decides the result: the same 1366x768 screen gives offset 171 when it is set and 0
    // when it is not.
    g_fullscreen = c.fullscreen;
    // The only mode offered equals the desktop, so picking it and falling back to the desktop give
    // the same size.
    SetDisplayOverride(Mode(c.width, c.height), {Mode(c.width, c.height)});
    ChooseDisplayMode(&device);
    const TLetterbox& box = device.Letterbox();
    EXPECT_FLOAT_EQ(box.scaleX, c.scale);
    EXPECT_FLOAT_EQ(box.scaleY, c.scale);
    EXPECT_EQ(box.offsetX, c.offsetX);
    EXPECT_EQ(box.offsetY, c.offsetY);
    EXPECT_EQ(box.right, c.right);
    EXPECT_EQ(box.bottom, 768);
    TVec2 screen = device.GetScreenSize();
    EXPECT_EQ(screen.x, c.fullscreen ? static_cast<float>(c.width) : 1024.0f);
    // Both far edges of the logical screen land inside the screen.
    EXPECT_LE(box.offsetX + box.scaleX * 1024.0f, screen.x + 0.5f);
    EXPECT_LE(box.offsetY + box.scaleY * 768.0f, screen.y + 0.5f);
  }
}

TEST_F(RenderDeviceModeTest, DesktopMustBeStrictlyLargerThanTheFramedWindow) {
  TFrameMetrics frame;  // 3, 3, 23: the framed window is 1030 × 797
  struct Case {
    int32_t width, height;
    bool larger;
  };
  // The framed size is 1024 + 2 × 3 = 1030 by 768 + 2 × 3 + 23 = 797. Equality in either dimension
  // is enough to fail.
  const Case cases[] = {{1031, 798, true}, {1030, 798, false}, {1031, 797, false}, {1920, 1080, true}};
  for (const Case& c : cases) {
    SetDisplayOverride(Mode(c.width, c.height), {}, frame);
    EXPECT_EQ(IsDesktopLargerThanWindow(), c.larger) << c.width << "x" << c.height;
  }
}

TEST_F(RenderDeviceModeTest, PopOnAnEmptyStackDoesNothing) {
  TMatrix4 world;
  // A translation tells the kept matrix apart from a default one, so a pop that reset the
  // transforms would show.
  world.Translate(5.0f, 6.0f);
  device.SetTransforms(world, TMatrix4(), TMatrix4());
  EXPECT_EQ(device.PopRenderState(), 0);
  EXPECT_EQ(device.GetMatrix(2), world);
  device.PushState();
  device.SetTransforms(TMatrix4(), TMatrix4(), TMatrix4());
  EXPECT_EQ(device.PopRenderState(), 1);
  EXPECT_EQ(device.GetMatrix(2), world);
  // Index 2 is the world matrix; an index that names no transform yields a default matrix.
  EXPECT_EQ(device.GetMatrix(7), TMatrix4());
}

}  // namespace
