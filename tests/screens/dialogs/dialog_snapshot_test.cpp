// The quit confirmation, the options, the player list and the other dialogs drawn over
// the start screen on the real (offscreen) device, checked by pixels and left as PNG
// snapshots in the build folder for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/engine_main.h"
#include "engine/app/window_layer.h"
#include "engine/render/render_device.h"
#include "engine/settings/settings.h"
#include "game/screens/dialogs/choose_mode.h"
#include "game/screens/dialogs/choose_player.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/dialogs/credits.h"
#include "game/screens/dialogs/dialog_fader.h"
#include "game/screens/dialogs/enter_name.h"
#include "game/screens/dialogs/info.h"
#include "game/screens/dialogs/options.h"
#include "game/screens/dialogs/pause_menus.h"
#include "platform/render/gpu_device.h"
#include "tests/support/game/caption_fit.h"
#include "tests/support/game/dialog_fixture.h"
#include "tests/ui/screen_snapshot.h"

namespace {

// The frame as the program shows it, saved as "dialog_<name>.png".
std::vector<uint32_t> Snapshot(const std::string& name) {
  // The layers are drawn by hand here, outside an engine frame. Clearing to opaque black first
  // means a pixel that no window covers reads back as black and not as whatever an earlier frame
  // left there.
  GetRenderDevice()->Clear(0xFF000000u);
  WindowLayerDraw();
  return ui_test::ReadBackScreen("dialog_" + name);
}

// The cream of the panels, within a little.
bool IsCream(uint32_t pixel) {
  // Pixels are 0xAARRGGBB and the alpha byte is ignored. 0xFFFAF0D2, for example, gives 250, 240
  // and 210 and passes.
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  // The upper bound on blue is what tells cream from white: 255, 255, 255 passes the tests on red
  // and green and fails only on blue.
  return r >= 245 && g >= 233 && b >= 200 && b <= 225;
}

// The name serves both as the failure trace and as the snapshot's file name. The opener is a plain
// function pointer, so only lambdas without captures fit.
struct TDialogCase {
  const char* name;
  CPopup* (*open)();
};

// The dialogs a player opens from the start screen, each read back over it.
std::vector<TDialogCase> DialogsOfTheStartScreen() {
  // The openers return their own dialog types. The explicit CPopup* return type gives every lambda
  // the one signature that the function pointer accepts.
  return {
      {"quit", []() -> CPopup* { return OpenQuitConfirmation(); }},
      {"options", []() -> CPopup* { return OpenOptions(); }},
      {"players", []() -> CPopup* { return OpenChoosePlayer(); }},
      {"name", []() -> CPopup* { return OpenEnterName("Mira", nullptr); }},
  };
}

}  // namespace

TEST_F(DialogTest, DialogsOverTheStartScreenReadBack) {
  ASSERT_NE(GetRenderDevice(), nullptr);
  // The player list needs a stored player, since it shows no rows when only "default" is left.
  ASSERT_TRUE(GetSettingsStore()->AddUser("Mira"));
  GetSettingsStore()->SetCurrentUser("Mira");
  std::vector<TDialogCase> cases = DialogsOfTheStartScreen();
  cases.insert(cases.end(), {
                                {"mode",
                                 []() -> CPopup* {
                                   // This dialog is put together by hand: Setup ties it to its
                                   // fader before the fader is shown. The null owner is enough
                                   // because no mode button is pressed here.
                                   auto* fader = new CDialogFader;
                                   auto* mode = new CChooseMode(nullptr);
                                   mode->Setup(fader, "quitconfirm");
                                   fader->Show();
                                   return mode;
                                 }},
                                {"credits", []() -> CPopup* { return OpenCredits(); }},
                                {"day_menu", []() -> CPopup* { return OpenGameMenu(); }},
                            });
  for (const TDialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPopup* popup = c.open();
    Settle();
    // The panel's rectangle is read below, so a popup that is not in a window tree ends the test
    // here.
    ASSERT_NE(popup->GetParent(), nullptr) << "live";
    const std::vector<uint32_t> frame = Snapshot(c.name);
    // The panel's left margin, inside its outline.
    const TRect rect = popup->GetAbsRect();
    // The frame is stored row by row, 1024 pixels to a row, so the pixel at x, y is at y * 1024 +
    // x. With x = 316 and y = 384 that is index 393532.
    const int x = rect.left + 16, y = (rect.top + rect.bottom) / 2;
    EXPECT_TRUE(IsCream(frame[static_cast<size_t>(y) * 1024 + x]))
        << std::hex << frame[static_cast<size_t>(y) * 1024 + x];
    // Outside, the start screen is darkened (never the cream of a panel).
    EXPECT_FALSE(IsCream(frame[10 * 1024 + 10]));
    // Each dialog must be gone before the next opens, or the next snapshot would show two. Hiding
    // takes some frames, so they are run before the fader is checked.
    popup->RequestHide();
    RunFrames(10);
    EXPECT_EQ(GetTopFader(), nullptr);
  }
}

