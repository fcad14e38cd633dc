#pragma once
// The options dialog: sound and music volume sliders, full screen and mute check
// boxes. Every change is applied and stored at once.

#include <memory>
#include <string>

#include "game/screens/dialogs/options_widgets.h"
#include "game/screens/dialogs/popup.h"

class COptions : public CPopup {
 public:
  KV_CLASS_TAG(COptions, CPopup)

  COptions();
  ~COptions() override;

  // "effects/menu_options.xml" through the global pool, "options" as its title.
  void Build() override;
  // Builds, adds "ok", makes the four widgets from the stored settings and places the
  // popup under the name.
  void Setup(TWindowFader* fader, const std::string& name);

  void Draw() override;
  // The popup and the widgets, then the full-screen box follows the stored mode (so it
  // follows Alt+Enter).
  void Update(float dt) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  // Enter is "ok", Escape hides; every key is taken.
  bool OnKey(int32_t code) override;

  // "music:<f>" and "volume:<f>" set the levels.
  bool OnSliderChange(const std::string& message);
  // "mute:on|off" sets mute; "fullscreen:on|off" switches the display mode, or, when
  // the desktop is no larger than the window, keeps the box checked and says so.
  bool OnCheckChange(const std::string& message);

  COptionsSlider* GetMusicSlider() const { return music_.get(); }
  COptionsSlider* GetVolumeSlider() const { return volume_.get(); }
  COptionsCheckBox* GetFullscreenBox() const { return fullscreen_.get(); }
  COptionsCheckBox* GetMuteBox() const { return mute_.get(); }

 private:
  bool IsDragging() const;

  std::unique_ptr<COptionsSlider> music_;
  std::unique_ptr<COptionsSlider> volume_;
  std::unique_ptr<COptionsCheckBox> fullscreen_;
  std::unique_ptr<COptionsCheckBox> mute_;
  // The window that had the pointer before a knob's drag took it.
  TSafePointer<TWindow*> exclusiveBeforeDrag_;
};

// The options in a dialog fader of their own under "opt", shown.
COptions* OpenOptions();
