/*
 * Runs a yes/no popup whose behaviour hangs on one thing, whether it was given a callback. Both
 * open functions go through OpenConfirm, which builds the dialog inside a new fader and then shows
 * it. Keys are passed on to OnButton, so a key and a press on the button follow the same path.
 */
#include "game/screens/dialogs/confirm_menu.h"

#include "anim/core/engine_access.h"
#include "engine/app/application.h"
#include "engine/app/quit.h"
#include "game/screens/dialogs/dialog_fader.h"
#include "ui/window_manager.h"

CConfirmMenu::CConfirmMenu(EnterCallBack callback) : callback_(std::move(callback)) {}

void CConfirmMenu::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  GetAnimator().Load("effects/menu_confirm.xml", false);
  SetText(textId_, "text");
}

void CConfirmMenu::Setup(TWindowFader* fader, const std::string& textId) {
  // Stored before Build, which reads it to choose the question's text.
  textId_ = textId;
  Build();
  AddTextButton("yes", "def", "yes");
  AddTextButton("no", "def", "no");
  PlaceButtons(fader, textId, 0, 0);
  SetName("confirm");
  if (!callback_ && fader) SetExclusiveWindow(fader);
}

void CConfirmMenu::OnButton(const std::string& name) {
  if (name == "no") {
    RequestHide();
  } else if (name == "yes") {
    if (!callback_) {
      QuitApplication();
      return;  // the windows are gone
    }
    // The callback may change what owns this dialog: it is asked over a copy (the member
    // itself was freed with the dialog while it ran).
    EnterCallBack callback = callback_;
    // A false answer leaves the dialog open, so the question can be answered again.
    if (callback("yes")) RequestHide();
  }
}

bool CConfirmMenu::OnKey(int32_t code) {
  if (code == 13) {
    OnButton("yes");
  } else if (code == 27) {
    OnButton("no");
  }
  return true;
}

namespace {

CConfirmMenu* OpenConfirm(const std::string& textId, EnterCallBack callback) {
  auto* fader = new CDialogFader;
  auto* confirm = new CConfirmMenu(std::move(callback));
  confirm->Setup(fader, textId);
  fader->Show();
  return confirm;
}

}  // namespace

// The null callback is what selects the quit behaviour, both for "yes" and for the exclusive fader
// in Setup.
CConfirmMenu* OpenQuitConfirmation() { return OpenConfirm("quitconfirm", nullptr); }

CConfirmMenu* OpenConfirmation(const std::string& textId, EnterCallBack callback) {
  return OpenConfirm(textId, std::move(callback));
}
