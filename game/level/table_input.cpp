// The mouse on the cooking-day screen: a click on the table takes a coin, a bonus, an
// ingredient for an order or a finished dish for one, and counts the streaks that earn
// tips; a click on nothing feeds the multi-click alert. Moves and releases go on to the
// cook panel and the order cells.

#include "engine/app/application.h"
#include "engine/math/logical_screen.h"
#include "engine/strings/money_text.h"
#include "game/level/effects/compass.h"
#include "game/level/effects/helper_effects.h"
#include "game/level/effects/pick_bonus_effect.h"
#include "game/level/effects/spectacles_effect.h"
#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/level/ingredient.h"
#include "game/level/orders/order_item.h"
#include "game/level/orders/proc_popup.h"
#include "game/level/place.h"
#include "game/world/effects/money_string.h"
#include "game/world/effects/play_snd_effect.h"
#include "ui/cursors.h"

namespace {

constexpr int kCoinValue = 25;
constexpr int kPrizeValue = 150;
constexpr int kRecipeValue = 50;
constexpr int kClosedOrderBonus = 5;
constexpr float kPatienceBack = 0.15f;
constexpr float kGlowSpeed = 0.3f;
constexpr float kTextSize = 0.8f;
constexpr int kTableRight = 798;  // the cook panel takes the clicks from here on
constexpr int kCellsTakingDishes = 4;

bool IsAnyOf(const std::string& type, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (type == name) return true;
  return false;
}

bool IsCoin(const std::string& type) { return IsAnyOf(type, {"money1", "money2", "money3", "dol", "znak", "coint"}); }

std::string Money(int amount) { return FormatMoneyText(Localize("money_template"), amount); }

void ShowMoneyText(CGame& game, const std::string& text, float sizeFactor, const TPoint& at) {
  game.AddEffect(new CMoneyString(game.GetTexturePool(), text, nullptr, 1.0f, sizeFactor, "font_yellow.xml",
                                  float(at.x), float(at.y)));
}

void AddAndRun(CGame& game, CBaseEffect* effect, float dt) {
  game.AddEffect(effect);
  effect->Update(dt);
}

// What a click did with the ingredient it hit. Taking it (TakeIngredient) also sets the
// hint timer back to 0.
enum class TPick { kTaken, kNotUsed };

TPick PickCoin(CGame& game, CIngridient& coin, const TPoint& at) {
  StartCoinFlight(game, coin);
  game.AddEffect(new CPlaySndEffect("sounds/pick_money.ogg", false));

  TStreakCounter& streaks = game.GetStreaks();
  ++streaks.c;
  streaks.markC = true;
  const TTip tip = streaks.ComputeTip(game.GetRandom());
  game.AddEffective(coin.GetId());

  const int tipAmount = int(tip.amount);
  std::string text;
  if (tip.mode == 2) {
    text = Money(kCoinValue) + "\n";
    game.AddMoney(kCoinValue + tipAmount);
  } else if (tip.mode == 1) {
    text = " " + Money(kCoinValue) + "+^\n@";
    game.AddMoney(kCoinValue);
    game.GetPanel().GlowScale(kGlowSpeed);
  } else {
    text = " " + Money(kCoinValue + tipAmount) + "\n@";
    game.AddMoney(kCoinValue + tipAmount);
  }
  ShowMoneyText(game, text, 0.7f + 0.2f * std::min(1.0f, float(streaks.c) / 5.0f), at);
  game.GetOrderManager().PlanBonuses();
  game.TakeIngredient(&coin);
  return TPick::kTaken;
}

TPick PickPrize(CGame& game, CIngridient& prize, const TPoint& at) {
  COrder* order = game.GetOrderManager().FindWaitingOrder();
  if (!order || order->prizeGiven) return TPick::kNotUsed;
  order->prizeGiven = true;
  AddAndRun(game, new CPickPrizeEffect(&game, &prize, order), 0.0f);
  game.AddEffective("prize");
  ShowMoneyText(game, Money(kPrizeValue), kTextSize, at);
  game.AddMoney(kPrizeValue);
  game.TakeIngredient(&prize);
  return TPick::kTaken;
}

// The candy calms the least patient customer; with nobody at the counter it stays.
TPick PickCandy(CGame& game, CIngridient& candy) {
  COrder* order = game.GetOrderManager().PickImpatientOrder();
  if (!order) return TPick::kNotUsed;
  AddAndRun(game, new CPickCandyEffect(&game, &candy, order), 0.0f);
  game.AddEffective("candy");
  game.TakeIngredient(&candy);
  return TPick::kTaken;
}

TPick PickHelper(CGame& game, CIngridient& helper, const TPoint& at) {
  const std::string& type = helper.GetType();
  if (type == "kompas") {
    auto* compass = new CCompas(&game);
    game.AddEffect(compass);
    compass->PlaceExplosion(at.x, at.y);
    game.AddEffective("kompas");
  } else if (type == "spectacles") {
    game.AddEffect(new CSpectaclesBlurEffect(&game, &helper));
    game.AddEffective("spectacles");
  } else {
    StartMagnifier(game);
    game.AddEffective("magn");
  }
  game.TakeIngredient(&helper);
  return TPick::kTaken;
}

// A finished dish from the table completes a matching order of the first four busy
// cells that no dish has filled yet.
TPick PickDish(CGame& game, CIngridient& dish) {
  COrder* chosen = nullptr;
  int busy = 0;
  for (const auto& cell : game.GetOrderManager().GetCells()) {
    COrder* order = cell->order.get();
    if (!order) continue;
    if (busy++ == kCellsTakingDishes) break;
    if (order->GetTemplate() && order->GetTemplate()->name == dish.GetType() && !order->bonusFilled) {
      chosen = order;
      break;
    }
  }
  if (!chosen) return TPick::kNotUsed;
  game.AddEffect(new CPickOrderEffect(&game, &dish, chosen));
  TStreakCounter& streaks = game.GetStreaks();
  ++streaks.a;
  streaks.markA = true;
  game.AddEffective(dish.GetId());
  const TTip tip = streaks.ComputeTip(game.GetRandom());
  if (tip.mode == 1)
    game.GetPanel().GlowScale(kGlowSpeed);
  else
    game.AddMoney(int(tip.amount));
  game.TakeIngredient(&dish);
  return TPick::kTaken;
}

void CountIngredientStreaks(CGame& game, const std::string& type, const TPoint& at) {
  COrder* waiting = game.GetOrderManager().FindWaitingOrder();
  if (!waiting) return;
  std::vector<std::string> recipe;
  waiting->GetCurrentIngredientNames(recipe);
  TStreakCounter& streaks = game.GetStreaks();
  if (!streaks.LoadRecipe(recipe)) return;
  if (streaks.CheckRecipeStep(type)) {
    game.AddMoney(kRecipeValue);
    ShowMoneyText(game, " " + Money(kRecipeValue) + "\n#", kTextSize, at);
    return;
  }
  ++streaks.e;
  streaks.markE = true;
  const int tip = int(streaks.ComputeTip(game.GetRandom()).amount);
  if (tip == 0) return;
  game.AddMoney(tip);
  ShowMoneyText(game, Money(tip), kTextSize, at);
}

TPick PickIngredient(CGame& game, CIngridient& ingredient, const TPoint& at) {
  const std::string type = ingredient.GetType();
  Ingr* item = game.GetOrderManager().FindItemForIngredient(type);
  if (!item) return PickDish(game, ingredient);

  int bonus = 0;
  // Only open orders offer items, so this pays nothing today; kept for closed ones.
  if (item->order && item->order->GetStateValue() == TOrderState::kClosed) {
    game.AddMoney(kClosedOrderBonus);
    bonus = kClosedOrderBonus;
  }
  AddAndRun(game, new CPickEffect(&ingredient, item, &game, "effects/ingr_fly.xml", bonus, nullptr, 0.0f, 0.0f),
            0.001f);
  game.AddEffective(type);
  if (COrder* waiting = game.GetOrderManager().FindWaitingOrder()) waiting->AddPatience(kPatienceBack);
  CountIngredientStreaks(game, type, at);

  RenderLenses(game);
  for (CBaseEffect* effect : game.GetEffects().Live())
    if (auto* compass = CastByTag<CCompas>(effect)) compass->PlaceExplosion(at.x, at.y);
  game.TakeIngredient(&ingredient);
  return TPick::kTaken;
}

TPick Pick(CGame& game, CIngridient& ingredient, const TPoint& at) {
  const std::string& type = ingredient.GetType();
  if (IsCoin(type)) return PickCoin(game, ingredient, at);
  if (IsAnyOf(type, {"prize", "prezik"})) return PickPrize(game, ingredient, at);
  if (IsAnyOf(type, {"candy", "kandy"})) return PickCandy(game, ingredient);
  if (IsAnyOf(type, {"kompas", "magn", "pen", "spectacles"})) return PickHelper(game, ingredient, at);
  return PickIngredient(game, ingredient, at);
}

}  // namespace

