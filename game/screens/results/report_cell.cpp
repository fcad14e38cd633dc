/*
 * Builds and animates one row of the report from the progress record. The constructor loads the
 * layout and calls Fill, which reads the deposit and the scores, sets the texts and lets SetScores
 * make the marks. From then on the report lowers the uncounted part through SetRemaining, while
 * Update drives the animator and the blinking. The marks keep a pointer to the row's own animator,
 * so it has to outlive them and stay at its address.
 */
#include "game/screens/results/report_cell.h"

#include <cmath>

#include "anim/core/handle.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/money_limit.h"
#include "game/screens/dialogs/popup.h"
#include "game/screens/results/dialog_money.h"
#include "platform/runtime/log.h"
#include "ui/model_bridge.h"

namespace {

constexpr float kBlinkTime = 0.15f;

struct TRestaurantLook {
  const char* restaurant;
  const char* picture;
  const char* nameId;
};

constexpr TRestaurantLook kLooks[] = {
    {"joe", "reporter/restoran_pics/joe_burgers.png", "report_joe_name"},
    {"western", "reporter/restoran_pics/western_bar.png", "report_western_name"},
    {"boncafe", "reporter/restoran_pics/bon_cafe.png", "report_boncafe_name"},
    {"franz_rest", "reporter/restoran_pics/france_restoran.png", "report_franz_rest_name"},
    {"maldives", "reporter/restoran_pics/maldives.png", "report_maldives_name"},
    {"tropic_bar", "reporter/restoran_pics/tropic_bar.png", "report_tropic_bar_name"},
    {"grand_rest", "reporter/restoran_pics/grand_restoran.png", "report_grand_rest_name"},
};

// Cuts toward zero, so a score of 3.9 counts as 3 and a partly earned mark is not shown.
int32_t Whole(float value) { return static_cast<int32_t>(std::trunc(value)); }

// A deposit is saved money, and a damaged profile may hold any number there: held to
// the money range like the rest of the saved money, logged, so that a row never shows
// nor pays an absurd sum.
int32_t HeldDeposit(const std::string& restaurant, int32_t deposit) {
  // Both ends of the range are accepted, and a negative deposit inside it passes unchanged.
  if (deposit >= -kMoneyLimit && deposit <= kMoneyLimit) return deposit;
  const int32_t used = deposit < 0 ? -kMoneyLimit : kMoneyLimit;
  LogError("%s_deposit=%d is damaged; %d is used", restaurant.c_str(), deposit, used);
  return used;
}

}  // namespace

void SetReportText(CAnimator& animator, const std::string& model, const std::string& text) {
  if (auto* found = CastByTag<CText>(animator.GetModel(model))) found->SetText(text);
}

void ScoreMark::SetTrans(float value) {
  // A missing handle is skipped, yet Show and Hide still flip shown_, so a blink runs to its end
  // without one.
  if (CFloatHandle* handle = AsFloatHandle(animator_->GetHandle(model_ + ".trans"))) handle->SetValue(value);
}

void ScoreMark::Show() {
  SetTrans(1.0f);
  shown_ = true;
}

void ScoreMark::Hide() {
  SetTrans(0.0f);
  shown_ = false;
}

// The timer is tested before dt is added, so a flip comes in the update after the one that passed
// the limit. With dt at 0.1 the timer reaches 0.2 in the second update, the mark goes out in the
// third and comes back in the fifth.
void ScoreMark::Update(float dt) {
  if (!blinking_) return;
  if (timer_ > kBlinkTime && shown_) {
    Hide();
    // The reset also makes the next test fail; without it the mark just hidden would be shown
    // again in the same update.
    timer_ = 0.0f;
  }
  if (timer_ > kBlinkTime && !shown_) {
    Show();
    timer_ = 0.0f;
    // Counted on the return, not on going out, so blinking ends with the mark visible.
    if (++blinkCount_ > 1) blinking_ = false;
  }
  timer_ += dt;
}

