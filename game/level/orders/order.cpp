/*
 * Runs one order card from its appearance to its payment. The constructor builds the items from
 * the dish's template; Update then advances the animator, reads the state reached from the "state"
 * handle and acts on it, while PlayEvent starts the animations that lead to other states.
 * UpdateCooking chooses the current cooking step and lays out the ingredients before it. When no
 * item is left undone the money drops, a click on it calls Pay, and in the finished state the
 * manager opens the next order. The manager and its game may be null and are tested before use.
 */
#include "game/level/orders/order.h"

#include <algorithm>
#include <cmath>

#include "anim/core/anim_function.h"
#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/app/application.h"
#include "engine/app/engine_main.h"
#include "engine/math/float_math.h"
#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "engine/strings/money_text.h"
#include "engine/util/string_util.h"
#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/level/orders/order_item.h"
#include "game/level/orders/order_manager.h"
#include "game/level/orders/order_money.h"
#include "game/level/orders/order_templates.h"
#include "game/level/orders/proc_item.h"
#include "game/level/orders/proc_popup.h"
#include "game/world/effects/money_string.h"
#include "game/world/movers/heart_mover.h"
#include "platform/runtime/log.h"

namespace {

constexpr int kPaidFloor = 50;  // what an order pays with its patience used up

// A path that yields no float handle is ignored, so an animation file may leave it out.
void SetFloat(CAnimator& animator, const std::string& path, float value) {
  if (CFloatHandle* handle = AsFloatHandle(animator.GetHandle(path))) handle->SetValue(value);
}

void SetVector(CAnimator& animator, const std::string& path, TVec2 value) {
  if (CVectorHandle* handle = AsVectorHandle(animator.GetHandle(path))) handle->SetValue(value);
}

CAnimFunction* FindFunction(CAnimator& animator, const std::string& animation, const std::string& function) {
  CAnimator::CAnim* anim = animator.GetAnimation(animation);
  return anim ? anim->GetFunction(function) : nullptr;
}

template <class F>
void SetCycle(CAnimFunction* function, bool cycle) {
  if (auto* f = CastByTag<F>(function)) f->cycle = cycle;
}

// The caller need not know the function's kind: the cast that fits sets the flag and the other one
// does nothing.
void SetLooping(CAnimFunction* function, bool looping) {
  SetCycle<CAnimFunction1D>(function, looping);
  SetCycle<CAnimFunction2D>(function, looping);
}

// The on-screen size of a picture model.
TVec2 PictureSize(CAnimator& animator, const std::string& model) {
  auto* picture = CastByTag<CSpriteTransformModel>(animator.GetModel(model));
  if (!picture) return TVec2(0, 0);
  // A 200 by 100 picture at scale 0.5 measures 100 by 50.
  const TVec2 s = picture->scale.GetVector();
  return TVec2(static_cast<float>(picture->GetWidth()) * s.x, static_cast<float>(picture->GetHeight()) * s.y);
}

}  // namespace

// The mode is stored per user. Without a settings store the answer is empty, which is not "timed",
// so the patience of orders stands still.
std::string GetGameMode() {
  TSettings* settings = GetSettingsStore();
  if (!settings) return "";
  return settings->GetString(settings->GetCurrentUser() + "_game_mode", "", "default");
}

CGame* COrder::GetGame() const { return manager_ ? manager_->GetGame() : nullptr; }

TTexturePool* COrder::GetPool() const { return manager_ ? manager_->GetPool() : nullptr; }

