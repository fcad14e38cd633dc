#pragma once
// The fader the game's own dialogs open in: "effects/window_menu.xml" over
// "effects/fade.xml". It closes itself once it has faded out, so a dialog opened over
// any screen (or over another dialog) never leaves a finished fader behind.

#include "ui/window_fader.h"

class CDialogFader : public TWindowFader {
 public:
  KV_CLASS_TAG(CDialogFader, TWindowFader)

  // Opens itself on top, as every fader does.
  CDialogFader();
  void Update(float dt) override;
};
