#include "game/level/orders/proc_popup.h"

#include <utility>

#include "anim/core/anim_function.h"
#include "anim/core/handle.h"
#include "anim/models/sprite_animated_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/strings/money_text.h"
#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_manager.h"
#include "game/level/orders/proc_item.h"
#include "game/world/effects/money_string.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"

namespace {

constexpr float kIconHang = 25.0f;  // the icon hangs this far right of and below the cursor
constexpr float kLift = 20.0f;      // the pop-up stands this far above the step's point

// The sound handle an appliance plays when its step starts.
const char* ApplianceSound(const std::string& appliance) {
  static const std::pair<const char*, const char*> sounds[] = {
      {"griddle", "fry_snd.state"}, {"free_maker", "varka_snd.state"}, {"grater", "cut_snd.state"},
      {"mixer", "mixer_snd.state"}, {"micro", "micro_snd.state"},      {"coffee_maker", "coffe_snd.state"}};
  for (const auto& [name, handle] : sounds)
    if (appliance == name) return handle;
  return nullptr;
}

void SetVector(CAnimator& animator, const std::string& path, TVec2 value) {
  if (CVectorHandle* handle = AsVectorHandle(animator.GetHandle(path))) handle->SetValue(value);
}

}  // namespace

// An entry file without "item" or "item_light" (a box of size 0 then), a pop-up file
// without its caption "text" or an appliance's sound handle: the part is left out rather
// than written through a null model or handle.
CProcPopup::TEntry::TEntry(CProcPopup* popup, const std::string& appliance) : type(appliance), owner(popup) {
  animator.SetTexturePool(popup->manager_ ? popup->manager_->GetPool() : nullptr);
  animator.Load("anim/process_icon.xml", false);
  for (const char* model : {"item", "item_light"})
    if (auto* picture = CastByTag<CSpriteAnimatedModel>(animator.GetModel(model))) picture->LoadFrames("anim/" + type + ".xml");
  animator.Update(0.0f);
}

bool CProcPopup::TEntry::HitTest(int px, int py) const {
  const TVec2 centre = animator.GetHandleVector("pos.h");
  auto* item = CastByTag<CSpriteTransformModel>(animator.GetModel("item"));
  const float w = item ? static_cast<float>(item->GetWidth()) : 0.0f;
  const float h = item ? static_cast<float>(item->GetHeight()) : 0.0f;
  const int left = static_cast<int>(centre.x - w / 2), right = static_cast<int>(centre.x + w / 2);
  const int top = static_cast<int>(centre.y - h / 2), bottom = static_cast<int>(centre.y + h / 2);
  return left <= px && px < right && top <= py && py < bottom;
}

bool CProcPopup::TEntry::IsCurrentType() const {
  const Proc* step = owner->GetStep();
  return step && step->name == type;
}

void CProcPopup::TEntry::OnMouseMove(int px, int py) {
  CAnimator::CAnim* current = animator.GetCurrentAnimation();
  if (!current) return;
  const std::string name = current->GetName();
  if ((name == "show" || name == "hide") && current->IsPlaying()) return;
  if (HitTest(px, py) && IsCurrentType()) {
    if (name != "on_mouse_move") Play("on_mouse_move");
    return;
  }
  if (name != "on_mouse_move") return;
  // The light fades from where it stands.
  CAnimator::CAnim* leave = animator.GetAnimation("on_mouse_leave");
  if (auto* fade = leave ? CastByTag<CAnimFunction1D>(leave->GetFunction("show")) : nullptr) {
    auto keys = fade->spline.Keys();
    if (!keys.empty()) {
      keys.front().val = animator.GetHandleFloat("trans.h");
      fade->spline.ClearKeys();
      for (const auto& key : keys) fade->spline.AddPoint(key.t, key.val, key.k);
    }
  }
  Play("on_mouse_leave");
}

CProcPopup::CProcPopup(COrderManager* owner) : manager_(owner) {
  animator_.SetTexturePool(owner ? owner->GetPool() : nullptr);
  animator_.Load("effects/popup.xml", false);
}

CProcPopup::~CProcPopup() {
  animator_.Clear();
  entries_.clear();
}

void CProcPopup::AddEntry(const std::string& appliance) {
  // The pop-up has four slots: a fifth appliance has none and stands on the pop-up's
  // position, over another; logged, or the content fault went unseen.
  if (entries_.size() >= kSlots)
    LogError("appliance pop-up: %s is appliance %zu of at most %zu; it sits at the pop-up's position", appliance.c_str(),
             entries_.size() + 1, kSlots);
  entries_.push_back(std::make_unique<TEntry>(this, appliance));
}

CProcIcon* CProcPopup::Icon() const {
  Proc* step = step_.Get();
  return step && hasIcon_ ? step->GetIcon() : nullptr;
}

void CProcPopup::Show(float px, float py) {
  animator_.SetAnimation("show");
  if (Proc* step = step_.Get()) {
    step->iconVisible = false;
    hasIcon_ = step->GetIcon() != nullptr;
    // Cut the icon's glow loose from whatever animated its scale.
    if (CProcIcon* icon = Icon())
      if (CHandle* scale = icon->GetAnimator().GetHandle("scale.h")) scale->SafePointers().ClearAll();
  }
  if (justToggled_) return;
  if (!open_) {
    open_ = true;
    justToggled_ = true;
    for (auto& entry : entries_) entry->Play("show");
  }
  Layout();
  SetPos(px, py - kLift);
}

