// The host's part in the entity actions: the buttons' share of the mouse, the alert
// against rapid clicking, the held entity sent home, Lua chunks run on the side, the
// entities carried by flights, and the script functions that move entities.

#include <algorithm>

#include "anim/core/handle.h"
#include "engine/math/logical_screen.h"
#include "engine/strings/flag_text.h"
#include "game/world/effects/apply_effect.h"
#include "game/world/effects/deleter.h"
#include "game/world/entity.h"
#include "game/world/movers/recycle_mover.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "ui/buttons/ibutton.h"
#include "ui/cursors.h"
#include "ui/script/script_pool.h"

namespace {

constexpr float kAlertInterval = 0.3f;

bool IsTool(const std::string& id) {
  static const char* const kTools[] = {"brush", "broom", "lather", "shotka", "rulon", "paint"};
  return std::find(std::begin(kTools), std::end(kTools), id) != std::end(kTools);
}

}  // namespace

bool CQuestHost::OfferToButtons(bool (IButton::*handler)(const TPoint&), const TPoint& point) {
  for (const auto& button : buttons_)
    if ((button.get()->*handler)(point)) return true;
  return false;
}

void CQuestHost::AddButton(std::unique_ptr<IButton> button) { buttons_.push_back(std::move(button)); }

void CQuestHost::MultiClickAlert() {
  if (lastAlertTime_ >= 0.0f && clock_ - lastAlertTime_ < kAlertInterval) return;
  lastAlertTime_ = clock_;
  if (!alert_) {
    alert_ = std::make_unique<CAnimator>();
    alert_->SetTexturePool(pool_.get());
    alert_->Load("effects/multiclickalert.xml", false);
  }
  int x = 0, y = 0;
  GetCursorPosition(&x, &y);
  x = std::clamp(x, 0, kScreenWidth);
  y = std::clamp(y, 0, 646);
  if (CVectorHandle* pos = AsVectorHandle(alert_->GetHandle("pos.h")))
    pos->SetValue(TVec2(static_cast<float>(x), static_cast<float>(y)));
  alert_->SetAnimation("go");
  ++alertCount_;
}

void CQuestHost::PushFromHand(std::string force, std::string reset) {
  if (testFlag_) return;
  if (force.empty()) force = "false";
  if (reset.empty()) reset = "false";
  const bool wasShown = IsToolsPanelShown();
  if (FlagFromText(reset, false)) SetToolsPanelShown(true);
  if (CEntity* held = hand_) {
    // A tool that the view still has work for stays unless forced; only then are the
    // spots asked (their "Check" hooks run).
    const bool sendHome = !IsTool(held->GetId()) || FlagFromText(force, false) ||
                          (currentView_ && currentView_->IsToolDone(held->GetId(), held->GetValue("type")));
    if (sendHome) {
      // The "reset" animation's and Update's hooks may delete the entity: each step rechecks it,
      // else the next one ran on freed memory.
      TSafePointer<CEntity*> entity(held);
      held->PlayAnimation("reset");
      if (entity.IsSet()) entity->Update(0.0f);
      if (entity.IsSet()) entity->PutBack();
    }
  }
  if (FlagFromText(reset, false)) SetCursor("default");
  SetToolsPanelShown(wasShown);
}

void CQuestHost::RunScriptChunk(const std::string& text) {
  TScriptPool pool(1, "chunk of quest '" + GetName() + "'");
  RegisterScriptFunctions(pool);
  pool.Load(text);
}

// ---- script functions -------------------------------------------------------------

void CQuestHost::PickObj(std::string id) {
  if (testFlag_) return;
  if (auto* entity = CastByTag<CEntity>(FindEntity(id))) entity->PutBack();
}

void CQuestHost::CatchObj(std::string id) {
  if (testFlag_) return;
  if (auto* entity = CastByTag<CEntity>(FindEntity(id))) entity->TakeToHand();
}

void CQuestHost::PutObj(std::string id, std::string view) {
  if (testFlag_) return;
  if (auto* entity = CastByTag<CEntity>(FindEntity(id))) entity->PutToView(view);
}

void CQuestHost::PlaceTo(std::string id, std::string targetId) {
  if (testFlag_) return;
  auto* entity = CastByTag<CEntity>(FindEntity(id));
  auto* target = CastByTag<CDrawableEntity>(FindEntity(targetId));
  if (entity && target) entity->CenterOn(target);
}

void CQuestHost::GlueOn(std::string targetId, std::string itemId) {
  if (testFlag_) return;
  if (auto* target = CastByTag<CEntity>(FindEntity(targetId))) target->GlueOn(itemId);
}

void CQuestHost::MoveToRecycle(std::string id) {
  if (testFlag_) return;
  if (auto* entity = CastByTag<CEntity>(FindEntity(id))) entity->MoveToRecycle();
}

void CQuestHost::AnimDeleteObj(std::string id, std::string mode) {
  if (testFlag_) return;
  auto* entity = CastByTag<CEntity>(FindEntity(id));
  if (!entity) return;
  if (mode.empty()) {
    if (FlagFromText(entity->GetValue("del"), false)) return;
    entity->SetAnimator("effects/entity_hide.xml", "hide");
    AddEffect(new CDeleter(entity));
  } else if (mode == "break") {
    auto* mover = new CRecycleMover2(entity, "effects/break.xml");
    DeleteObj(id + "_shad");
    entity->Detach();
    AddEffect(mover);
  }
}

void CQuestHost::ApplyEffect(std::string id, std::string file, std::string luaText) {
  // Hint searches and hover tests run Apply hooks only to learn their answer: the held
  // item must not be used up by them.
  if (testFlag_) return;
  if (auto* entity = CastByTag<CEntity>(FindEntity(id))) AddEffect(new CApplyEffect(entity, file, luaText));
}