COrder::COrder(COrderManager* owner, OrderTemplate* dish, float px, float py) : manager_(owner), template_(dish) {
  timed = GetGameMode() == "timed";
  CGame* game = GetGame();
  if (template_ && manager_) template_->key += manager_->GetOrderCount();
  patience_ = game ? static_cast<float>(game->GetOrderTime()) : 0.0f;

  animator_.SetTexturePool(GetPool());
  animator_.Load("effects/order.xml", false);
  icon = template_ ? template_->icon : std::string();
  if (auto* burger = CastByTag<CSpriteAnimModel>(animator_.GetModel("burger"))) {
    burger->SetTexture("orders/orders/" + icon);
    // The picture is shrunk to fit the box but not enlarged: 120 by 60 in a box of 60 by 60 gives
    // 0.5, and a picture smaller than the box stays at 1.
    const TVec2 box = animator_.GetHandleVector("burger_size");
    const float pw = static_cast<float>(burger->GetWidth());
    const float ph = static_cast<float>(burger->GetHeight());
    // A picture with no size (missing) keeps the scale: the division would be by zero.
    if (pw > 0 && ph > 0) burgerScale = std::min({box.x / pw, box.y / ph, 1.0f});
  }
  SetFloat(animator_, "scale_burger.h", burgerScale);

  animator_.SetAnimation("show");
  // Advanced once so that the card's size and the handles below are read with "show" already
  // applied.
  animator_.Update(0.1f);
  x_ = px, y_ = py;
  const TVec2 size = GetBackSize();
  // x_ and y_ are the card's top left corner, while this handle takes its centre.
  SetVector(animator_, "pos.h", TVec2(x_ + size.x / 2, y_ + size.y / 2));
  SetVector(animator_, "flower_pos.h", TVec2(x_, y_));
  const float iconSize = animator_.GetHandleFloat("ingr_icon_size");

  int k = 0;  // ingredient items so far: they appear 0.2 s apart down the card
  auto placeIngredient = [&](std::unique_ptr<Ingr> item) {
    // GetItemPos adds up the heights of the first k items already in the list, so the items have
    // to be placed in the template's order. The third ingredient has k 2 and a delay of 0.4 s.
    const TVec2 at = GetItemPos(k);
    item->Place(0.2f * static_cast<float>(k), at.x, at.y, iconSize, iconSize);
    items_.push_back(std::move(item));
    ++k;
  };
  if (template_) {
    for (CTemplate_Item* part : template_->items) {
      if (auto* counted = CastByTag<CTemplate_Collector>(part)) {
        placeIngredient(std::make_unique<Collector>(*counted, this));
      } else if (auto* plain = CastByTag<CTemplate_Ingr>(part)) {
        placeIngredient(std::make_unique<Ingr>(*plain, this));
      } else if (auto* step = CastByTag<CTemplate_Proc>(part)) {
        auto item = std::make_unique<Proc>(*step, this);
        const TVec2 iconAt = GetPos() + animator_.GetHandleVector("proc_icon_rel");
        const TVec2 at = GetPos() + animator_.GetHandleVector("proc_rel");
        item->Place(iconAt.x, iconAt.y, at.x, at.y);
        items_.push_back(std::move(item));
      }
    }
  }

  // A handicapped guest starts with part of the patience used up.
  const int clientType = game ? game->GetClientType() : 0;
  // With a patience of 60, type 1 starts one guest in three at 42 used and the others at 0. For
  // the remaining types a draw of 0.4 uses up 12. A type other than 0 implies a game, so the
  // pointer needs no further test here.
  if (clientType == 1) {
    elapsed_ = game->GetRandom().Next() % 3 == 0 ? 0.7f * patience_ : 0.0f;
  } else if (clientType != 0) {
    elapsed_ = patience_ * game->GetRandom().NextUnit() * 0.5f;
  }
  UpdatePatienceDial();

  if (manager_) {
    if (auto* foto = CastByTag<CSpriteAnimModel>(animator_.GetModel("foto"))) {
      const std::string portrait = manager_->NextPortrait();
      if (!portrait.empty()) foto->SetTexture(portrait);
    }
  }
  UpdateCooking();
  // UpdateCooking has laid out the items and may have chosen a step; the choice is dropped again
  // and made anew by a later call.
  cooking_ = nullptr;
}

COrder::~COrder() {
  // Reported for an order that is deleted unpaid as well.
  if (CGame* game = GetGame()) game->AddEffective("order_completed");
  animator_.Clear();
  items_.clear();
  money_.reset();
}

void COrder::UpdatePatienceDial() {
  // Without a patience time the dial stays full (dividing by it gave NaN).
  SetFloat(animator_, "degree.h", patience_ > 0.0f ? (patience_ - elapsed_) / patience_ : 1.0f);
}

