#include "game/screens/map/loc_stats.h"

#include "anim/core/engine_access.h"
#include "anim/models/sprite_progress.h"
#include "engine/settings/game_progress.h"

float CookScoreFraction(const std::string& location) {
  const TGameProgress* progress = GetGameProgress();
  if (!progress) return 0.0f;
  auto found = progress->mCScores.find(location);
  if (found == progress->mCScores.end() || found->second.maximum == 0.0f) return 0.0f;
  return found->second.value / found->second.maximum;
}

float BuilderScoreFactor(const std::string& location) {
  const TGameProgress* progress = GetGameProgress();
  return progress ? progress->GetBScoreFactor(location) : 0.0f;
}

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
  if (auto* stars = CastByTag<CSpriteProgress>(GetAnimator().GetModel("stars"))) {
    stars->degree.SetValue(CookScoreFraction(locationName_));
  }
  if (auto* hats = CastByTag<CSpriteProgress>(GetAnimator().GetModel("hats"))) {
    hats->degree.SetValue(BuilderScoreFactor(locationName_));
  }
  CPopup::Update(0.0f);
  PlaceButtons(nullptr, name, 0, 0);
}
