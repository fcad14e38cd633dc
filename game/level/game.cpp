#include "game/level/game.h"

#include <algorithm>

#include "anim/core/animator.h"
#include "anim/models/text_model.h"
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

void CGame::Update(float dt) {
  effects_.Update(dt);
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->Update(dt);
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<IObject>& object) {
                                  auto* ingredient = CastByTag<CIngridient>(object.get());
                                  return ingredient && ingredient->IsRemoved();
                                }),
                 objects_.end());
  if (objectsNeedSorting_) {
    std::stable_sort(objects_.begin(), objects_.end(),
                     [](const std::unique_ptr<IObject>& a, const std::unique_ptr<IObject>& b) { return a->level < b->level; });
    objectsNeedSorting_ = false;
  }
}

void CGame::Draw() {
  for (const auto& object : objects_) object->Draw();
  effects_.DrawOver(true);
}

void CGame::DrawOver() { effects_.Draw(true); }
