#include "game/quest/star_counter.h"

#include <cstdlib>

#include "engine/app/engine_main.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/util/string_util.h"
#include "game/effects/star_mover2.h"
#include "game/world/quest_host.h"

CStarCounter::CStarCounter(CQuestHost* build, std::string restaurant)
    : build_(build), restaurant_(std::move(restaurant)) {
  LoadScorePart();
}

void CStarCounter::AddScore(float amount) {
  scorePart_ += amount;
  const TGameProgress* progress = GetGameProgress();
  const float step = progress ? progress->GetCScoreStep(restaurant_) : 0.0f;
  // No record gives a step of 0, which would launch stars for ever.
  if (step <= 0.0f) return;
  while (scorePart_ >= step - 0.001f) {
    LaunchStar();
    scorePart_ -= step;
  }
}

void CStarCounter::LaunchStar() {
  auto* star = new CStarMover2(build_);
  build_->AddEffect(star);
  star->Start();
}

TPoint CStarCounter::GetStarSlotPos(int n) const {
  const TGameProgress* progress = GetGameProgress();
  const float stars = progress ? progress->GetCScore(restaurant_) : 0.0f;
  const float slotScale = progress ? progress->GetCScoreMax(restaurant_) / 6.0f : 0.0f;
  // Without a score record there are no slots: the stars land on the counter itself.
  if (slotScale <= 0.0f) return TPoint(x_, y_);
  return TPoint(static_cast<int>((static_cast<float>(n) + stars) / slotScale * 31.0f) + x_ + 3, y_ + 20);
}

void CStarCounter::LoadScorePart() {
  TSettings* settings = GetSettingsStore();
  const std::string key = build_->GetName() + "_score_part";
  scorePart_ = settings ? static_cast<float>(std::atof(settings->GetUserString(key, "").c_str())) : 0.0f;
}

void CStarCounter::SaveScorePart() const {
  if (TSettings* settings = GetSettingsStore())
    settings->SetUserString(build_->GetName() + "_score_part", FormatString("%f", scorePart_));
}
