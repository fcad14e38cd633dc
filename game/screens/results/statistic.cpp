/*
 * Builds, fills and animates the card shown after a cooking day. MakeDayResultsCard fixes the
 * order: construct, Build to load the animation, labels, placement, and SetResults last.
 * SetResults starts the fanfare, stops the music player and arms the count-up through counting_;
 * Update then raises the shown money frame by frame until it reaches amount_. The destructor
 * starts the music again, whether or not the count-up has ended.
 */
#include "game/screens/results/statistic.h"

#include <cmath>

#include "anim/core/engine_access.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "engine/math/logical_screen.h"
#include "engine/settings/game_progress.h"
#include "engine/sound/music_player.h"
#include "game/screens/results/dialog_money.h"
#include "game/world/effects/expert_complete_effect.h"

namespace {

constexpr int32_t kStars = 6;
constexpr int32_t kHats = 5;

// Both play lists of the music player wait while the card's fanfare plays.
void StopMusicAndAmbience() {
  if (CMusicPlayer* player = GetMusicPlayer()) player->StopAll();
}

void StartMusicAndAmbience() {
  if (CMusicPlayer* player = GetMusicPlayer()) player->PlayAll();
}

}  // namespace

// For a golden day hats already includes the day's hat, so 1 to 5 are valid. Otherwise the next
// hat is named: hats 0 gives "kolpak_expert_1", 4 gives "kolpak_expert_5", and 5 gives an empty
// text because there is no sixth hat.
std::string ResultsHatAnimation(bool passed, bool golden, int32_t hats) {
  if (!passed) return "kolpak";
  if (golden) return hats >= 1 && hats <= kHats ? "kolpak_expert_simple" : std::string();
  if (hats < 0 || hats >= kHats) return std::string();
  return "kolpak_expert_" + std::to_string(hats + 1);
}

CStatistic::CStatistic(const std::string& restaurant) : id_(restaurant) {
  ok_ = AddTextButton("ok", "def", "ok_button_text");
  ok_->SetPos(289.0f, 335.0f);
}

CStatistic::~CStatistic() {
  // Without a music player the move never runs, and the fanfare is destroyed along with the card.
  if (CMusicPlayer* player = GetMusicPlayer()) player->KeepUntilEnd(std::move(fanfare_));
  StartMusicAndAmbience();
  SetHandleFloat("coin_loop_snd.state", 0.0f);
  GetAnimator().Update(0.0f);
}

void CStatistic::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  TAssetManager* assets = GetAssetManager();
  GetAnimator().SetAtlas(assets ? assets->FindBatch("dialogs/statistic/") : nullptr);
  GetAnimator().Load("effects/statistic.xml", false);
  if (GetAnimator().GetAnimation("reset")) GetAnimator().SetAnimation("reset");
}

void CStatistic::Update(float dt) {
  CPopup::Update(dt);
  // Nothing is counted until SetResults has set the amount, so an update between Build and
  // SetResults leaves the money text alone.
  if (!counting_) return;
  countTime_ += dt;
  // countTime_ is in seconds and so doubles as the fraction of the amount: 250 earned shows 125
  // after 0.5 s and ends at 1 s. An amount of 0 ends in the first update.
  const float counted = std::trunc(countTime_ * amount_);
  if (counted < amount_) {
    ShowMoney(static_cast<int32_t>(counted));
    return;
  }
  ShowMoney(static_cast<int32_t>(std::trunc(amount_)));
  counting_ = false;
  SetHandleFloat("coin_loop_snd.state", 0.0f);
  SetHandleFloat("coin_end_snd.state", 1.0f);
  // No time passes here; the update lets the animator take up the two new sound states in this
  // same frame.
  GetAnimator().Update(0.0f);
}

void CStatistic::SetResults(int32_t earned, int32_t goal, bool passed, bool golden) {
  if (CExpertCompleteEffect* celebration = CExpertCompleteEffect::GetCurrent()) celebration->SetVisible(false);
  // Everything is hidden first, so the loops below only need to turn on what was won.
  for (int32_t i = 1; i <= kHats; ++i) SetHandleFloat("shapka_" + std::to_string(i) + ".trans", 0.0f);
  for (int32_t i = 1; i <= kStars; ++i) SetHandleFloat("star_" + std::to_string(i) + ".trans", 0.0f);

  fanfare_ = PopupTexturePool()->GetSound(passed ? "sounds/goal_reached_expert.ogg" : "sounds/goal_reached.ogg");
  // A sound that could not be had is skipped, and one already playing is neither restarted nor
  // given the callback.
  if (fanfare_ && !fanfare_->IsPlaying()) {
    fanfare_->Play();
    fanfare_->SetEndCallback(GetMusicPlayer());
  }
  SetHandleFloat("coin_loop_snd.state", 4.0f);
  StopMusicAndAmbience();

  SetBoldText(id_ + "_rating", "rating___");
  amount_ = static_cast<float>(earned);
  counting_ = true;
  SetBoldValue(DialogMoneyText(goal), "2exp___");

  TGameProgress* progress = GetGameProgress();  // none (no player loaded): no stars, no hats
  // The casts drop any fraction, and the loops below stop at kStars and kHats, so a score of 7
  // still lights six stars.
  const auto stars = static_cast<int32_t>(progress ? progress->GetCScore(id_) : 0.0f);
  const auto hats = static_cast<int32_t>(progress ? progress->GetBScore(id_) : 0.0f);
  for (int32_t i = 1; i <= stars && i <= kStars; ++i) SetHandleFloat("star_" + std::to_string(i) + ".trans", 1.0f);
  for (int32_t i = 1; i <= hats && i <= kHats; ++i) SetHandleFloat("shapka_" + std::to_string(i) + ".trans", 1.0f);

  const std::string animation = ResultsHatAnimation(passed, golden, hats);
  if (passed && golden && !animation.empty()) SetHandleFloat("shapka_" + std::to_string(hats) + ".trans", 1.0f);
  // An empty name leaves the current animation in place, as when a pass that is not golden comes
  // with all 5 hats already won.
  if (!animation.empty()) GetAnimator().SetAnimation(animation);
  GetAnimator().Update(0.0f);
}

void CStatistic::ShowMoney(int32_t value) { SetBoldValue(DialogMoneyText(value), "2money___"); }

CStatistic* MakeDayResultsCard(TWindowFader* fader, const std::string& restaurant, const TDayResults& results) {
  auto* card = new CStatistic(restaurant);
  card->Build();
  const char* const labels[][2] = {{"money_earned", "money"},
                                   {"Chief_rating", "chief___"},
                                   {"Level_complete", "level___"},
                                   {"Expert_small", "exp___"},
                                   {"Expert_shapka", "expert___"}};
  for (const auto& label : labels) card->SetBoldText(label[0], label[1]);
  card->PlaceButtons(fader, "popup", 0, 0);
  // Centred over the table, left of the cook panel, not over the whole screen.
  const TRect& rect = card->GetRect();
  // With a card 394 wide the left edge lands at (794 - 394) / 2 = 200.
  card->SetPos((794 - (rect.right - rect.left)) / 2, (kScreenHeight - (rect.bottom - rect.top)) / 2);
  card->SetResults(results.money, results.goal, results.passed, results.golden);
  return card;
}
