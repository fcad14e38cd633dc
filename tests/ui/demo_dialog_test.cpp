// The demo content of the window layer played together: a dialog with a captioned button
// and the hint button comes in through a fader ("effects/window_menu.xml" over
// "effects/fade.xml") on top of the splash picture, is clicked away and hides. Frames
// are checked by pixels and left as PNG snapshots in the build folder for a person to
// look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/input_event.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/image_file.h"
#include "engine/render/render_device.h"
#include "engine/sprite/sprite.h"
#include "engine/text/font_manager.h"
#include "platform/render/gpu_device.h"
#include "tests/anim/readback_fixture.h"
#include "tests/support/test_support.h"
#include "tests/ui/input_events.h"
#include "tests/ui/screen_snapshot.h"
#include "ui/buttons/button.h"
#include "ui/buttons/hint_button.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

using ui_test::InputAt;

// A full-screen picture.
class Backdrop : public TWindow {
 public:
  explicit Backdrop(const std::string& picture) {
    sprite_.SetTextureByName(picture);
    sprite_.SetCentre(0, 0);
    sprite_.UpdateTransform();
  }
  void Draw() override { sprite_.Draw(); }

 private:
  TSprite sprite_;
};

// A cream panel with an "OK" button and the hint button; "OK" asks the fader to hide.
class DemoDialog : public TWindow {
 public:
  explicit DemoDialog(TTexturePool* pool) : ok_(pool, this, "ok", ""), hint_(pool, "hint", this) {
    SetName("popup");
    SetRect(TRect(352, 264, 672, 504));
    panel_.SetTextureByName("ui/panel");
    panel_.SetCentre(0, 0);
    panel_.UpdateTransform();
    ok_.SetHandler(&DemoDialog::OnButton);
    ok_.SetPos(60, 160);
    ok_.SetCaption("OK", "Cambria_b", 1.0f, 28, 0xFFFFF3D6u);
    hint_.SetHandler(&DemoDialog::OnButton);
    hint_.SetPos(230, 16);
  }
  void Draw() override {
    panel_.Draw();
    ok_.Draw();
    hint_.Draw();
  }
  void Update(float dt) override {
    ok_.Update(dt);
    hint_.Update(dt);
  }
  bool OnMouseDown(const TPoint& p) override { return ok_.OnMouseDown(p) || hint_.OnMouseDown(p); }
  bool OnMouseMove(const TPoint& p) override { return ok_.OnMouseMove(p) || hint_.OnMouseMove(p); }
  bool OnMouseUp(const TPoint& p) override { return ok_.OnMouseUp(p) || hint_.OnMouseUp(p); }

  void OnButton(const std::string& name) {
    pressed.push_back(name);
    if (name == "ok") {
      if (auto* fader = CastByTag<TWindowFader>(GetParent())) fader->RequestHide();
    }
  }
  std::vector<std::string> pressed;

 private:
  TSprite panel_;
  CButton<DemoDialog> ok_;
  CHintButton<DemoDialog> hint_;
};

// The shared read-back fixture (device and asset manager), run from the repository so
// that the real assets load.
class DemoDialogTest : public anim_test::ReadbackTest {
 protected:
  void SetUp() override {
    ReadbackTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::current_path(testing_support::SourceDir());
    CreateFontManager();
    g_fontManager->LoadFonts();
    InitWindows();
  }
  void TearDown() override {
    ShutdownWindows();
    DestroyFontManager();
    ReadbackTest::TearDown();
  }

  // Draws a frame, keeps it as a snapshot, and answers its pixels.
  std::vector<uint32_t> Frame(const std::string& name) {
    Device().Clear(0xFF000000u);
    GetWindowManager()->Draw();
    return ui_test::ReadBackScreen("ui_dialog_" + name);
  }
};

int Brightness(uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); }

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) return false;
  }
  return true;
}


}  // namespace

TEST_F(DemoDialogTest, DialogFadesInIsClickedAwayAndHides) {
  OpenWindow(new Backdrop("logo/1"));
  const std::vector<uint32_t> before = Frame("0_backdrop");

  auto* fader = new TWindowFader("effects/window_menu.xml", "effects/fade.xml");
  auto* dialog = new DemoDialog(GetAssetManager()->GetGlobalPool());
  fader->AddWrapped(dialog);
  SetExclusiveWindow(fader);
  fader->Show();
  // (Sprites take their handles' values at the start of an update: a frame shows the
  // values of the update before.)
  GetWindowManager()->Update(0.1f);
  GetWindowManager()->Update(0.05f);
  const std::vector<uint32_t> middle = Frame("1_showing");
  // The fade layer darkens the backdrop while the dialog comes in as a picture.
  EXPECT_LT(Brightness(middle[10 * 1024 + 10]), Brightness(before[10 * 1024 + 10]));
  EXPECT_EQ(dialog->GetParent(), nullptr);

  GetWindowManager()->Update(0.2f);  // "show" has ended: the dialog is live
  GetWindowManager()->Update(0.01f);
  ASSERT_EQ(dialog->GetParent(), fader);
  const std::vector<uint32_t> live = Frame("2_live");
  // The OK button's teal face, drawn by the live dialog at (412, 424) + (20, 30).
  EXPECT_TRUE(Near(live[454 * 1024 + 432], 0xFF29A19Cu)) << std::hex << live[454 * 1024 + 432];

  // Pointing at OK lights it; a click on it asks the fader to hide.
  DispatchInput(InputAt(TInputEvent::MouseMove, 500, 450), GetWindowManager());
  GetWindowManager()->Update(0.05f);
  Frame("3_hover");
  DispatchInput(InputAt(TInputEvent::LeftDown, 500, 450), GetWindowManager());
  DispatchInput(InputAt(TInputEvent::LeftUp, 500, 450), GetWindowManager());
  EXPECT_EQ(dialog->pressed, std::vector<std::string>{"ok"});
  GetWindowManager()->Update(0.1f);
  EXPECT_EQ(fader->GetAnimator().GetCurrentAnimationName(), "hide");
  Frame("4_hiding");
  for (int i = 0; i < 5 && GetExclusiveWindow(); ++i) GetWindowManager()->Update(0.1f);
  EXPECT_EQ(GetExclusiveWindow(), nullptr);
  GetWindowManager()->Update(0.1f);  // the closed fader and its dialog are deleted
  const std::vector<uint32_t> after = Frame("5_closed");
  EXPECT_EQ(after[10 * 1024 + 10], before[10 * 1024 + 10]);
}