// The order keeps no state field of its own: the animator's handle is the state, moved on by the
// animations and, in Relayout, written directly.
TOrderState COrder::GetStateValue() const { return OrderStateFromHandle(animator_.GetHandleFloat("state")); }

float COrder::GetDegree() const { return animator_.GetHandleFloat("degree.h"); }

// Once paid is set no further event plays, so nothing can interrupt "pick_money". Pay therefore
// sets the flag after starting that animation.
void COrder::PlayEvent(const std::string& name) {
  if (!paid) animator_.SetAnimation(name);
}

TVec2 COrder::GetBackSize() const { return PictureSize(const_cast<CAnimator&>(animator_), "back"); }

void COrder::Update(float dt) {
  animator_.Update(dt);
  // Read after the animator has moved and kept for the whole call, so an event played further down
  // is acted on in the next update.
  const TOrderState s = GetStateValue();
  CGame* game = GetGame();

  // Patience is used up at the game's speed factor: a factor of 1.5 and a step of 0.1 add 0.15.
  // Without a game it stands still.
  if (timed && patienceRunning && PatienceRuns(s)) elapsed_ += (game ? game->GetReduceSpeed() : 0.0f) * dt;
  // Held at the full patience, so the used share below does not pass 1.
  elapsed_ = std::min(elapsed_, patience_);

  const float heartMode = animator_.GetHandleFloat("heart_mode");
  // While this mode is not 0 the dial is left to the animation. At 2 the refill is over: the mode
  // is cleared and the guest's patience is full again.
  if (heartMode != 0.0f) {
    if (heartMode == 2.0f) {
      SetFloat(animator_, "heart_mode", 0.0f);
      elapsed_ = 0.0f;
    }
  } else if (patience_ > 0.0f) {
    if (patience_ > elapsed_) SetFloat(animator_, "degree.h", (patience_ - elapsed_) / patience_);
    const float used = elapsed_ / patience_;
    // The flag makes the flash start once when the share passes 0.7 and stop once when patience is
    // given back. With a patience of 60 the limit lies at 42.
    if (used > 0.7f && !redFlash) {
      PlayEvent("back_flash_red");
      redFlash = true;
    }
    if (used < 0.7f && redFlash) {
      PlayEvent("back_flash_red_disable");
      redFlash = false;
    }
  }

  bool anyUndone = false;
  for (auto& item : items_) {
    if (item->done) continue;
    anyUndone = true;
    // An active cooking step runs on in whatever state the card is, but an ingredient moves only
    // while the card is open.
    if (item->active && (CastByTag<Proc>(item.get()) || s == TOrderState::kOpen)) item->Update(dt);
  }
  // A current animation with "money" in its name means that the drop is already under way, and it
  // must not be restarted on each update. An order without items gets here at once.
  if (!anyUndone && animator_.GetCurrentAnimationName().find("money") == std::string::npos)
    PlayEvent(s == TOrderState::kOpen ? "drop_money" : "drop_money2");

  switch (s) {
    case TOrderState::kOpen:
      // A step that is chosen but not yet active needs another pass of UpdateCooking, which shows
      // it once the ingredients before it are done.
      if (cooking_ && cooking_->active) {
        PlayEvent("cook");
      } else if (cooking_) {
        UpdateCooking();
      }
      break;
    case TOrderState::kTransition:
    case TOrderState::kOpening: UpdateCooking(); break;
    case TOrderState::kMoneyDropped:
      if (!money_) {
        money_ = std::make_unique<COrderMoney>(GetPool(), this, "game/money.xml");
        const TVec2 at = GetPos() + animator_.GetHandleVector("money_rel");
        money_->SetPos(at.x, at.y);
      } else {
        money_->Update(dt);
      }
      break;
    case TOrderState::kMoneyShown:
      if (money_) money_->Update(dt);
      break;
    case TOrderState::kFinished:
      // The money also serves as a flag: it is freed after the next order is opened, so further
      // updates in this state do not open more.
      if (money_) {
        if (manager_) manager_->OpenNextOrder(this);
        money_.reset();
      }
      break;
    case TOrderState::kRelaidOut: Relayout(); break;
    default: break;
  }
}