void CProcPopup::Layout() {
  Proc* step = step_.Get();
  if (auto* caption = CastByTag<CText>(animator_.GetModel("text"))) caption->SetText(step ? Localize(step->name) : "");
  for (size_t i = 0; i < entries_.size(); ++i)
    entries_[i]->slot = i < kSlots ? animator_.GetHandleVector("item" + std::to_string(i + 1) + "_pos") : TVec2(0, 0);
  if (manager_ && manager_->IsTutorialRunning()) return;
  // The last entry keeps its slot: the index drawn runs to n - 2.
  const size_t n = entries_.size();
  for (size_t k = 0; k < n * n; ++k) {
    const auto a = static_cast<size_t>(RandomFloat(0.0f, static_cast<float>(n) - 1.0f));
    const auto b = static_cast<size_t>(RandomFloat(0.0f, static_cast<float>(n) - 1.0f));
    std::swap(entries_[a]->slot, entries_[b]->slot);
  }
}

void CProcPopup::Hide() {
  animator_.SetAnimation("hide");
  if (Proc* step = step_.Get()) step->iconVisible = true;
  if (CProcIcon* icon = Icon()) icon->RestorePos();
  if (justToggled_ || !open_) return;
  open_ = false;
  justToggled_ = true;
  for (auto& entry : entries_) {
    // The entry rests in the first pose of what it was playing.
    if (entry->animator.GetCurrentAnimation()) entry->animator.StopAnimation();
    entry->Play("hide");
  }
}

void CProcPopup::SetPos(float px, float py) {
  x_ = px, y_ = py;
  SetVector(animator_, "pos.h", TVec2(px, py));
  for (auto& entry : entries_) {
    SetVector(entry->animator, "pos.h", TVec2(px, py) + entry->slot);
    entry->animator.Update(0.0f);
  }
}

void CProcPopup::Update(float dt) {
  animator_.Update(dt);
  for (auto& entry : entries_) entry->animator.Update(dt);
  justToggled_ = false;
  if (!open_) return;
  if (step_.IsNull()) {
    // The order of the step has gone: nothing is left to choose for.
    Hide();
    return;
  }
  if (CProcIcon* icon = Icon()) {
    const TVec2 at = (manager_ ? manager_->GetMousePos() : TVec2()) + TVec2(kIconHang, kIconHang) + icon->GetHangOffset();
    icon->SetPos(at.x, at.y);
    icon->GetAnimator().Update(dt);
  }
}

void CProcPopup::Draw() {
  if (!open_) return;
  animator_.Draw();
  for (auto& entry : entries_) entry->animator.Draw();
  if (CProcIcon* icon = Icon()) icon->GetAnimator().Draw();
}

void CProcPopup::OnMouseMove(float px, float py) {
  if (!open_) return;
  for (auto& entry : entries_) entry->OnMouseMove(static_cast<int>(px), static_cast<int>(py));
}

bool CProcPopup::HitsEntry(float px, float py) const {
  if (!open_) return false;
  for (const auto& entry : entries_)
    if (entry->HitTest(static_cast<int>(px), static_cast<int>(py))) return true;
  return false;
}

bool CProcPopup::OnMouseDown(float px, float py) {
  if (justToggled_) return true;
  if (!open_) {
    Hide();
    return false;
  }
  TEntry* hit = nullptr;
  for (auto& entry : entries_) {
    if (entry->HitTest(static_cast<int>(px), static_cast<int>(py))) {
      hit = entry.get();
      break;
    }
  }
  Hide();
  if (!hit) return false;
  Proc* step = step_.Get();
  if (!step || !step->StartCooking(hit->type)) return true;

  // Without its manager or screen (a pop-up made apart from a day) the tip and its effect
  // are skipped: they were written through null.
  CGame* game = manager_ ? manager_->GetGame() : nullptr;
  if (game) {
    TStreakCounter& streaks = game->GetStreaks();
    ++streaks.b;
    const TTip tip = streaks.ComputeTip(game->GetRandom());
    const int amount = static_cast<int>(tip.amount);
    std::string text;
    if (tip.mode == 0) {
      text = "   " + FormatMoneyText(Localize("money_template"), amount) + "\n*";
      game->AddMoney(amount);
    } else if (tip.mode == 1) {
      text = "  +^\n@";
      game->GetPanel().GlowScale(0.3f);
    }
    if (tip.mode == 0 || tip.mode == 1)
      game->AddEffect(new CMoneyString(manager_->GetPool(), text, nullptr, 1.0f, 0.8f, "font_yellow.xml", px, py));
    game->AddEffective(step->name + "_active");
  }
  const std::string appliance = step->name;
  if (step->order) step->order->StartCookProc();
  if (const char* sound = ApplianceSound(appliance))
    if (CFloatHandle* state = AsFloatHandle(animator_.GetHandle(sound))) state->SetValue(1.0f);
  return true;
}