CReportCell::CReportCell(const std::string& restaurant, int32_t x, int32_t y) : restaurant_(restaurant) {
  animator_.SetTexturePool(PopupTexturePool());
  TAssetManager* assets = GetAssetManager();
  animator_.SetAtlas(assets ? assets->FindBatch("reporter/") : nullptr);
  animator_.Load("reporter/stats_container.xml", false);
  if (CVectorHandle* pivot = AsVectorHandle(animator_.GetHandle("pivot.h")))
    pivot->SetValue(TVec2(static_cast<float>(x), static_cast<float>(y)));
  Fill();
}

void CReportCell::Fill() {
  std::string name;
  for (const TRestaurantLook& look : kLooks) {
    // A restaurant that is not in the table keeps the layout's picture and gets an empty name.
    if (restaurant_ != look.restaurant) continue;
    const TSafePointer<TTexture*> picture = PopupTexturePool()->GetTexture(look.picture);
    if (picture.IsSet()) ShowSpritePicture(animator_.GetModel("rest_picture"), picture, nullptr);
    name = Localize(look.nameId);
  }
  TGameProgress* progress = GetGameProgress();  // none (no player loaded): a row of zeros
  remaining_ = progress ? HeldDeposit(restaurant_, progress->GetDeposit(restaurant_)) : 0;
  SetReportText(animator_, "rest_text", name);
  const int32_t stars = progress ? Whole(progress->GetCScore(restaurant_)) : 0;
  const int32_t hats = progress ? Whole(progress->GetBScore(restaurant_)) : 0;
  const int32_t lastStars = progress ? Whole(progress->GetLastCScore(restaurant_)) : 0;
  const int32_t lastHats = progress ? Whole(progress->GetLastBScore(restaurant_)) : 0;
  // profit_ keeps the whole deposit while remaining_ falls during the count; SetRemaining needs
  // both. A deposit of -50 shows as -50 at once, with nothing left to count.
  profit_ = remaining_;
  // A row with nothing to count shows its profit, without a sign, from the start.
  SetRemaining(profit_ > 0 ? profit_ : 0);
  SetScores(stars, hats, lastStars, lastHats);
}

void CReportCell::SetRemaining(int32_t remaining) {
  remaining_ = remaining;
  // With a profit of 100 and 60 remaining the row shows "+" and 40; with 0 remaining it shows 100
  // without the sign.
  std::string text = DialogMoneyText(profit_ - remaining);
  if (remaining > 0) {
    text = "+" + text;
  } else {
    remaining_ = 0;
  }
  SetReportText(animator_, "profit_text", text);
}

void CReportCell::SetScores(int32_t stars, int32_t hats, int32_t lastStars, int32_t lastHats) {
  // Cleared so that a second fill does not append to the old marks; new ones also start with a
  // fresh timer and blink count.
  stars_.clear();
  hats_.clear();
  for (int32_t i = 1; i <= 6; ++i) stars_.emplace_back(&animator_, "stats_star_" + std::to_string(i));
  for (int32_t i = 1; i <= 5; ++i) hats_.emplace_back(&animator_, "stats_head_" + std::to_string(i));
  const auto mark = [](std::vector<ScoreMark>& marks, int32_t now, int32_t last) {
    for (int32_t j = 0; j < static_cast<int32_t>(marks.size()); ++j) {
      // With 4 stars now and 2 at the last report, marks 0 and 1 stay lit, 2 and 3 blink, and 4
      // and 5 are hidden. If the score fell or stayed the same, no mark blinks.
      if (j >= now) marks[j].Hide();
      if (j >= last && j < now) marks[j].StartBlinking();
    }
  };
  mark(stars_, stars, lastStars);
  mark(hats_, hats, lastHats);
}

void CReportCell::Update(float dt) {
  animator_.Update(dt);
  for (ScoreMark& star : stars_) star.Update(dt);
  for (ScoreMark& hat : hats_) hat.Update(dt);
}