// Puts the ingredients back on the card and, unless bonusFilled is set, writes the closed state by
// hand. The manager is then asked to open closed orders, which has to come after that state is
// written.
void COrder::Relayout() {
  int i = 0;
  for (auto& item : items_) {
    if (CastByTag<Ingr>(item.get())) {
      // The index counts cooking steps too. The card has four places, so an item at index 4 or
      // later is moved to place 0.
      const TVec2 at = GetItemPos(i > 3 ? 0 : i);
      item->MoveTo(at.x, at.y);
    }
    ++i;
  }
  if (!bonusFilled) SetFloat(animator_, "state", static_cast<float>(TOrderState::kClosed));
  animator_.Update(0.0f);
  if (manager_) manager_->OpenClosedOrders();
}

void COrder::Draw() {
  animator_.Draw();
  const TOrderState s = GetStateValue();
  if (IsOpenCard(s)) {
    for (auto& item : items_)
      if (!item->done && item->active) item->Draw();
  }
  // Drawn last, so the money lies over the card and its items.
  if (money_) money_->Draw();
}

// Answers whether the click was taken. The coordinates are not looked at, so the caller must
// already have found the card under the mouse.
bool COrder::OnMouseDown(float, float) {
  CGame* game = GetGame();
  switch (GetStateValue()) {
    case TOrderState::kOpen: return true;
    case TOrderState::kCooking: {
      CProcPopup* popup = manager_ ? manager_->GetPopup() : nullptr;
      // The popup opens for a step that has not started yet. The last test keeps a popup that was
      // toggled just now from opening again straight away.
      if (cooking_ && !cooking_->IsStarted() && popup && !popup->IsOpen() && !popup->IsJustToggled()) {
        popup->SetStep(cooking_);
        const TVec2 at =
            cooking_->GetIconPos() +
            (cooking_->GetAnimator() ? cooking_->GetAnimator()->GetHandleVector("proc_icon_rel") : TVec2());
        popup->Show(at.x, at.y);
        if (game) game->AddEffective(cooking_->name);
      }
      return true;
    }
    case TOrderState::kMoneyDropped:
      if (paid) return true;  // one payment, however often the click comes
      if (money_ && money_->IsReady()) {
        Pay();
        return true;
      }
      return false;
    case TOrderState::kClosed:
      Open();
      // Told after Open, so CanOpen is asked while the other cards are still open.
      if (manager_) manager_->CloseOpenOrders(this);
      return true;
    default: return false;
  }
}

// Needs the money object, which is used without a test; OnMouseDown checks it and the paid flag
// before calling.
void COrder::Pay() {
  CGame* game = GetGame();
  TTip tip;
  if (game) {
    TStreakCounter& streaks = game->GetStreaks();
    // Counted before the tip is worked out, so this payment already belongs to the streak.
    ++streaks.c;
    streaks.markC = true;
    tip = streaks.ComputeTip(game->GetRandom());
  }
  money_->Pick();
  PlayEvent("pick_money");
  paid = true;

  const float P = game ? static_cast<float>(game->GetOrderPrice()) : 0.0f;
  // Without a patience time the guest never waited too long: full price, not a NaN one.
  const float f = patience_ > 0.0f ? std::max(0.0f, 1.0f - elapsed_ / patience_) : 1.0f;
  // Only the part above the floor shrinks with waiting: at an order price of 200 a guest pays 200
  // at once, 125 with half the patience used and 50 with none left.
  const int price = static_cast<int>((P - kPaidFloor) * f + kPaidFloor);
  PayMoney(price, static_cast<int>(tip.amount), tip.mode);
  LogInfo("Order: %s paid %d (tip %d)", template_ ? template_->name.c_str() : "?", price, static_cast<int>(tip.amount));
  // An order without its screen has nothing more to tell: the rest would call through null.
  if (!game) return;
  game->CountCustomer();

  // While live orders remain, the panel glows by the patience left and hearts fly from the card: a
  // factor of 0.2 and a dial at 0.5 give 0.1. Otherwise the scale flashes once.
  if (manager_ && manager_->CountLiveOrders() > 0) {
    game->GetPanel().GlowScale(game->GetMindKoef() * GetDegree());
    auto* target = AsVectorHandle(animator_.GetHandle("progress.pos"));
    game->AddEffect(
        new CHeartMover(GetPool(), "effects/hearts.xml", animator_.GetHandleFloat("progress.degree"), target));
  } else {
    game->GetPanel().FlashScaleOnce();
  }
}

