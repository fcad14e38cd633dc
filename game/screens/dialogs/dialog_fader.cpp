/*
 * Checks after the base update, so a fade that ends there closes the fader immediately.
 */
#include "game/screens/dialogs/dialog_fader.h"

#include "ui/window_manager.h"

CDialogFader::CDialogFader() : TWindowFader("effects/window_menu.xml", "effects/fade.xml") {}

void CDialogFader::Update(float dt) {
  TWindowFader::Update(dt);
  if (IsFinished()) CloseWindow(this);
}
