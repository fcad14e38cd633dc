// The end of a cooking day and the screen's queries and keys that the table effects use.

#include "engine/app/engine_main.h"
#include "engine/math/logical_screen.h"
#include "engine/settings/developer_profile.h"
#include "engine/settings/settings.h"
#include "game/level/day_makers.h"
#include "game/level/drawable.h"
#include "game/level/effects/compass.h"
#include "game/level/game.h"
#include "game/level/least_results.h"
#include "game/level/place.h"
#include "platform/runtime/log.h"
#include "ui/cursors.h"
#include "ui/window_fader.h"

namespace {
constexpr int32_t kKeyF9 = 120;
}

// Settles a finished day: marks its tutorial as seen, banks the money, reports to the host and
// switches back. Any name but "next_level" is ignored. The result and the money must be read
// before money_ is cleared near the end.
void CGame::OnNextLevel(const std::string& name) {
  if (name != "next_level") return;
  // A day without its tile or its build (a screen made on its own) skips their steps:
  // each was a write through null.
  TDayTile* tile = host_ ? host_->GetSelectedTile() : nullptr;
  if (!tile) LogError("level %s: the day ended without a day tile", levelName_.c_str());
  TSettings* settings = GetSettingsStore();
  // The key starts with the tile's id: a tile "d3" sets "d3_game_tutor".
  if (tile && settings) settings->SetUserString(tile->id + "_game_tutor", "true");
  if (tile) {
    auto found = tutorials_.find(tile->id);
    // Erasing the entry destroys its tutorial, so the one currentTutorial_ still points to is
    // moved out first to keep that pointer valid.
    if (found != tutorials_.end()) {
      // The queue stays the current tutorial until a day with one of its own starts.
      if (found->second.get() == currentTutorial_) retiredTutorial_ = std::move(found->second);
      tutorials_.erase(found);
    }
  }

  // Reaching the goal exactly is enough: 500 earned against a goal of 500 passes.
  const bool passed = money_ >= moneyGoal_;
  // The money is banked whether or not the goal was reached.
  if (progress_) progress_->BankMoney(money_);
  if (tile) {
    tile->money = money_;
    host_->OnTileMoneyChanged();
  }
  if (host_) host_->LevelPlayed(passed);
  ClearEffects();
  if (host_) host_->SwitchBack(this);
  // Cleared only after the bank and the tile have taken the amount, so it is not carried into
  // another day.
  money_ = 0;
  if (host_) host_->SkipTutorial();
}

// Shows the day's results over the table. It banks nothing: that is left to OnNextLevel, so money_
// stays as it is here.
void CGame::LevelComplete(bool passed) {
  for (CBaseEffect* effect : effects_.Live()) {
    if (CastByTag<CCompas>(effect)) {
      effects_.Remove(effect);
      break;
    }
  }
  completeShown_ = true;
  auto* fader = new TWindowFader("effects/window_level_complete.xml",
                                 passed ? "effects/fade_salute.xml" : "effects/fade.xml");
  TDayResults results;
  results.money = money_;
  results.goal = moneyGoal_;
  results.passed = passed;
  TDayTile* tile = host_ ? host_->GetSelectedTile() : nullptr;
  // Reads the state the tile has now; without a selected tile the day is not golden.
  results.golden = tile && tile->state == 3;
  const std::string popupId = host_ ? host_->GetLocationName() : levelName_;
  const TDayMakers& makers = GetDayMakers();
  TWindow* popup = makers.makeResults ? makers.makeResults(*fader, popupId, results) : nullptr;
  // Reached when no results maker is installed and also when an installed one returns null, so the
  // day still ends with a popup.
  if (!popup) {
    popup = new CLeastResults(popupId, results, pool_.get());
    popup->SetName("popup");
    fader->AddWrapped(popup);
    const TRect& rect = popup->GetRect();
    // Half of what the popup leaves free goes on the left: a width of 300 gives x = (794 - 300) /
    // 2 = 247.
    popup->SetPos((794 - (rect.right - rect.left)) / 2, (kScreenHeight - (rect.bottom - rect.top)) / 2);
  }
  fader->Show();
  UnblockMouse();
}

// Reports each key as handled, even one that does nothing here.
bool CGame::OnKey(int32_t code) {
  if (code == kKeyF9 && IsDeveloperProfile(GetSettingsStore())) GetOrderManager().DropAllMoney();
  return true;
}

// Appends to places without clearing it. The result tells whether the list holds anything at all,
// so a caller that wants to know about this type alone must pass an empty one.
bool CGame::CollectIngredients(const std::string& type, std::vector<CPlace*>& places) const {
  auto range = placesByType_.equal_range(type);
  for (auto it = range.first; it != range.second; ++it) places.push_back(it->second);
  return !places.empty();
}

// Counts the ingredient objects themselves, not the places of that type, so an empty place adds
// nothing.
int CGame::CountIngredients(const std::string& type) const {
  int count = 0;
  for (const auto& object : objects_) {
    auto* ingredient = CastByTag<CIngridient>(object.get());
    if (ingredient && ingredient->GetType() == type) ++count;
  }
  return count;
}

// Draws in the order of objects_, so a later picture covers an earlier one where they overlap.
void CGame::DrawDrawables() {
  for (const auto& object : objects_)
    if (CastByTag<CDrawable>(object.get())) object->Draw();
}