// The mode decides how the tip is shown and whether it is added. For a price of 100 and a tip of
// 20, mode 0 shows both and adds 120, mode 1 shows the price with a mark and adds 100, and mode 2
// shows the price alone and adds 120. Any other mode adds nothing.
void COrder::PayMoney(int price, int tip, int mode) {
  CGame* game = GetGame();
  const std::string money = Localize("money_template");
  std::string text;
  int amount = 0;
  switch (mode) {
    case 2:
      text = FormatMoneyText(money, price);
      amount = price + tip;
      break;
    case 1:
      text = " " + FormatMoneyText(money, price) + "+^\n@";
      amount = price;
      break;
    case 0:
      text = FormatMoneyText(money, price) + "+" + FormatMoneyText(money, tip) + "\n@";
      amount = price + tip;
      break;
    default: return;
  }
  if (!game) return;
  game->AddMoney(amount);
  const TVec2 from = animator_.GetHandleVector("pos_back.h");
  game->AddEffect(new CMoneyString(GetPool(), text, nullptr, 1.0f, 0.8f, "font_yellow.xml", from.x, from.y));
}

// The current animation is compared first, so repeated calls while the mouse stays on the card do
// not restart it.
void COrder::OnHover() {
  const TOrderState s = GetStateValue();
  if (s == TOrderState::kClosed && animator_.GetCurrentAnimationName() != "on_move_mouse_burger")
    PlayEvent("on_move_mouse_burger");
  if (s == TOrderState::kCooking && cooking_) cooking_->Hover(true);
}

void COrder::OnLeave() {
  const TOrderState s = GetStateValue();
  if (s == TOrderState::kClosed && animator_.GetCurrentAnimationName() != "leave_move_mouse_burger")
    PlayEvent("leave_move_mouse_burger");
  if (s == TOrderState::kCooking && cooking_) cooking_->Hover(false);
}

void COrder::SetPos(float px, float py) {
  const float dx = px - x_, dy = py - y_;
  // The items hold positions of their own, so they are shifted by the difference, which has to be
  // taken before x_ and y_ change.
  if (dx != 0.0f || dy != 0.0f)
    for (auto& item : items_) item->MoveBy(dx, dy);
  x_ = px, y_ = py;
  const TVec2 size = GetBackSize();
  SetVector(animator_, "pos.h", TVec2(x_ + size.x / 2, y_ + size.y / 2));
  SetVector(animator_, "flower_pos.h", TVec2(x_, y_));
  animator_.Update(0.0f);
}

// Wakes all the ingredients at once and lets UpdateCooking lay them out in the ring instead of the
// column. A second call changes nothing.
bool COrder::Select() {
  if (selected) return true;
  selected = true;
  for (auto& item : items_) {
    if (!CastByTag<Ingr>(item.get())) continue;
    item->active = true;
    item->Show();
  }
  UpdateCooking();
  return true;
}

void COrder::FillIngredients() {
  for (auto& item : items_) {
    if (!CastByTag<Ingr>(item.get())) continue;
    // An ingredient that is not waiting, even a finished one, is first put back into the waiting
    // state; then all of them are filled.
    if (!item->waiting) {
      item->waiting = true;
      item->done = false;
      item->active = true;
    }
    item->Fill();
  }
}

// Steps are simply marked as done. Nothing is paid here: the next update that finds no undone item
// drops the money.
void COrder::FillAllItems() {
  FillIngredients();
  for (auto& item : items_)
    if (CastByTag<Proc>(item.get())) item->done = true;
}

// Makes the refill start where the dial stands: at 0.3 the first key becomes 0.3 and the dial does
// not jump. The patience itself is restored by Update when heart_mode reaches 2.
void COrder::ResetHearts() {
  if (auto* go = CastByTag<CAnimFunction1D>(FindFunction(animator_, "heart_reset", "go"))) {
    // Copied, because ClearKeys empties the spline before the keys are added back.
    auto keys = go->spline.Keys();
    if (!keys.empty()) {
      keys.front().val = GetDegree();
      go->spline.ClearKeys();
      for (const auto& key : keys) go->spline.AddPoint(key.t, key.val, key.k);
    }
  }
  animator_.RunAnimation("back_flash_red_disable");
  PlayEvent("heart_reset");
}

