#include "game/level/game.h"

#include <algorithm>

#include "anim/core/animator.h"
#include "anim/models/text_model.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "engine/math/logical_screen.h"
#include "engine/sound/music_player.h"
#include "game/level/game_panel.h"
#include "game/level/ingr_hint.h"
#include "game/level/orders/unserved_items.h"
#include "game/level/place.h"
#include "game/world/effects/expert_complete_effect.h"
#include "ui/cursors.h"
#include "ui/window_fader.h"
#include "ui/window_helpers.h"
#include "ui/window_manager.h"

namespace {
constexpr size_t kMaxRecentEvents = 4;
constexpr float kHintFlashDelay = 20.0f;
}  // namespace

CGame::CGame() {
  // Without an asset manager (shut down, or a test that made none) the screen has no
  // pool of its own rather than one that would load through null.
  if (GetAssetManager()) pool_ = std::make_unique<TTexturePool>();
  atlas_.pool = pool_.get();
  alert_.Load(pool_.get());
  panel_ = std::make_unique<CGamePanel>(this, pool_.get());
  SetRect(kScreenRect);
}

CGame::~CGame() {
  ClearLevel();
  // The panel takes the order manager with it; its cards hold the screen's item texts.
  panel_.reset();
}

COrderManager& CGame::GetOrderManager() { return panel_->GetOrderManager(); }

void CGame::AddMoney(int amount) {
  money_ += amount;
  if (money_ >= moneyGoal_ && !goalReached_) {
    AddEffect(new CExpertCompleteEffect(pool_.get()));
    goalReached_ = true;
  }
  panel_->UpdateCounters();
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

void CGame::StartAmbience() {
  // No music player (shut down, or none made): no ambience, rather than a call through null.
  if (CMusicPlayer* player = GetMusicPlayer()) player->PlayEnvironment("food_preare");
}

void CGame::Update(float dt) {
  alert_.Update(dt);
  if (currentTutorial_ && GetParent()) currentTutorial_->Update();

  hintTimer_ += dt;
  if (hintTimer_ >= kHintFlashDelay) {
    if (panel_->IsHintButtonIdle()) panel_->FlashHintButton();
    hintTimer_ = 0.0f;
  }

  effects_.Update(dt);
  TakeClosedPopup();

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

  panel_->Update(dt);
  // An open card can be left with an item no visible place serves between the planning
  // moments (an ingredient none of the table shows, or one another open card took): the
  // card then waits for ever and the day never ends. Such an item gets its type plan
  // again every frame, which also covers the frame of a pick.
  PlanUnservedItems(GetOrderManager());
  if (dayOver_ && !completeShown_ && GetOrderManager().CountBusyCells() == 0) LevelComplete(money_ >= moneyGoal_);
}

void CGame::TakeClosedPopup() {
  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  if (!fader || !fader->IsFinished()) return;
  CloseWindow(fader);
  if (!fader->FindWindow("popup")) return;
  const std::string id = GetActivePopupId(fader);
  if (id.find("msg_text") != std::string::npos)
    AddEffective(id);
  else
    OnNextLevel("next_level");
}

void CGame::Draw() {
  for (const auto& object : objects_) object->Draw();
  effects_.DrawOver(true);
  panel_->Draw();
  alert_.Draw();
}

void CGame::DrawOver() { effects_.Draw(true); }

void CGame::ShowIngredientHint(CIngridient* ingredient) {
  if (!ingredient || ingredient->hintShown) return;
  ingredient->hintShown = true;
  AddEffect(new CIngrHint(this, ingredient, ingredient->GetTextureName(), mousePos_.x, mousePos_.y - 20));
}

void CGame::AddLevelTutorial(const std::string& tileId, IDayTutorial* tutorial) {
  std::unique_ptr<IDayTutorial> added(tutorial);
  auto& slot = tutorials_[tileId];
  if (!slot) slot = std::move(added);
}
