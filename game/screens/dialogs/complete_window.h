#pragma once
// The picture shown when a location ("location") or a quest ("quest") is completed. It
// covers the screen, drawn 75 pixels above its top edge, and closes on any click.

#include <string>

#include "game/screens/dialogs/popup.h"

class CCompleteWindow : public CPopup {
 public:
  KV_CLASS_TAG(CCompleteWindow, CPopup)

  // Selects the cursor "default".
  explicit CCompleteWindow(const std::string& kind);
  // Plays "hide" once before the animator goes, so that what it binds takes effect.
  ~CCompleteWindow() override;

  // "effects/complete_window_location.xml" or "effects/complete_window_quest.xml"
  // through the global pool, then "show".
  void Build() override;
  void Show(TWindowFader* fader, const std::string& name);

  const std::string& GetKind() const { return kind_; }

 private:
  std::string kind_;
};
