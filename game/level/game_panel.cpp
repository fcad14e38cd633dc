/*
 * Runs the strip beside the table: it passes updates, drawing and mouse input on to the order
 * manager and two buttons, copies the game's figures into text models and keeps the expert scale.
 * GlowScale only sets a speed; UpdateScale turns it into a value each frame and marks the scale
 * full at the top, and UpdateHearts times the full scale, sends the hearts and empties it. Both
 * pay through CGame::AddMoney, which calls back into UpdateCounters.
 */
#include "game/level/game_panel.h"

#include <algorithm>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/handle.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/math/logical_screen.h"
#include "engine/settings/game_progress.h"
#include "engine/strings/money_text.h"
#include "game/level/day_makers.h"
#include "game/level/effects/hint_flight.h"
#include "game/level/effects/spectacles_effect.h"
#include "game/level/game.h"
#include "game/level/orders/order_manager.h"
#include "game/world/effects/heart_to_money.h"
#include "game/world/effects/money_string.h"
#include "ui/model_bridge.h"

namespace {

// Reaching kScaleTop snaps the value up to kScaleFull. The gap between them keeps a full scale
// full, as the resting sink takes far less than 0.03 in a frame.
constexpr float kScaleTop = 0.95f;
constexpr float kScaleFull = 0.98f;
constexpr float kScaleSlowing = 0.5f;  // per second
constexpr float kScaleRest = -0.001f;
constexpr float kFullWait = 1.7f;      // seconds full before the hearts fly
constexpr float kDrainTime = 1.0f;     // seconds of flight before they pay
constexpr int kTopPay = 200;
constexpr int kHeartsPay = 15;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

std::string Bold(int value) { return "<b>" + std::to_string(value) + "</b>"; }

// Whether the function of the animation starts over when it ends.
void SetLooping(CAnimator& animator, const std::string& animation, const std::string& function, bool loop) {
  CAnimator::CAnim* anim = animator.GetAnimation(animation);
  CAnimFunction* found = anim ? anim->GetFunction(function) : nullptr;
  // The loop flag is set through the 1D and 2D function types, so both casts are tried.
  if (auto* curve = CastByTag<CAnimFunction1D>(found)) curve->cycle = loop;
  if (auto* path = CastByTag<CAnimFunction2D>(found)) path->cycle = loop;
}

void SetVector(CAnimator& animator, const std::string& path, TVec2 value) {
  if (CVectorHandle* handle = AsVectorHandle(animator.GetHandle(path))) handle->SetValue(value);
}

}  // namespace

// Runs inside CGame's constructor, before the game holds its panel pointer, so nothing called from
// here may go through the game to the panel or its order manager. Plain figures such as the money
// are already set.
CGamePanel::CGamePanel(CGame* game, TTexturePool* pool) : game_(game), pool_(pool) {
  animator_.SetTexturePool(pool);
  animator_.Load("game/cook_panel.xml", false);
  animator_.SetAnimation("go");

  // The strip is centred by its own width, so a width of 200 puts the centre 100 left of the
  // screen's right edge. This comes before the button positions are read from the animator.
  const int width = static_cast<int>(SpriteModelSize(animator_.GetModel("back")).x);
  strip_ = TRect(kScreenWidth - width, 0, kScreenWidth, kScreenHeight);
  SetVector(animator_, "pos.h", TVec2(kScreenWidth - static_cast<float>(width) / 2.0f, kScreenHeight / 2.0f));
  animator_.Update(0.0f);

  SetCounter("bonus_text",
             "bonus:<br><center><font size='26'> " + std::to_string(game_->GetBonusValue()) + "</font>");
  animator_.RunAnimation("show_bonus");
  UpdateCounters();

  hintButton_ = std::make_unique<CHintButton<CGamePanel>>(pool, "hint", this);
  const TVec2 hintAt = animator_.GetHandleVector("but_hint_pos");
  hintButton_->SetPos(hintAt.x, hintAt.y);
  hintButton_->SetHandler(&CGamePanel::OnHint);
  hintButton_->Show();
  if (auto* text = CastByTag<CText>(hintButton_->GetAnimator().GetModel("text")))
    text->SetText(Localize("panel_button_hint"));

  menuButton_ = std::make_unique<CButton<CGamePanel>>(pool, this, "menu", "big");
  const TVec2 menuAt = animator_.GetHandleVector("but_map_pos");
  menuButton_->SetPos(menuAt.x, menuAt.y);
  menuButton_->SetHandler(&CGamePanel::OnMenu);
  SetMenuCaption("panel_button_menu");

  orders_ = std::make_unique<COrderManager>(game_);
  animator_.Update(0.0f);
}

