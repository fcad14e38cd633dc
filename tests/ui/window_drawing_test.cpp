// Window trees and faders drawn on the real (offscreen) device, checked by reading
// pixels back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/input_event.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "engine/render/render_device.h"
#include "engine/sprite/sprite.h"
#include "platform/render/gpu_device.h"
#include "platform/render/gpu_texture.h"
#include "tests/anim/readback_fixture.h"
#include "ui/window.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

constexpr uint32_t kTomato = 0xFFE4572Eu, kTeal = 0xFF29A19Cu, kMustard = 0xFFF3A712u;

// A window that draws solid rectangles (local top-left and size) in its Draw.
class Patches : public TWindow {
 public:
  void Add(const TSafePointer<TTexture*>& texture, float x, float y) {
    auto sprite = std::make_unique<TSprite>();
    sprite->SetTexture(texture);
    sprite->SetCentre(0, 0);
    sprite->position = TVec3(x, y, 0);
    sprite->UpdateTransform();
    sprites_.push_back(std::move(sprite));
  }
  void Draw() override {
    for (auto& sprite : sprites_) sprite->Draw();
  }

 private:
  std::vector<std::unique_ptr<TSprite>> sprites_;
};

// Patches that count how often they are drawn.
class CountedPatches : public Patches {
 public:
  void Draw() override {
    ++draws;
    Patches::Draw();
  }
  int draws = 0;
};

class WindowDrawing : public anim_test::ReadbackTest {
 protected:
  // A solid picture of the size under assets/<name>.png.
  TSafePointer<TTexture*> Solid(const std::string& name, int w, int h, uint32_t argb) {
    Assets().Png("assets/" + name + ".png", w, h, [&](int, int) { return argb; });
    return GetAssetManager()->GetGlobalPool()->GetTexture(name);
  }

  // The window's back buffer: drawing there goes through the letterbox projection.
  std::vector<uint32_t> ReadScreen() {
    std::vector<uint32_t> pixels(1024 * 768);
    GpuReadPixels(0, 0, 1024, 768, pixels.data());
    for (uint32_t& p : pixels) p |= 0xFF000000u;  // the window may have no alpha
    return pixels;
  }
  std::vector<uint32_t> ReadTexture(const TSafePointer<TTexture*>& texture) {
    std::vector<uint32_t> pixels(static_cast<size_t>(texture->GetWidth()) * texture->GetHeight());
    EXPECT_TRUE(GpuReadTexture(texture->GetDeviceTexture(), 0, 0, texture->GetWidth(), texture->GetHeight(),
                               pixels.data()));
    return pixels;
  }
};

uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[static_cast<size_t>(y) * 1024 + x]; }

}  // namespace