bool CGame::OnMouseDown(const TPoint& point) {
  // A click on an entry of the open appliance pop-up is the pop-up's alone. Passed on, it
  // also picked (or named) the ingredient lying under the entry and opened the closed card
  // under it, which shuts the very order whose step the click had just started.
  if (CProcPopup* popup = GetOrderManager().GetPopup(); popup && popup->HitsEntry(point.x, point.y)) {
    popup->OnMouseDown(point.x, point.y);
    ResetStreaks();
    return true;
  }
  panel_->OnMouseDown(point);

  bool walkEnded = false;
  bool coinTaken = false;
  bool ingredientHit = false;
  for (size_t i = 0; i < objects_.size(); ++i) {
    auto* ingredient = CastByTag<CIngridient>(objects_[i].get());
    if (!ingredient) continue;
    if (!ingredient->HitTest(point.x, point.y)) {
      ingredient->hintShown = false;
      continue;
    }
    const bool coin = IsCoin(ingredient->GetType());
    if (Pick(*this, *ingredient, point) == TPick::kTaken) {  // the ingredient is gone now
      walkEnded = true;
      coinTaken = coin;
      break;
    }
    if (!ingredient->hintShown && !ingredientHit) ShowIngredientHint(ingredient);
    ingredientHit = true;
  }
  if (!walkEnded) CountClickOnNothing(point);

  panel_->OnMouseDown(point);
  ResetStreaks();
  if (coinTaken) RenderLenses(*this);
  return true;
}

void CGame::CountClickOnNothing(const TPoint& point) {
  if (point.x < kTableRight) alert_.OnClick(point.x, point.y, 0, 0, kScreenWidth, kScreenHeight);
}

bool CGame::OnMouseUp(const TPoint& point) {
  panel_->OnMouseUp(point);
  return true;
}

bool CGame::OnMouseMove(const TPoint& point) {
  for (const auto& object : objects_)
    if (auto* ingredient = CastByTag<CIngridient>(object.get()); ingredient && !ingredient->HitTest(point.x, point.y))
      ingredient->hintShown = false;
  mousePos_ = point;
  panel_->OnMouseMove(point);
  SetCursorPos(point.x, point.y);
  return true;
}

bool CGame::OnRightDown(const TPoint&) {
  CloseHelpers();
  return true;
}

void CGame::TakeIngredient(CIngridient* ingredient) {
  if (CPlace* place = ingredient->GetPlace()) {
    ++place->spawnCount;
    if (place->GetIngredient() == ingredient) place->Forget();
  }
  ResetHintTimer();
  for (auto it = objects_.begin(); it != objects_.end(); ++it)
    if (it->get() == ingredient) {
      objects_.erase(it);
      break;
    }
}
