// The end of a cooking day and the screen's queries and keys that the table effects use.

#include "engine/app/engine_main.h"
#include "engine/settings/developer_profile.h"
#include "engine/settings/settings.h"
#include "game/level/drawable.h"
#include "game/level/game.h"
#include "game/level/place.h"
#include "platform/runtime/log.h"

namespace {
constexpr int32_t kKeyF9 = 120;
}

void CGame::OnNextLevel(const std::string& name) {
  if (name != "next_level") return;
  TDayTile* tile = host_ ? host_->GetSelectedTile() : nullptr;
  if (!tile) LogError("level %s: the day ended without a day tile", levelName_.c_str());
  TSettings* settings = GetSettingsStore();
  if (tile && settings) settings->SetUserString(tile->id + "_game_tutor", "true");

  const bool passed = money_ >= moneyGoal_;
  if (progress_) progress_->BankMoney(money_);
  if (tile) {
    tile->money = money_;
    host_->OnTileMoneyChanged();
  }
  if (host_) host_->LevelPlayed(passed);
  ClearEffects();
  if (host_) host_->SwitchBack(this);
  money_ = 0;
  if (host_) host_->SkipTutorial();
}

bool CGame::OnKey(int32_t code) {
  if (code == kKeyF9 && IsDeveloperProfile(GetSettingsStore())) orders_.DropAllMoney();
  return true;
}

bool CGame::CollectIngredients(const std::string& type, std::vector<CPlace*>& places) const {
  auto range = placesByType_.equal_range(type);
  for (auto it = range.first; it != range.second; ++it) places.push_back(it->second);
  return !places.empty();
}

int CGame::CountIngredients(const std::string& type) const {
  int count = 0;
  for (const auto& object : objects_) {
    auto* ingredient = CastByTag<CIngridient>(object.get());
    if (ingredient && ingredient->GetType() == type) ++count;
  }
  return count;
}

void CGame::DrawDrawables() {
  for (const auto& object : objects_)
    if (CastByTag<CDrawable>(object.get())) object->Draw();
}