TEST_F(WindowDrawing, CameraZoomInsideTheWindowsClip) {
  TWindow root;
  // A 400×200 box in the middle of the screen, zoomed twice about the screen centre.
  auto* zoomed = new Patches;
  zoomed->SetRect(TRect(312, 284, 712, 484));
  root.AddChild(zoomed);
  CVectorHandle pos("pos");
  CFloatHandle scale("scale");
  pos.SetValue(TVec2(512, 384));
  scale.SetValue(2.0f);
  zoomed->SetCameraHandles(&pos, &scale, nullptr);
  // A teal sheet far larger than the box, and a 40×20 tomato patch at local (150, 75).
  zoomed->Add(Solid("sheet", 800, 600, kTeal), -200, -200);
  zoomed->Add(Solid("patch", 40, 20, kTomato), 150, 75);
  // A plain sibling drawn after it, at (600, 600).
  auto* plain = new Patches;
  plain->SetRect(TRect(600, 600, 700, 700));
  plain->Add(Solid("dot", 10, 10, kMustard), 0, 0);
  root.AddChild(plain);

  Device().Clear(0xFF000000u);
  root.DrawTree();
  const auto pixels = ReadScreen();
  constexpr uint32_t kBlack = 0xFF000000u;

  // The sheet fills the box and nothing beyond it.
  const struct {
    int x, y;
    uint32_t colour;
  } probes[] = {
      {311, 384, kBlack}, {312, 384, kTeal}, {711, 384, kTeal}, {712, 384, kBlack},
      {512, 283, kBlack}, {512, 284, kTeal}, {512, 483, kTeal}, {512, 484, kBlack},
      // The patch covers (462, 359)-(502, 379) of the scene; zoomed twice about the
      // screen centre that is about (411, 333)-(491, 373); its edges fall on pixel
      // centres, so only pixels off the edges are asked.
      {413, 335, kTomato}, {489, 371, kTomato}, {409, 350, kTeal}, {493, 350, kTeal}, {450, 375, kTeal},
      // The sibling without a camera, pixel for pixel.
      {600, 600, kMustard}, {609, 609, kMustard}, {610, 609, kBlack}, {600, 610, kBlack},
  };
  for (const auto& probe : probes) {
    EXPECT_EQ(At(pixels, probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
  }
}

// Mends: two faders shared one texture and showed each other's picture.
TEST_F(WindowDrawing, TwoFadersDrawIntoTextureOfTheirOwn) {
  InitWindows();
  auto* first = new TWindowFader("fx/none.xml", "fx/none.xml");
  auto* second = new TWindowFader("fx/none.xml", "fx/none.xml");
  auto* red = new Patches;
  red->Add(Solid("red", 20, 20, kTomato), 0, 0);
  auto* blue = new Patches;
  blue->Add(Solid("blue", 20, 20, kTeal), 0, 0);
  first->AddWrapped(red);
  second->AddWrapped(blue);
  first->Show();
  second->Show();
  ASSERT_TRUE(first->GetTexture().IsSet());
  ASSERT_TRUE(second->GetTexture().IsSet());
  EXPECT_NE(first->GetTexture().Get(), second->GetTexture().Get());
  EXPECT_EQ(ReadTexture(first->GetTexture())[5 * 1024 + 5], kTomato);
  EXPECT_EQ(ReadTexture(second->GetTexture())[5 * 1024 + 5], kTeal);
  ShutdownWindows();
}

TEST_F(WindowDrawing, FaderShowsItsDialogAsOnePictureOverTheFadeLayer) {
  Assets().Write("assets/fx/picture.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="window" x="512" y="384"/>
  <ANIMATION name="show" active_func="in">
    <FUNC type="1d" name="in" handle="window.trans"><POINT t="0" val="1"/><POINT t="0.5" val="1"/></FUNC>
  </ANIMATION>
</ANIMATOR>)");
  Solid("shade", 1024, 768, kMustard);
  Assets().Write("assets/fx/shade.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="fade" texture="shade" x="512" y="384"/>
</ANIMATOR>)");
  InitWindows();
  auto* fader = new TWindowFader("fx/picture.xml", "fx/shade.xml");
  auto* dialog = new Patches;
  dialog->SetRect(TRect(100, 100, 200, 200));
  dialog->Add(Solid("red", 20, 20, kTomato), 0, 0);
  fader->AddWrapped(dialog);
  fader->Show();

  Device().Clear(0xFF000000u);
  GetWindowManager()->Draw();
  auto pixels = ReadScreen();
  EXPECT_EQ(At(pixels, 50, 50), kMustard);
  EXPECT_EQ(At(pixels, 100, 100), kTomato);  // the dialog, drawn from the fader's picture
  EXPECT_EQ(At(pixels, 119, 119), kTomato);
  EXPECT_EQ(At(pixels, 120, 120), kMustard);

  GetWindowManager()->Update(0.6f);  // "show" has ended: the dialog draws itself
  ASSERT_EQ(dialog->GetParent(), fader);
  Device().Clear(0xFF000000u);
  GetWindowManager()->Draw();
  pixels = ReadScreen();
  EXPECT_EQ(At(pixels, 50, 50), kMustard);
  EXPECT_EQ(At(pixels, 100, 100), kTomato);
  ShutdownWindows();
}

// While a modal dialog runs, the screen behind its fader is frozen: it is drawn once and
// its pixels are put back on later frames, the fader still drawn over them every frame.
// A key may change what lies behind (a confirmation's answer), so the screen is drawn
// again after one; without an exclusive fader every frame draws it.
TEST_F(WindowDrawing, TheScreenBehindAModalDialogIsDrawnOnceWhileItRuns) {
  Solid("shade", 1024, 768, 0x80F3A712u);
  Assets().Write("assets/fx/shade.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="fade" texture="shade" x="512" y="384"/>
</ANIMATOR>)");
  InitWindows();
  auto* screen = new CountedPatches;
  screen->SetRect(TRect(0, 0, 1024, 768));
  screen->Add(Solid("blue", 300, 200, kTeal), 40, 30);
  OpenWindow(screen);
  auto* fader = new TWindowFader("fx/none.xml", "fx/shade.xml");
  SetExclusiveWindow(fader);
  const auto frame = [this] {
    Device().Clear(0xFF000000u);
    GetWindowManager()->Draw();
  };
  frame();
  const std::vector<uint32_t> first = ReadScreen();
  EXPECT_EQ(screen->draws, 1);
  EXPECT_NE(At(first, 50, 50), At(first, 600, 600));  // the screen shows through the shade
  frame();
  EXPECT_EQ(screen->draws, 1);
  EXPECT_EQ(ReadScreen(), first);

  TInputEvent key;
  key.type = TInputEvent::Key;
  key.code = 'a';
  DispatchInput(key, GetWindowManager());
  screen->Add(Solid("red", 20, 20, kTomato), 600, 600);  // what the answer changed behind
  frame();
  EXPECT_EQ(screen->draws, 2);
  const std::vector<uint32_t> answered = ReadScreen();
  EXPECT_NE(At(answered, 605, 605), At(first, 605, 605));
  frame();
  EXPECT_EQ(screen->draws, 2);
  EXPECT_EQ(ReadScreen(), answered);

  SetExclusiveWindow(nullptr);
  frame();
  frame();
  EXPECT_EQ(screen->draws, 4);
  ShutdownWindows();
}
