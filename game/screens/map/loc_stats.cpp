#include "game/screens/map/loc_stats.h"

#include "anim/core/engine_access.h"
#include "anim/models/sprite_progress.h"
#include "engine/settings/game_progress.h"
#include "ui/window_manager.h"

CLocStats::CLocStats(const std::string& locationName, const std::string& mapName)
    : CModalTextMessage(std::string()), locationName_(locationName), mapName_(mapName) {}

void CLocStats::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  GetAnimator().Load("effects/stats.xml", false);
}

void CLocStats::Show(const std::string& name) {
  Build();
  SetName("stats");
  SetBoldText(locationName_ + "_stats", "text");
  SetBoldText(mapName_ + "_map", "map");
  SetPicture(locationName_ + "_stats.png", "pic");
  // Without a progress record (a card opened before any game) both stay empty, rather than
  // read through null.
  const TGameProgress* progress = GetGameProgress();
  if (auto* stars = CastByTag<CSpriteProgress>(GetAnimator().GetModel("stars"))) {
    stars->degree.SetValue(progress ? progress->GetCScoreFraction(locationName_) : 0.0f);
  }
  if (auto* hats = CastByTag<CSpriteProgress>(GetAnimator().GetModel("hats"))) {
    hats->degree.SetValue(progress ? progress->GetBScoreFactor(locationName_) : 0.0f);
  }
  CPopup::Update(0.0f);
  PlaceButtons(nullptr, name, 0, 0);
}

void CLocStats::Draw() {
  // A dialog that takes all input stops the map's updates, which take the card away: the
  // card was frozen into the picture under the dialog.
  if (GetTopFader()) return;
  CPopup::Draw();
}
