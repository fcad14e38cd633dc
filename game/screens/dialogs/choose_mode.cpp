/*
 * Shows two mode buttons over a loaded effect and turns a press into a stored setting. Setup runs
 * Build before it adds and places the buttons. OnButton closes the fader, writes the setting and
 * then tells the owner to load, which happens even without a settings store.
 */
#include "game/screens/dialogs/choose_mode.h"

#include "anim/core/engine_access.h"
#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

const char* const kTextsOverButtons[] = {"relax_title", "relax_text", "timed_title", "timed_text"};

}  // namespace

void CChooseMode::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  GetAnimator().Load("effects/choosemode.xml", false);
  SetText("choose_game_mode", "text");
  SetText("relax_button", "relax_title");
  SetText("relax_mode_text", "relax_text");
  SetText("timed_button", "timed_title");
  SetText("timed_mode_text", "timed_text");
}

void CChooseMode::Setup(TWindowFader* fader, const std::string& name) {
  Build();
  AddButton("relax", "choosemode");
  AddButton("timed", "choosemode");
  PlaceButtons(fader, name, 0, 0);
}

void CChooseMode::Draw() {
  CPopup::Draw();
  // Drawn after the popup itself, so the four captions lie on top of the button pictures.
  for (const char* model : kTextsOverButtons) GetAnimator().DrawModel(model);
}

void CChooseMode::OnButton(const std::string& name) {
  if (name != "relax" && name != "timed") return;
  CloseWindow(GetFader());
  if (TSettings* settings = GetSettingsStore()) {
    // The prefix keeps the players' choices apart: "Ann" pressing "timed" stores "timed" under
    // "Ann_game_mode".
    settings->SetString(settings->GetCurrentUser() + "_game_mode", name, "default");
  }
  if (owner_) owner_->StartLoad();
}