// Defined here because the header only forward-declares COrderManager, and deleting it needs the
// full type. The orders go first, while the buttons and the animator still exist.
CGamePanel::~CGamePanel() {
  orders_.reset();
  hintButton_.reset();
  menuButton_.reset();
}

void CGamePanel::SetCounter(const std::string& model, const std::string& text) {
  if (auto* counter = CastByTag<CText>(animator_.GetModel(model))) counter->SetText(text);
}

void CGamePanel::SetMenuCaption(const std::string& textId) {
  menuButton_->SetCaption(Localize(textId), "fonts/buttons_fnt.mvec", 1.0f, 25, kWhite);
}

void CGamePanel::UpdateCounters() {
  SetCounter("money", Bold(game_->GetMoney()));
  SetCounter("goal", Bold(game_->GetMoneyGoal()));
  // 3 customers of 10 read "<b>3</b>/<b>10</b>".
  SetCounter("people", Bold(game_->GetCustomersCounted()) + "/" + Bold(game_->GetCustomersOfDay()));
}

// The day's money, goal and customers must be set in the game before this call, since it ends by
// copying them into the texts.
void CGamePanel::SetLevelCaption(const std::string& caption) {
  SetCounter("level", "<b>" + caption + "</b>");
  scaleValue_ = 0.0f;
  SetLooping(animator_, "flash", "flash", false);
  orders_->ResetOrders();
  UpdateCounters();
}

void CGamePanel::LoadLevelOrders(const std::string& levelName) { orders_->LoadOrders("levels/" + levelName + "/"); }

void CGamePanel::GlowScale(float speed) {
  // The new speed replaces the old one instead of adding to it. A speed of 0.4 lasts 0.8 seconds
  // at a slowing of 0.5 and lifts the scale by about 0.16.
  scaleSpeed_ = speed;
  FlashScaleOnce();
}

void CGamePanel::FlashScaleOnce() {
  animator_.RunAnimation("flash");
  SetLooping(animator_, "flash", "flash", true);
  UpdateCounters();
}

void CGamePanel::FlashHintButton() { hintButton_->Flash(); }

bool CGamePanel::IsHintButtonIdle() const { return hintButton_->IsIdle(); }

// Works on the named animation only, so the "flash_on" of FlashScale keeps looping when
// UpdateScale stops "flash".
void CGamePanel::Flash(const std::string& animation, bool on) {
  SetLooping(animator_, animation, "flash", on);
  if (on) animator_.RunAnimation(animation);
}

void CGamePanel::Update(float dt) {
  animator_.Update(dt);
  menuButton_->Update(dt);
  hintButton_->Update(dt);
  orders_->Update(dt);
  UpdateHearts(dt);

  // The mode remembers which caption is shown, so the text is set only when the stage begins or
  // ends. OnMenu reads the same mode to choose what a click does.
  const bool stage = IsTutorialStageCurrent();
  if (stage && menuMode_ == "menu") {
    SetMenuCaption("skiptutor");
    menuMode_ = "skip";
  } else if (!stage && menuMode_ == "skip") {
    SetMenuCaption("panel_button_menu");
    menuMode_ = "menu";
  }
  UpdateScale(dt);
}

void CGamePanel::UpdateHearts(float dt) {
  if (full_ || draining_) heartTimer_ += dt;
  // The value is still at the top after this, so UpdateScale sets full_ again during the flight.
  // The hearts are not sent twice because the drain, at 1.0 seconds, resets the timer before it
  // can pass 1.7.
  if (full_ && heartTimer_ > kFullWait) {
    game_->AddEffect(new CHeartToMoney(pool_));
    heartTimer_ = 0.0f;
    full_ = false;
    draining_ = true;
  }
  if (draining_ && heartTimer_ >= kDrainTime) {
    scaleValue_ = 0.0f;
    heartTimer_ = 0.0f;
    draining_ = false;
    full_ = false;
    game_->AddMoney(kHeartsPay);
    if (CFloatHandle* respect = AsFloatHandle(animator_.GetHandle("respect.h"))) respect->SetValue(0.0f);
  }
}