// The fraction is of the full patience: with 60, a value of 0.25 gives back 15, but no more than
// was used. The dial and the red flash follow in the next update.
void COrder::AddPatience(float fraction) { elapsed_ = std::max(0.0f, elapsed_ - patience_ * fraction); }

void COrder::StartCookProc() {
  PlayEvent("cook_proc");
  if (manager_) manager_->OpenNextOrder(this);
}

void COrder::Close() {
  // A card playing "cook_proc" is not interrupted.
  if (animator_.GetCurrentAnimationName() != "cook_proc") PlayEvent("close");
}

void COrder::Open() {
  if (manager_ && template_) template_->PlanPlaces(*manager_);
  if (!manager_ || manager_->CanOpen()) {
    if (elapsed_ < 0.001f) elapsed_ = 0.01f;
    for (auto& item : items_) {
      if (item->done || !item->active || !CastByTag<Ingr>(item.get())) continue;
      // Hidden and shown again so that the ingredients make their entrance together with the
      // opening card.
      item->Hide();
      item->Update(0.1f);
      item->Show();
      item->Update(0.0f);
    }
    PlayEvent("open");
  }
  // Runs even when the manager allows no further open card, so the layout is brought up to date
  // either way.
  UpdateCooking();
}

// Walks the items in card order: the first undone step becomes cooking_, and the ingredients after
// it stay back until it is done. With two ingredients, a step and a third ingredient, the first
// two are laid out, then the step is shown, then the third ingredient.
void COrder::UpdateCooking() {
  const TOrderState s = GetStateValue();
  const int shownLimit = selected ? 8 : 4;
  int i = 0;
  bool stepFound = false;
  bool ingredientShown = false;
  bool counterShown = false;
  Item* last = items_.empty() ? nullptr : items_.back().get();
  for (auto& entry : items_) {
    Item* item = entry.get();
    if (auto* counted = CastByTag<Collector>(item)) {
      // Only the first unfinished counter gets its coloured icon, while all counters are
      // refreshed.
      if (!counted->done && !counterShown) {
        counted->ShowColouredIcon();
        counterShown = true;
      }
      counted->Refresh();
    }
    if (auto* step = CastByTag<Proc>(item)) {
      if (step->done && step == cooking_) {
        // A step that ends the list needs no way back to ingredients, as the money drops next.
        if (item != last) PlayEvent("end_cook");
        cooking_ = nullptr;
      }
      if (!stepFound && !step->done) {
        stepFound = true;
        cooking_ = step;
        // An ingredient laid out earlier in this pass is still undone, so the step has to wait for
        // it.
        if (!ingredientShown && !step->active && s == TOrderState::kOpen) {
          step->Show();
          PlayEvent("cook");
        }
      }
      continue;
    }
    if (stepFound || item->done || i >= shownLimit) continue;
    // The index counts the undone ingredients laid out so far, which is how both position methods
    // number them.
    const TVec2 at = selected ? GetHintedItemPos(i) : GetItemPos(i);
    item->MoveTo(at.x, at.y);
    if (!item->active) item->Show();
    ingredientShown = true;
    ++i;
  }
}

// Finished items take no room, so the rest move up: with heights of 40, item 2 lies 80 below the
// start.
TVec2 COrder::GetItemPos(int k) const {
  const TVec2 start = animator_.GetHandleVector("ingr_start");
  float stacked = 0.0f;
  int counted = 0;
  for (const auto& item : items_) {
    if (counted >= k) break;
    if (item->done) continue;
    stacked += item->h;
    ++counted;
  }
  return TVec2(x_ + GetBackSize().x / 2 + start.x, y_ + start.y + stacked);
}

