#include "game/quest/star_counter.h"

#include <cstdlib>

#include "anim/core/animator.h"
#include "anim/models/sprite_progress.h"

#include "engine/app/engine_main.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/util/number_in_range.h"
#include "engine/util/string_util.h"
#include "game/world/movers/star_mover2.h"
#include "game/world/script/quest_host.h"

namespace {

constexpr char kPlate[] = "images/scores.png";
constexpr char kStars[] = "images/stars.png";

// The counter shows at most six stars: a score part beyond six steps' worth could only
// launch stars past its top. Held there, a damaged or absurd amount ("1e30", "nan")
// launches a few stars instead of looping for ever.
constexpr float kMostScorePart = 6.0f;

}  // namespace

CStarCounter::CStarCounter(CQuestHost* build, std::string restaurant)
    : animator_(std::make_unique<CAnimator>()), build_(build), restaurant_(std::move(restaurant)) {
  animator_->SetTexturePool(build_->GetPool());
  auto* plate = new CSpriteAnimModel(animator_.get(), "pic");
  plate->SetTexture(kPlate);
  animator_->Models().push_back(plate);
  stars_ = new CSpriteProgress(animator_.get(), "stars");
  stars_->SetTexture(kStars);
  animator_->Models().push_back(stars_);
  SetPos(x_, y_);
  RefreshStars();
  LoadScorePart();
}

CStarCounter::~CStarCounter() = default;

void CStarCounter::SetPos(int x, int y) {
  x_ = x;
  y_ = y;
  if (auto* plate = CastByTag<CSpriteAnimModel>(animator_->GetModel("pic")))
    plate->pos.SetValue(TVec2(static_cast<float>(x_) + static_cast<float>(plate->GetWidth()) * 0.5f,
                              static_cast<float>(y_) + static_cast<float>(plate->GetHeight()) * 0.5f));
  // The bar keeps its left edge at pos.x less half the whole picture's width.
  const TSafePointer<TTexture*> stars = stars_->GetSprite()->GetTexture();
  const float starsWidth = stars.IsSet() ? static_cast<float>(stars->GetWidth()) : 0.0f;
  stars_->pos.SetValue(TVec2(static_cast<float>(x_ + 3) + starsWidth * 0.5f, static_cast<float>(y_ + 20)));
  animator_->Update(0.0f);
}

void CStarCounter::Update(float dt) { animator_->Update(dt); }

void CStarCounter::RefreshStars() {
  const TGameProgress* progress = GetGameProgress();
  stars_->degree.SetValue(progress ? progress->GetCScoreFraction(restaurant_) : 0.0f);
  animator_->Update(0.0f);
}

void CStarCounter::AddScore(float amount) {
  const std::string key = build_->GetName() + "_score_part";
  scorePart_ = HoldNumberInRange(scorePart_ + amount, -kMostScorePart, kMostScorePart, key.c_str());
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
  // Without a score record there are no slots: the stars land on the counter itself
  // (dividing by the zero scale put them at an infinite place).
  if (slotScale <= 0.0f) return TPoint(x_, y_);
  return TPoint(static_cast<int>((static_cast<float>(n) + stars) / slotScale * 31.0f) + x_ + 3, y_ + 20);
}

void CStarCounter::LoadScorePart() {
  TSettings* settings = GetSettingsStore();
  const std::string key = build_->GetName() + "_score_part";
  if (!settings) return;
  const float saved = static_cast<float>(std::atof(settings->GetUserString(key, "").c_str()));
  scorePart_ = HoldNumberInRange(saved, -kMostScorePart, kMostScorePart, key.c_str());
}

void CStarCounter::SaveScorePart() const {
  if (TSettings* settings = GetSettingsStore())
    settings->SetUserString(build_->GetName() + "_score_part", FormatString("%f", scorePart_));
}
