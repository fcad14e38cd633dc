/*
 * Builds the sets of dialog makers that the screens use. The three message and completion makers
 * are the same in every set, and only the pause menu differs, chosen by the template arguments.
 * Each of the three creates a fader, places its window in it, sets the result id and shows the
 * fader last.
 */
#include "game/screens/dialogs/screen_dialogs.h"

#include "game/screens/dialogs/complete_window.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "game/screens/dialogs/pause_menus.h"
#include "ui/window_fader.h"

namespace {

TWindowFader* ShowMessage(const std::string& file, const std::string& resultId) {
  auto* fader = new TWindowFader("effects/window_menu.xml", "effects/fade.xml");
  auto* message = new CModalTextMessage(file);
  message->Show(fader, "popup");
  message->SetResultName(resultId);
  fader->Show();
  return fader;
}

TWindowFader* ShowTextMessage(const std::string& textId, const std::string& picture) {
  auto* fader = new TWindowFader("effects/window.xml", "effects/fade.xml");
  auto* message = new CModalTextMessage("effects/modal_text_map.xml");
  message->Show(fader, "popup");
  message->SetTextAndPicture(textId, picture);
  // The text id doubles as the result id, so the screen can tell which message closed.
  message->SetResultName(textId);
  fader->Show();
  return fader;
}

TWindowFader* ShowComplete(const std::string& kind, const std::string& resultId) {
  auto* fader = new TWindowFader("effects/window_level_complete.xml",
                                 kind == "location" ? "effects/fade_complete.xml" : "effects/fade.xml");
  auto* window = new CCompleteWindow(kind);
  window->Show(fader, "popup");
  window->SetResultName(resultId);
  fader->Show();
  return fader;
}

// Open is a template argument, so the lambda needs no capture. It must answer a menu, never null,
// because its fader is read at once.
template <class TMenu, TMenu* (*Open)()>
TScreenDialogs DialogsWith() {
  TScreenDialogs dialogs;
  dialogs.openPauseMenu = [] { return Open()->GetFader(); };
  dialogs.showMessage = ShowMessage;
  dialogs.showTextMessage = ShowTextMessage;
  dialogs.showComplete = ShowComplete;
  return dialogs;
}

}  // namespace

TScreenDialogs CookingDayDialogs() { return DialogsWith<CGameMenu, OpenGameMenu>(); }
TScreenDialogs QuestDialogs() { return DialogsWith<CQuestMenu, OpenQuestMenu>(); }
TScreenDialogs BuildDialogs() { return DialogsWith<CBuildMenu, OpenBuildMenu>(); }
TScreenDialogs MapDialogs() { return DialogsWith<CMapMenu, OpenMapMenu>(); }