TVec2 COrder::GetHintedItemPos(int k) {
  // The ring runs to the first unfinished step, the one being worked on: stopped at a
  // finished one, it would leave out the items the player needs now and their icons
  // would all sit at the centre.
  std::vector<Ingr*> ring;
  for (auto& item : items_) {
    if (CastByTag<Proc>(item.get()) && !item->done) break;
    if (auto* ingredient = CastByTag<Ingr>(item.get()); ingredient && !ingredient->done) ring.push_back(ingredient);
  }
  const int n = static_cast<int>(ring.size());
  // The icons shrink as the ring fills: four get 55, five get 50 and seven get 40. A single one
  // sits in the centre.
  const float box = n <= 4 ? 55.0f : n <= 6 ? 50.0f : 40.0f;
  const float r = n <= 1 ? 0.0f : n == 2 ? 30.0f : 45.0f;
  const TVec2 hinted = animator_.GetHandleVector("ingr_hinted");
  if (k >= 0 && k < n) ring[static_cast<size_t>(k)]->FitIcon(box, box);
  const TVec2 centre = GetPos() + hinted;
  if (n <= 1) return centre;
  // The ring's slots are (0, r) turned by -2*pi*slot/n; the card's k-th item takes slot
  // n - 1 - k. Item k in slot k would put the first item at the bottom and the last at the
  // top left, so that reading the enlarged ingredients left to right and top to bottom gives
  // them backwards, and a player who follows "?" loses the in-order bonus; this way two or
  // three of them read in the card's order (and round the ring clockwise for more).
  const int slot = n - 1 - k;
  // Three items with a radius of 45 land at about (-39, -22.5), (39, -22.5) and (0, 45) from the
  // centre, in card order.
  const float theta = -2.0f * kPi * static_cast<float>(slot) / static_cast<float>(n);
  return centre + TVec2(-r * std::sin(theta), r * std::cos(theta));
}

// Gathers the ingredients of the current stage, finished ones included: passing a finished step
// drops the names so far, and an unfinished one ends the walk. The list is not emptied at the
// start, so the caller should pass an empty one.
void COrder::GetCurrentIngredientNames(std::vector<std::string>& names) const {
  for (const auto& item : items_) {
    if (CastByTag<Proc>(item.get())) {
      if (!item->done) return;
      names.clear();
      continue;
    }
    names.push_back(item->name);
  }
}

// Only a free item (neither done nor waiting): the first accepting one in any state may
// be done already, and the ingredient picked for it would go to an item that needs
// nothing more.
Ingr* COrder::FindItemForType(const std::string& type) const {
  for (const auto& item : items_) {
    auto* ingredient = CastByTag<Ingr>(item.get());
    if (ingredient && !ingredient->done && !ingredient->waiting && ingredient->Accepts(type)) return ingredient;
  }
  return nullptr;
}

// Unlike FindItemForType this also counts waiting items, so a type stays needed until its item is
// done.
bool COrder::IsTypeNeeded(const std::string& type) const {
  for (const auto& item : items_) {
    auto* ingredient = CastByTag<Ingr>(item.get());
    if (ingredient && !ingredient->done && ingredient->Accepts(type)) return true;
  }
  return false;
}

// Switching off does not cut the flash short: it ends the looping and lets the current round run
// out. A part without such an animation is ignored.
void COrder::Flash(const std::string& part, bool on) {
  const std::string name = part + "_flash";
  CAnimator::CAnim* flash = animator_.GetAnimation(name);
  if (!flash) return;
  if (on) {
    if (animator_.GetCurrentAnimation() != flash) {
      SetLooping(flash->GetFunction("flash"), true);
      PlayEvent(name);
    }
  } else {
    SetLooping(flash->GetFunction("flash"), false);
    SetLooping(flash->GetFunction("flash2"), false);
  }
}

// The text is read as a flag with false as the fallback; without a first order nothing happens.
void FlashHearts(COrderManager& orders, const std::string& on) {
  if (COrder* order = orders.GetFirstOrder()) order->Flash("heart", FlagFromText(on, false));
}

// Works on the card's back and on the order the manager reports as waiting, which need not be the
// first.
void FlashOrder(COrderManager& orders, const std::string& on) {
  if (COrder* order = orders.FindWaitingOrder()) order->Flash("back", FlagFromText(on, false));
}