void CGamePanel::UpdateScale(float dt) {
  // The speed settles at the resting sink instead of swinging around it by 0.5 dt a frame
  // (swinging, the scale sank too fast).
  if (scaleSpeed_ <= kScaleRest) {
    scaleSpeed_ = std::min(scaleSpeed_ + kScaleSlowing * dt, kScaleRest);
    SetLooping(animator_, "flash", "flash", false);
  } else {
    // The clamp stops an overshoot: from 0.001 with dt 0.02 the speed would become -0.009, and is
    // held at -0.001.
    scaleSpeed_ = std::max(scaleSpeed_ - kScaleSlowing * dt, kScaleRest);
  }
  scaleValue_ += dt * scaleSpeed_;
  if (scaleValue_ >= kScaleTop) {
    scaleValue_ = kScaleFull;
    // full_ drops when the hearts leave, so topPaid_ is what keeps the 200 from being paid again
    // in the same filling.
    if (!full_ && !topPaid_) {
      const TVec2 at = animator_.GetHandleVector("scale.pos");
      game_->AddEffect(new CMoneyString(pool_, "+" + FormatMoneyText(Localize("money_template"), kTopPay), nullptr,
                                        0.0f, 0.8f, "font_yellow.xml", at.x, at.y));
      topPaid_ = true;
      game_->AddMoney(kTopPay);
    }
    full_ = true;
  }
  // Zero itself is not enough: after the hearts empty the scale, the next sinking step takes it
  // below zero and allows the top payment again.
  if (scaleValue_ < 0.0f) {
    scaleSpeed_ = 0.0f;
    topPaid_ = false;
    scaleValue_ = 0.0f;
  }
  if (CFloatHandle* respect = AsFloatHandle(animator_.GetHandle("respect.h"))) respect->SetValue(scaleValue_);
  // The animator has already run this frame, so a step of zero time applies the new scale value
  // without moving the animations on.
  animator_.Update(0.0f);
}

void CGamePanel::Draw() {
  // Models are drawn by name so that the buttons and order cells lie over the back but under the
  // figures and the scale.
  animator_.DrawModel("back");
  menuButton_->Draw();
  hintButton_->Draw();
  orders_->Draw();
  for (const char* model : {"top", "money", "goal", "people", "level", "expert", "man", "scale", "scale_glow",
                            "scale_glow2"})
    animator_.DrawModel(model);
}

bool CGamePanel::OnMouseDown(const TPoint& point) {
  // There is no early return: one press reaches the orders and both buttons.
  orders_->OnMouseDown(point);
  menuButton_->OnMouseDown(point);
  hintButton_->OnMouseDown(point);
  return false;
}

void CGamePanel::OnMouseUp(const TPoint& point) {
  menuButton_->OnMouseUp(point);
  hintButton_->OnMouseUp(point);
}

void CGamePanel::OnMouseMove(const TPoint& point) {
  menuButton_->OnMouseMove(point);
  hintButton_->OnMouseMove(point);
  orders_->OnMouseMove(point);
}

Ingr* CGamePanel::FindOrderItem(const std::string& type) const { return orders_->FindItemForIngredient(type); }

void CGamePanel::OnMenu(const std::string& name) {
  if (name != "menu") return;
  if (menuMode_ == "skip") {
    // No progress (no player loaded): the switch-off is skipped, not written through null.
    if (TGameProgress* progress = GetGameProgress()) progress->SetAllowTutor(false);
    return;
  }
  const TDayMakers& makers = GetDayMakers();
  if (makers.openPauseMenu) makers.openPauseMenu();
}

// The hint button: a marker flies to the first waiting order and selects it; once it
// is selected, the spectacles light what it still needs.
void CGamePanel::OnHint(const std::string& name) {
  if (name != "hint_on") return;
  COrder* order = orders_->FindWaitingOrder();
  if (!order) return;
  // These are two separate tests, so if adding the flight selected the order at once, the same
  // click would also start the spectacles.
  if (!order->selected && order->GetStateValue() == TOrderState::kOpen) {
    const TVec2 at = hintButton_->GetPos();
    game_->AddEffect(new CEffectHint(game_, order, float(int(at.x)), float(int(at.y))));
    hintButton_->PlayDownHint();
  }
  if (order->selected && order->GetStateValue() == TOrderState::kOpen) {
    game_->AddEffect(new CSpectaclesBlurEffect(game_));
    hintButton_->PlayDownHint();
  }
}
