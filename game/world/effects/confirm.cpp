/*
 * Builds the purchase popup, places it on the screen and runs it from "start" to "close". The
 * constructor takes size and positions from the popup file. A "yes" buys and a press elsewhere
 * does not, but both start "close", and UpdateEffect ends the popup when that animation stops.
 * Until drawn, the popup and its button keep positions relative to the popup's own corner;
 * DrawPlaced shifts them to the window's place and back.
 */
#include "game/world/effects/confirm.h"

#include <algorithm>

#include "anim/core/animation.h"
#include "anim/core/handle.h"
#include "anim/models/sprite_transform_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/math/float_math.h"
#include "engine/math/logical_screen.h"
#include "game/world/buy_entity.h"
#include "game/world/script/quest_host.h"
#include "ui/cursors.h"

namespace {

// The lowest top a popup may have, whatever its height.
constexpr int32_t kLowestTop = 646;

void SetFloat(CAnimator& animator, const char* path, float value) {
  if (CFloatHandle* handle = AsFloatHandle(animator.GetHandle(path))) handle->SetValue(value);
}

void SetVector(CAnimator& animator, const char* path, const TVec2& value) {
  if (CVectorHandle* handle = AsVectorHandle(animator.GetHandle(path))) handle->SetValue(value);
}

}  // namespace

TConfirm::TConfirm(CBuyEntity* owner, const std::string& priceText, const std::string& textId, int32_t x, int32_t y)
    : owner_(owner), quest_(owner ? owner->GetQuest() : nullptr) {
  finished_ = false;
  TTexturePool* pool = quest_ ? quest_->GetPool() : nullptr;
  animator_ = std::make_unique<CAnimator>();
  animator_->SetTexturePool(pool);
  animator_->Load("effects/popup_small.xml", false);
  animator_->SetAnimation("start");

  yes_ = std::make_unique<CButton<TConfirm>>(pool, this, "yes", "def");
  yes_->SetHandler(&TConfirm::OnYes);
  const TVec2 buttonPos = animator_->GetHandleVector("button_pos");
  yes_->SetPos(static_cast<float>(TruncToInt(buttonPos.x)), static_cast<float>(TruncToInt(buttonPos.y)));
  yes_->SetDefaultCaption("panel_button_buy");
  // The button has an animator of its own, which starts invisible and gets the popup's fade value
  // in UpdateEffect.
  SetFloat(yes_->GetAnimator(), "button.trans", 0.0f);
  yes_->GetAnimator().Update(0.0f);

  // A popup file without "back", "price", "text" or one of its handles leaves that part
  // out (a popup of size 0 without "back") rather than writing through a null model.
  auto* back = CastByTag<CSpriteTransformModel>(animator_->GetModel("back"));
  const int32_t w = back ? back->GetWidth() : 0;
  const int32_t h = back ? back->GetHeight() : 0;
  SetVector(*animator_, "pos.h", TVec2(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f));
  if (auto* price = CastByTag<CText>(animator_->GetModel("price"))) price->SetText("<b>" + priceText + "</b>");
  if (auto* text = CastByTag<CText>(animator_->GetModel("text"))) text->SetText(Localize(textId));

  const TVec2 shift = animator_->GetHandleVector("window_shift");
  // With no shift, x 400 and y 500, a popup of 200 by 150 gets left 300 and top 350.
  int32_t left = TruncToInt(static_cast<float>(x) - static_cast<float>(w) * 0.5f + shift.x);
  int32_t top = TruncToInt(static_cast<float>(y - h) + shift.y);
  // The upper limit is applied last: a left of -50 becomes 0, but a popup wider than the screen
  // keeps a negative left.
  left = std::min(std::max(left, 0), kScreenWidth - w);
  top = std::min(std::max(top, 0), kLowestTop);
  SetRect(TRect(left, top, left + w, top + h));
  UpdateRect();
  Update(0.0f);
}

