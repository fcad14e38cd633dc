#include "game/screens/dialogs/options.h"

#include "anim/core/engine_access.h"
#include "engine/app/engine_main.h"
#include "engine/render/render_device.h"
#include "engine/settings/settings.h"
#include "engine/util/number_in_range.h"
#include "engine/util/string_util.h"
#include "game/screens/dialogs/dialog_fader.h"
#include "game/screens/dialogs/info.h"
#include "ui/window_manager.h"

namespace {

// The part before the first ":" and the part after it.
void SplitMessage(const std::string& message, std::string* name, std::string* value) {
  const size_t colon = message.find(':');
  *name = message.substr(0, colon);
  *value = colon == std::string::npos ? std::string() : message.substr(colon + 1);
}

}  // namespace

COptions::COptions() = default;
COptions::~COptions() = default;

void COptions::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  GetAnimator().Load("effects/menu_options.xml", false);
  SetText("options", "text");
}

void COptions::Setup(TWindowFader* fader, const std::string& name) {
  Build();
  AddTextButton("ok", "def", "ok");
  // Without a settings store (shut down, or none made) the controls show the defaults and
  // their changes are dropped, rather than read and written through null.
  TSettings* settings = GetSettingsStore();
  auto onSlider = [this](const std::string& message) { return OnSliderChange(message); };
  auto onCheck = [this](const std::string& message) { return OnCheckChange(message); };
  music_ = std::make_unique<COptionsSlider>("music", onSlider, 130.0f, 150.0f);
  volume_ = std::make_unique<COptionsSlider>("volume", onSlider, 130.0f, 100.0f);
  fullscreen_ = std::make_unique<COptionsCheckBox>("fullscreen", onCheck, 55.0f, 175.0f);
  mute_ = std::make_unique<COptionsCheckBox>("mute", onCheck, 55.0f, 215.0f);
  // A damaged level would put the knob far off its track, past the whole-pixel hit test.
  volume_->SetValue(settings ? HoldNumberInRange(settings->GetSfxLevel(), 0.0f, 1.0f, "sfxlevel") : 1.0f);
  music_->SetValue(settings ? HoldNumberInRange(settings->GetMusicLevel(), 0.0f, 1.0f, "musiclevel") : 1.0f);
  fullscreen_->SetChecked(settings && settings->IsFullscreen());
  mute_->SetChecked(settings && settings->GetMute());
  PlaceButtons(fader, name, 0, 0);
}

void COptions::Draw() {
  CPopup::Draw();
  for (CAnimator* widget : {static_cast<CAnimator*>(music_.get()), static_cast<CAnimator*>(volume_.get()),
                            static_cast<CAnimator*>(fullscreen_.get()), static_cast<CAnimator*>(mute_.get())}) {
    if (widget) widget->Draw();
  }
}

void COptions::Update(float dt) {
  CPopup::Update(dt);
  for (CAnimator* widget : {static_cast<CAnimator*>(music_.get()), static_cast<CAnimator*>(volume_.get()),
                            static_cast<CAnimator*>(fullscreen_.get()), static_cast<CAnimator*>(mute_.get())}) {
    if (widget) widget->Update(dt);
  }
  const TSettings* settings = GetSettingsStore();
  if (fullscreen_ && settings) fullscreen_->SetChecked(settings->IsFullscreen());
}

bool COptions::OnMouseDown(const TPoint& point) {
  if (music_) music_->OnMouseDown(point);
  if (volume_) volume_->OnMouseDown(point);
  // A knob released off the dialog would never hear the release, which goes to the
  // window under the pointer: the knob would keep dragging and jump to the next click.
  // The dialog takes the pointer for the drag's length.
  if (IsDragging() && GetExclusiveWindow() != this) {
    exclusiveBeforeDrag_ = GetExclusiveWindow();
    SetExclusiveWindow(this);
  }
  if (mute_) mute_->OnMouseDown(point);
  if (fullscreen_) fullscreen_->OnMouseDown(point);
  return CPopup::OnMouseDown(point);
}

bool COptions::IsDragging() const { return (music_ && music_->IsDragging()) || (volume_ && volume_->IsDragging()); }

bool COptions::OnMouseMove(const TPoint& point) {
  if (music_) music_->OnMouseMove(point);
  if (volume_) volume_->OnMouseMove(point);
  return CPopup::OnMouseMove(point);
}

bool COptions::OnMouseUp(const TPoint& point) {
  if (music_) music_->OnMouseUp(point);
  if (volume_) volume_->OnMouseUp(point);
  if (GetExclusiveWindow() == this) SetExclusiveWindow(exclusiveBeforeDrag_.Get());
  exclusiveBeforeDrag_ = nullptr;
  return CPopup::OnMouseUp(point);
}

bool COptions::OnKey(int32_t code) {
  if (code == 13) OnButton("ok");
  if (code == 27) RequestHide();
  return true;
}

bool COptions::OnSliderChange(const std::string& message) {
  std::string name, value;
  SplitMessage(message, &name, &value);
  TSettings* settings = GetSettingsStore();
  if (!settings) return true;  // no store: the change is dropped (see the constructor)
  if (name == "music") settings->SetMusicLevel(StringToFloat(value));
  if (name == "volume") settings->SetSfxLevel(StringToFloat(value));
  return true;
}

bool COptions::OnCheckChange(const std::string& message) {
  std::string name, value;
  SplitMessage(message, &name, &value);
  TSettings* settings = GetSettingsStore();
  if (!settings) return true;  // no store: the change is dropped (see the constructor)
  if (name == "mute") settings->SetMute(value == "on");
  if (name == "fullscreen") {
    const bool wanted = value == "on";
    if (!IsDesktopLargerThanWindow()) {
      if (fullscreen_) fullscreen_->SetChecked(true);
      OpenInfo("displayerror");
    } else if (wanted != settings->IsFullscreen()) {
      settings->SetFullscreen(wanted);
    }
  }
  return true;
}

COptions* OpenOptions() {
  auto* fader = new CDialogFader;
  auto* options = new COptions;
  options->Setup(fader, "opt");
  fader->Show();
  return options;
}
