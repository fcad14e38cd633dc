#pragma once
// One localised message with an "ok" button: the errors of the name entry and of the
// options.

#include <string>

#include "game/screens/dialogs/popup.h"

class CInfo : public CPopup {
 public:
  KV_CLASS_TAG(CInfo, CPopup)

  // "effects/ok.xml" through the global pool.
  void Build() override;
  // Builds, adds "ok", shows the text of the id and places the popup under the id.
  void Setup(TWindowFader* fader, const std::string& textId);
  // Enter is "ok", Escape hides; every key is taken.
  bool OnKey(int32_t code) override;
};

// A CInfo with the text id in a dialog fader of its own, shown.
CInfo* OpenInfo(const std::string& textId);