// Covers a popup deleted before its "close" has ended; on the normal way out UpdateEffect has
// already untied it.
TConfirm::~TConfirm() {
  if (CBuyEntity* owner = GetOwner(); owner && owner->GetConfirm() == this) owner->SetConfirm(nullptr);
  if (quest_ && GetParent() == quest_) quest_->RemoveChild(this);
}

CBuyEntity* TConfirm::GetOwner() const { return CastByTag<CBuyEntity>(owner_.Get()); }

bool TConfirm::IsClosing() const { return animator_->GetCurrentAnimationName() == "close"; }

void TConfirm::Close() {
  if (!IsClosing()) animator_->SetAnimation("close");
}

void TConfirm::UpdateEffect(float dt) {
  animator_->Update(dt);
  yes_->Update(dt);
  // Copied after both animators have moved on; the zero-time update then applies the value without
  // advancing the button's animation.
  SetFloat(yes_->GetAnimator(), "button.trans", animator_->GetHandleFloat("trans.h"));
  yes_->GetAnimator().Update(0.0f);
  CAnimator::CAnim* current = animator_->GetCurrentAnimation();
  // The finished flag is tested too, so the untying below runs once.
  if (IsClosing() && current && !current->IsPlaying() && !finished_) {
    finished_ = true;
    if (CBuyEntity* owner = GetOwner(); owner && owner->GetConfirm() == this) owner->SetConfirm(nullptr);
    if (quest_ && GetParent() == quest_) quest_->RemoveChild(this);
  }
}

void TConfirm::OnYes(const std::string& name) {
  CAnimator::CAnim* current = animator_->GetCurrentAnimation();
  // Clicks during "start" or "close" are ignored, so a second click while the popup closes cannot
  // buy again.
  if (current && current->IsPlaying()) return;
  if (name != "yes") return;
  if (CBuyEntity* owner = GetOwner()) owner->Buy();
  animator_->SetAnimation("close");
}

bool TConfirm::OnMouseDown(const TPoint& point) {
  // A click off the button starts "close" again, also while it plays.
  if (!yes_->OnMouseDown(point)) animator_->SetAnimation("close");
  // The press counts as taken even when it missed the button.
  return true;
}

bool TConfirm::OnMouseUp(const TPoint& point) {
  yes_->OnMouseUp(point);
  return true;
}

bool TConfirm::OnMouseMove(const TPoint& point) {
  lastMouse_ = point;
  TPoint screen = ToScreen(point);
  screen.x += GetAbsRect().left;
  screen.y += GetAbsRect().top;
  // The popup answers the mouse moves itself, so it has to drag the held entity along. That
  // entity's cursor wins unless it is empty or "default".
  if (CEntity* held = quest_ ? quest_->GetHand() : nullptr) {
    held->DragCentreTo(screen.x, screen.y);
    const std::string cursor = held->GetValue("cursor");
    if (!cursor.empty() && cursor != "default") {
      SetCursor(cursor);
      return true;
    }
  }
  if (GetCursor() != "default") SetCursor("default");
  return true;
}

void TConfirm::DrawPlaced() {
  const TRect& rect = GetRect();
  const TVec2 offset(static_cast<float>(rect.left), static_cast<float>(rect.top));
  CVectorHandle* pos = AsVectorHandle(animator_->GetHandle("pos.h"));
  const TVec2 buttonPos = yes_->GetPos();
  // A popup of 200 by 150 at (300, 350) has its centre moved from (100, 75) to (400, 425) for the
  // drawing. The shift is taken off again below, or it would add up with each draw.
  if (pos) pos->SetValue(pos->GetValue() + offset);
  yes_->SetPos(buttonPos.x + offset.x, buttonPos.y + offset.y);
  // Updates with zero time so that the shifted positions take effect without the animation moving
  // on.
  animator_->Update(0.0f);
  animator_->Draw();
  yes_->Draw();
  if (pos) pos->SetValue(pos->GetValue() - offset);
  yes_->SetPos(buttonPos.x, buttonPos.y);
  animator_->Update(0.0f);
}
