#pragma once
// The yes/no dialog: the quit confirmation, the deletion of a player and the questions
// scripts ask. Without a result callback "yes" quits the program and the dialog holds
// all input while it is open.

#include <string>

#include "game/screens/dialogs/popup.h"

class CConfirmMenu : public CPopup {
 public:
  KV_CLASS_TAG(CConfirmMenu, CPopup)

  // A null callback makes the quit confirmation.
  explicit CConfirmMenu(EnterCallBack callback);

  // "effects/menu_confirm.xml" through the global pool, the text of the id in "text".
  void Build() override;
  // Builds, adds "yes" and "no", places the popup under the text id and names the
  // window "confirm"; the quit confirmation makes its fader the exclusive window.
  void Setup(TWindowFader* fader, const std::string& textId);
  // "no" hides; "yes" asks the callback (true hides), or quits without one.
  void OnButton(const std::string& name) override;
  // Enter is "yes", Escape is "no"; every key is taken.
  bool OnKey(int32_t code) override;

  bool HasCallback() const { return static_cast<bool>(callback_); }

 private:
  std::string textId_;
  EnterCallBack callback_;
};

// The quit confirmation ("quitconfirm") in a dialog fader of its own, shown.
CConfirmMenu* OpenQuitConfirmation();
// A confirmation with a callback, shown.
CConfirmMenu* OpenConfirmation(const std::string& textId, EnterCallBack callback);