using caption_fit::ReadCaptionFit;
using caption_fit::TCaptionFit;

TEST_F(DialogTest, EveryCaptionOfTheDialogsKeepsAMarginInsideItsButtonsFace) {
  ASSERT_NE(GetRenderDevice(), nullptr);
  ASSERT_TRUE(GetSettingsStore()->AddUser("Mira"));
  GetSettingsStore()->SetCurrentUser("Mira");
  // Margins are measured against the drawn face and not against the button's rectangle, which may
  // be wider than its face.
  constexpr int kMargin = 10;  // the least face left either side of a caption
  std::vector<TDialogCase> cases = DialogsOfTheStartScreen();
  cases.insert(cases.end(), {
                                {"info", []() -> CPopup* { return OpenInfo("ok"); }},
                                {"day_menu", []() -> CPopup* { return OpenGameMenu(); }},
                                {"quest_menu", []() -> CPopup* { return OpenQuestMenu(); }},
                                {"build_menu", []() -> CPopup* { return OpenBuildMenu(); }},
                                {"map_menu", []() -> CPopup* { return OpenMapMenu(); }},
                            });
  for (const TDialogCase& c : cases) {
    CPopup* popup = c.open();
    Settle();
    ASSERT_NE(popup->GetParent(), nullptr) << c.name;
    // A highlighted face would change the pixels that are measured, so the pointer is parked in
    // the corner and two frames let the buttons react.
    Send(TInputEvent::MouseMove, 2, 2);  // no button under the pointer
    RunFrames(2);
    GetRenderDevice()->Clear(0xFF000000u);
    WindowLayerDraw();
    // The buffer must hold the full 1024 by 768 pixels before the read, which writes through a raw
    // pointer. Read this way, the frame leaves no snapshot file.
    std::vector<uint32_t> frame(1024 * 768);
    GpuReadPixels(0, 0, 1024, 768, frame.data());
    const TRect panel = popup->GetAbsRect();
    for (const auto& entry : popup->Buttons()) {
      auto* button = CastByTag<TPopupButton>(entry.get());
      // An entry of another kind casts to null, and a button without a caption has no margin to
      // measure.
      if (!button || button->GetCaption().empty()) continue;
      SCOPED_TRACE(std::string(c.name) + ", \"" + button->GetCaption() + "\"");
      const int left = panel.left + static_cast<int>(button->GetPos().x);
      const int top = panel.top + static_cast<int>(button->GetPos().y);
      // Button positions are relative to the panel, the frame to the screen. With the panel at
      // 300, a button at 46 that is 100 wide spans 346 to 446.
      const TRect placed(left, top, left + button->GetWidth(), top + button->GetHeight());
      EXPECT_TRUE(placed.left >= panel.left && placed.right <= panel.right && placed.top >= panel.top &&
                  placed.bottom <= panel.bottom)
          << "the button leaves its dialog";
      const TCaptionFit fit = ReadCaptionFit(frame, placed);
      // The margins mean nothing unless both face and caption were found, so this check ends the
      // test before they are compared.
      ASSERT_TRUE(fit.Drawn()) << "no face or no caption drawn";
      EXPECT_GE(fit.LeftMargin(), kMargin) << "face " << fit.faceLeft << ".." << fit.faceRight << ", caption "
                                           << fit.captionLeft << ".." << fit.captionRight;
      EXPECT_GE(fit.RightMargin(), kMargin) << "face " << fit.faceLeft << ".." << fit.faceRight << ", caption "
                                            << fit.captionLeft << ".." << fit.captionRight;
      for (const auto& other : popup->Buttons()) {
        auto* second = CastByTag<TPopupButton>(other.get());
        if (!second || second == button) continue;
        const int l2 = panel.left + static_cast<int>(second->GetPos().x);
        const int t2 = panel.top + static_cast<int>(second->GetPos().y);
        // Two rectangles are apart when one ends before the other begins on at least one axis.
        // Touching counts as apart: spans 100 to 200 and 200 to 300 share only an edge.
        const bool apart = l2 >= placed.right || l2 + second->GetWidth() <= placed.left || t2 >= placed.bottom ||
                           t2 + second->GetHeight() <= placed.top;
        EXPECT_TRUE(apart) << "overlaps \"" << second->GetName() << "\"";
      }
    }
    popup->RequestHide();
    RunFrames(10);
  }
}
