/*
 * Puts up a one-message dialog in a fader of its own. The animation is loaded before the button
 * and the text are added to it, and the fader is shown once everything is placed.
 */
#include "game/screens/dialogs/info.h"

#include "anim/core/engine_access.h"
#include "game/screens/dialogs/dialog_fader.h"

void CInfo::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  GetAnimator().Load("effects/ok.xml", false);
}

void CInfo::Setup(TWindowFader* fader, const std::string& textId) {
  Build();
  AddTextButton("ok", "def", "ok");
  SetText(textId, "text");
  PlaceButtons(fader, textId, 0, 0);
}

bool CInfo::OnKey(int32_t code) {
  if (code == 13) OnButton("ok");
  if (code == 27) RequestHide();
  return true;
}

CInfo* OpenInfo(const std::string& textId) {
  auto* fader = new CDialogFader;
  auto* info = new CInfo;
  info->Setup(fader, textId);
  fader->Show();
  return info;
}
