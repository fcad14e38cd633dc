#pragma once
// One customer's order card: the dish, the customer's portrait, a patience dial and one
// item per part of the dish. Its animation file "effects/order.xml" writes "state"
// (TOrderState) and the card reacts to it every frame.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "engine/math/vec.h"
#include "engine/safe/safe_pointer.h"
#include "game/level/orders/order_state.h"

class CGame;
class COrderManager;
class COrderMoney;
class Ingr;
class Item;
class OrderTemplate;
class Proc;
class TTexturePool;

class COrder {
 public:
  COrder(COrderManager* owner, OrderTemplate* dish, float px, float py);
  ~COrder();
  COrder(const COrder&) = delete;
  COrder& operator=(const COrder&) = delete;

  void Update(float dt);
  void Draw();
  // True when the click was taken.
  bool OnMouseDown(float px, float py);
  void OnHover();
  void OnLeave();

  void SetPos(float px, float py);
  TVec2 GetPos() const { return TVec2(x_, y_); }
  TVec2 GetBackSize() const;

  bool Select();
  void FillAllItems();
  void FillIngredients();
  void ResetHearts();
  void AddPatience(float fraction);
  void StartCookProc();
  void Close();
  void Open();
  // The cooking step: which items show and where, and the current processing step.
  void UpdateCooking();
  TVec2 GetItemPos(int k) const;
  TVec2 GetHintedItemPos(int k);
  void GetCurrentIngredientNames(std::vector<std::string>& names) const;
  // The first ingredient item accepting the type that is neither done nor waiting.
  Ingr* FindItemForType(const std::string& type) const;
  bool HasFreeItemFor(const std::string& type) const { return FindItemForType(type) != nullptr; }
  bool IsTypeNeeded(const std::string& type) const;
  void Flash(const std::string& part, bool on);

  // The "state" value, truncated to a whole state.
  TOrderState GetStateValue() const;
  // Starts the animation unless the order is paid.
  void PlayEvent(const std::string& name);
  float GetDegree() const;

  CGame* GetGame() const;
  TTexturePool* GetPool() const;
  CAnimator& GetAnimator() { return animator_; }
  // The dish picture's point: the vector handle "burger.pos".
  TVec2 GetBurgerPos() { return animator_.GetHandleVector("burger.pos"); }
  const std::list<std::unique_ptr<Item>>& GetItems() const { return items_; }
  OrderTemplate* GetTemplate() const { return template_; }
  Proc* GetCooking() const { return cooking_; }
  COrderMoney* GetMoney() const { return money_.get(); }
  float GetPatience() const { return patience_; }
  float GetElapsed() const { return elapsed_; }
  void SetElapsed(float seconds) { elapsed_ = seconds; }

  TSafePointerInterface<COrder*>& SafePointers() { return watchers_; }

  bool selected = false;
  bool redFlash = false;
  bool prizeGiven = false;
  std::string icon;
  bool bonusFilled = false;
  bool paid = false;
  bool timed = false;
  bool patienceRunning = true;
  float burgerScale = 1.0f;

 private:
  void Pay();
  // The money text and amount of a payment, by the tip's display mode.
  void PayMoney(int price, int tip, int mode);
  void Relayout();
  void UpdatePatienceDial();

  std::list<std::unique_ptr<Item>> items_;
  Proc* cooking_ = nullptr;
  COrderManager* manager_ = nullptr;
  float x_ = 0.0f, y_ = 0.0f;
  OrderTemplate* template_ = nullptr;
  CAnimator animator_;
  std::unique_ptr<COrderMoney> money_;
  float patience_ = 0.0f;
  float elapsed_ = 0.0f;
  TSafePointerInterface<COrder*> watchers_;
};

// The player's game mode ("timed" drains patience): the default section's value
// "<player>_game_mode".
std::string GetGameMode();

// The tutorial's script functions: "true" turns the flash on, anything else lets it end.
// FlashHearts flashes the patience of the top cell's card, FlashOrder the first waiting
// card; nothing happens without such a card.
void FlashHearts(COrderManager& orders, const std::string& on);
void FlashOrder(COrderManager& orders, const std::string& on);
