#include "game/level/game.h"

#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "game/level/place.h"

namespace {
constexpr size_t kMaxRecentEvents = 4;
}

CGame::CGame() {
  if (GetAssetManager()) pool_ = std::make_unique<TTexturePool>();
  atlas_.pool = pool_.get();
  SetRect(TRect(0, 0, 1024, 768));
}

CGame::~CGame() { ClearLevel(); }

void CGame::AddMoney(int amount) {
  money_ += amount;
  if (money_ >= moneyGoal_ && !goalReached_) goalReached_ = true;
}

void CGame::CountCustomer() {
  ++customersCounted_;
  if (customersCounted_ >= customersOfDay_) dayOver_ = true;
}

void CGame::AddEffect(CBaseEffect* effect) {
  effects_.Add(effect);
  effect->Start();
}

void CGame::AddEffective(const std::string& name) {
  recentEvents_.insert(name);
  if (recentEvents_.size() > kMaxRecentEvents) recentEvents_.erase(recentEvents_.begin());
}

void CGame::AddTableObject(IObject* object) {
  objects_.emplace_back(object);
  objectsNeedSorting_ = true;
}

CPlace* CGame::FindPlace(const std::string& id) const {
  auto found = places_.find(id);
  return found == places_.end() ? nullptr : found->second;
}
