/*
 * Runs the panel on two animators: the popup's own holds the card's models, while move_ supplies
 * the position the window is set to. SetCaptions has to come first, since it builds both. Show and
 * Hide start a slide and flip shown_ at once, so shown_ tells where the panel is heading, not that
 * it has arrived.
 */
#include "game/screens/results/mini_stats.h"

#include <cmath>

#include "anim/core/animation.h"
#include "anim/core/engine_access.h"
#include "engine/settings/game_progress.h"
#include "game/screens/results/dialog_money.h"

CMiniStats::~CMiniStats() {
  // The popup's models draw from the atlas: they go before it.
  GetAnimator().Clear();
  // The animator belongs to the base class and outlives this body, so it must not keep a pointer
  // to the atlas freed below.
  GetAnimator().SetAtlas(nullptr);
  move_.reset();
  atlas_.reset();
}

void CMiniStats::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  atlas_ = std::make_unique<TBatch>();
  atlas_->pool = GlobalTexturePool();
  atlas_->Load("dialogs/mini_stats/");
  GetAnimator().SetAtlas(atlas_.get());
  GetAnimator().Load("effects/mini_stats.xml", false);
  move_ = std::make_unique<CAnimator>();
  move_->SetTexturePool(GlobalTexturePool());
  move_->Load("effects/stats_move.xml", false);
  // Puts the window at the move animator's starting "pos" before any update has run.
  FollowMove();
  shown_ = false;
}

void CMiniStats::Update(float dt) {
  CPopup::Update(dt);
  // Before its captions are set the card has no move animator: updating, showing and
  // hiding it then do nothing rather than call through null.
  if (!move_) return;
  move_->Update(dt);
  FollowMove();
}

void CMiniStats::SetCaptions(const std::string& name) {
  Build();
  const char* const captions[][2] = {{"Daily_profit", "daily_t"},
                                     {"Max_profit", "max_t"},
                                     {"Order_price", "order_t"},
                                     {"statistic", "stat_t"},
                                     {"Chief_rating", "chief_t"}};
  for (const auto& caption : captions) SetText(caption[0], caption[1]);
  PlaceButtons(nullptr, name, 0, 0);
}

void CMiniStats::SetValues(const std::string& restaurant, int32_t daily, int32_t max, int32_t price) {
  SetBoldText(restaurant + "_rating", "rating_t");
  TGameProgress* progress = GetGameProgress();  // none (no player loaded): no stars, no hats
  // Scores are cut to whole marks: 2.7 gives 2, so star_1 and star_2 get 1.0 and star_3 to star_6
  // get 0.0. A score above the number of marks just lights them all.
  const auto stars = static_cast<int32_t>(std::trunc(progress ? progress->GetCScore(restaurant) : 0.0f));
  const auto hats = static_cast<int32_t>(std::trunc(progress ? progress->GetBScore(restaurant) : 0.0f));
  for (int32_t i = 1; i <= 6; ++i) SetHandleFloat("star_" + std::to_string(i) + ".trans", i <= stars ? 1.0f : 0.0f);
  for (int32_t j = 1; j <= 5; ++j) SetHandleFloat("shapka_" + std::to_string(j) + ".trans", j <= hats ? 1.0f : 0.0f);
  if (daily != 0) SetBoldValue(DialogMoneyText(daily), "2daily_t");
  SetBoldValue(DialogMoneyText(max), "2max_t");
  SetBoldValue(DialogMoneyText(price), "2order_t");
}

bool CMiniStats::IsMoving() const {
  CAnimator::CAnim* current = move_ ? move_->GetCurrentAnimation() : nullptr;
  return current && current->IsPlaying();
}

void CMiniStats::Show() {
  if (!move_ || IsMoving() || shown_) return;
  move_->SetAnimation("move");
  shown_ = true;
}

void CMiniStats::Hide() {
  if (!move_ || IsMoving() || !shown_) return;
  move_->SetAnimation("hide");
  shown_ = false;
}

// Moves the top left corner to "pos" and keeps the size. Fractions are cut toward zero: a 200 by
// 100 window at (10.8, -3.2) gets the rectangle (10, -3, 210, 97).
void CMiniStats::FollowMove() {
  const TVec2 pos = move_->GetHandleVector("pos");
  const TRect rect = GetRect();
  const auto x = static_cast<int32_t>(std::trunc(pos.x));
  const auto y = static_cast<int32_t>(std::trunc(pos.y));
  SetRect(TRect(x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)));
  UpdateRect();
}
