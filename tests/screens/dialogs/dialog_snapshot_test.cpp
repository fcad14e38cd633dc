// The quit confirmation, the options, the player list and the other dialogs drawn over
// the start screen on the real (offscreen) device, checked by pixels and left as PNG
// snapshots in the build folder for a person to look at.

#include <gtest/gtest.h>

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
#include "game/screens/dialogs/options.h"
#include "game/screens/dialogs/pause_menus.h"
#include "tests/support/game/dialog_fixture.h"
#include "tests/ui/screen_snapshot.h"

namespace {

// The frame as the program shows it, saved as "dialog_<name>.png".
std::vector<uint32_t> Snapshot(const std::string& name) {
  GetRenderDevice()->Clear(0xFF000000u);
  WindowLayerDraw();
  return ui_test::ReadBackScreen("dialog_" + name);
}

// The cream of the panels, within a little.
bool IsCream(uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return r >= 245 && g >= 233 && b >= 200 && b <= 225;
}

}  // namespace

TEST_F(DialogTest, DialogsOverTheStartScreenReadBack) {
  ASSERT_NE(GetRenderDevice(), nullptr);
  ASSERT_TRUE(GetSettingsStore()->AddUser("Mira"));
  GetSettingsStore()->SetCurrentUser("Mira");
  struct Case {
    const char* name;
    CPopup* (*open)();
  };
  const Case cases[] = {
      {"quit", []() -> CPopup* { return OpenQuitConfirmation(); }},
      {"options", []() -> CPopup* { return OpenOptions(); }},
      {"players", []() -> CPopup* { return OpenChoosePlayer(); }},
      {"name", []() -> CPopup* { return OpenEnterName("Mira", nullptr); }},
      {"mode",
       []() -> CPopup* {
         auto* fader = new CDialogFader;
         auto* mode = new CChooseMode(nullptr);
         mode->Setup(fader, "quitconfirm");
         fader->Show();
         return mode;
       }},
      {"credits", []() -> CPopup* { return OpenCredits(); }},
      {"day_menu", []() -> CPopup* { return OpenGameMenu(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPopup* popup = c.open();
    Settle();
    ASSERT_NE(popup->GetParent(), nullptr) << "live";
    const std::vector<uint32_t> frame = Snapshot(c.name);
    // The panel's left margin, inside its outline.
    const TRect rect = popup->GetAbsRect();
    const int x = rect.left + 16, y = (rect.top + rect.bottom) / 2;
    EXPECT_TRUE(IsCream(frame[static_cast<size_t>(y) * 1024 + x])) << std::hex << frame[static_cast<size_t>(y) * 1024 + x];
    // Outside, the start screen is darkened (never the cream of a panel).
    EXPECT_FALSE(IsCream(frame[10 * 1024 + 10]));
    popup->RequestHide();
    RunFrames(10);
    EXPECT_EQ(GetTopFader(), nullptr);
  }
}
