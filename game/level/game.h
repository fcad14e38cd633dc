#pragma once
// The cooking-day screen: the table with its pictures and ingredient places, the running
// effects, the day's money and customers, and the end of the day. IGame is what the
// rest of the game drives any play screen through.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/batch.h"
#include "engine/safe/safe_pointer.h"
#include "game/level/day_host.h"
#include "game/level/day_random.h"
#include "game/level/day_tutorial.h"
#include "game/level/multi_click_alert.h"
#include "game/level/orders/order_manager.h"
#include "game/level/progress.h"
#include "game/level/streak_counter.h"
#include "game/level/table_object.h"
#include "game/world/effects/effect_list.h"
#include "ui/window.h"

class CAnimator;
class CGamePanel;
class CIngridient;
class CPlace;
class CText;
class TTexturePool;

class IGame : public TWindow {
 public:
  KV_CLASS_TAG(IGame, TWindow)

  // Starts the kitchen's ambient sound.
  virtual void StartAmbience() = 0;
  // Fills the table from "levels/<levelName>/" once, for the days of the host's location.
  virtual void LoadLevel(const std::string& levelName, IDayHost* host) = 0;
  // Resets the screen for one day of the level.
  virtual void StartLevel(int filterIndex, int tileMoney, int goal, int customers) = 0;

  const std::string& GetLevelName() const { return levelName_; }

  // The quest window of the location this day belongs to (null once it has died).
  TWindow* GetQuestWindow() const { return quest_.Get(); }
  void SetQuestWindow(TWindow* quest) { quest_ = quest; }

 protected:
  std::string levelName_;

 private:
  TSafePointer<TWindow*> quest_;
};

class CGame : public IGame {
 public:
  KV_CLASS_TAG(CGame, IGame)

  CGame();
  ~CGame() override;

  void Draw() override;
  void DrawOver() override;
  void Update(float dt) override;

  bool OnKey(int32_t code) override;
  // A press goes to the cook panel, then to the table's pick-ups, then to the panel
  // again; releases and moves go on to the panel (table_input.cpp).
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  // Ends the helper bonuses.
  bool OnRightDown(const TPoint& point) override;
  // A click that took nothing: on the table (left of the cook panel) it costs some of
  // the alert's click budget.
  void CountClickOnNothing(const TPoint& point);
  // The end of every pick-up: the place counts the use and lets go, the ingredient goes.
  void TakeIngredient(CIngridient* ingredient);

  // The kitchen's ambient sound through the music player.
  void StartAmbience() override;
  void LoadLevel(const std::string& levelName, IDayHost* host) override;
  void StartLevel(int filterIndex, int tileMoney, int goal, int customers) override;
  // Deletes the places, table objects, effects and order filters.
  void ClearLevel();

  // The progress record the day banks its money in and takes its order price from.
  void SetProgress(IProgress* progress) { progress_ = progress; }
  // The screen that started the day (set by LoadLevel).
  IDayHost* GetHost() const { return host_; }
  TDayRandom& GetRandom() { return random_; }
  TTexturePool* GetTexturePool() const { return pool_.get(); }
  // The cook panel's order manager.
  COrderManager& GetOrderManager();
  CGamePanel& GetPanel() { return *panel_; }
  MultiClickAlert& GetMultiClickAlert() { return alert_; }

  // Money and customers.
  void AddMoney(int amount);
  void CountCustomer();
  int GetMoney() const { return money_; }
  int GetMoneyGoal() const { return moneyGoal_; }
  int GetCustomersCounted() const { return customersCounted_; }
  int GetCustomersOfDay() const { return customersOfDay_; }
  bool IsDayOver() const { return dayOver_; }
  bool IsGoalReached() const { return goalReached_; }
  bool IsCompleteShown() const { return completeShown_; }
  int GetBonusValue() const { return bonusValue_; }

  // Opens the day's results over the table; closing them ends the day.
  void LevelComplete(bool passed);
  // Every running compass and magnifier finishes; the next update deletes them.
  void CloseHelpers();

  // Ends the day when its results close with "next_level": banks the money, writes it
  // into the day tile, reports the day to the host and switches back to it.
  void OnNextLevel(const std::string& name);

  // The table's places of a type appended to places; true when there are any.
  bool CollectIngredients(const std::string& type, std::vector<CPlace*>& places) const;
  // Ingredients of the type on the table.
  int CountIngredients(const std::string& type) const;
  // Draws the table's pictures only.
  void DrawDrawables();

  // The ingredient's name bubble, once per ingredient, 20 pixels over the last mouse point.
  void ShowIngredientHint(CIngridient* ingredient);
  TPoint GetMousePos() const { return mousePos_; }

  // The shared text model of a localised id: kind "hint" for the ingredient bubbles,
  // any other kind for the order items. Made once per id and kept for every day.
  CText* SetHintText(const std::string& textId, const std::string& kind);

  // Effects: the screen owns and starts every effect added.
  void AddEffect(CBaseEffect* effect);
  void ClearEffects() { effects_.DeleteAll(); }
  CEffectList& GetEffects() { return effects_; }

  // Recent game events that tutorial scripts ask for; at most four, the one that
  // sorts first dropped when a fifth comes.
  void AddEffective(const std::string& name);
  bool IsEffective(const std::string& name) const { return recentEvents_.count(name) > 0; }

  // Order filters, one per FILTER element of the level's orders.
  void LoadOrderFilters(std::set<std::string> templateNames) { filters_.push_back(std::move(templateNames)); }
  // True when the day's filter leaves the dish out; a day without a filter of its own
  // allows every dish.
  bool IsOrderFiltered(const std::string& templateName) const;
  bool HasOrderFilter() const;
  // Seconds of patience of a new order at the location; 0 when unset (logged once).
  int GetOrderTime();
  int GetOrderPrice() const;
  int GetLevelOrderPrice() const { return orderPrice_; }

  // The table.
  void AddTableObject(IObject* object);
  const std::vector<std::unique_ptr<IObject>>& GetTableObjects() const { return objects_; }
  const std::multimap<std::string, CPlace*>& GetPlacesByType() const { return placesByType_; }
  CPlace* FindPlace(const std::string& id) const;
  const std::map<std::string, CPlace*>& GetPlacesById() const { return places_; }
  // True when the type is one of the dishes the day's filter serves.
  bool IsInDayFilter(const std::string& type) const;
  const std::vector<std::unique_ptr<CPlace>>& GetPlaces() const { return allPlaces_; }
  TBatch& GetAtlas() { return atlas_; }

  // The game tutorial of a day tile's id; the screen owns it. A tile keeps its first
  // tutorial: a later one is deleted.
  void AddLevelTutorial(const std::string& tileId, IDayTutorial* tutorial);
  IDayTutorial* GetCurrentTutorial() const { return currentTutorial_; }
  bool HasLevelTutorial(const std::string& tileId) const { return tutorials_.count(tileId) > 0; }
  IDayTutorial* GetLevelTutorial(const std::string& tileId) const {
    auto found = tutorials_.find(tileId);
    return found == tutorials_.end() ? nullptr : found->second.get();
  }

  // The level's script functions (with CloseHelpers). ShowPlace puts an ingredient on
  // the place (unless a steady one is there) and keeps planning from hiding it; HidePlace
  // lets its ingredient fade out and lets planning hide it again. Unknown ids are ignored.
  void ShowPlace(const std::string& id);
  void HidePlace(const std::string& id);

  // Seconds since the hint button was last considered for flashing; a pick-up resets it.
  void ResetHintTimer() { hintTimer_ = 0.0f; }

  TStreakCounter& GetStreaks() { return streaks_; }
  void ResetStreaks() { streaks_.Reset(); }

  float GetMindKoef() const { return mindKoef_; }
  float GetReduceSpeed() const { return reduceSpeed_; }
  int GetClientType() const { return clientType_; }
  int GetFilterIndex() const { return filterIndex_; }

 private:
  // Closes a finished fader on top; its popup's id decides whether the day ends.
  void TakeClosedPopup();

  IDayHost* host_ = nullptr;
  IProgress* progress_ = nullptr;
  TDayRandom random_;
  TStreakCounter streaks_;
  std::unique_ptr<TTexturePool> pool_;
  float mindKoef_ = 0.6f;
  float reduceSpeed_ = 2.0f;
  int clientType_ = 0;
  int filterIndex_ = 0;
  bool goalReached_ = false;
  bool objectsNeedSorting_ = false;
  bool dayOver_ = false;
  int money_ = 0;
  int moneyGoal_ = 150;
  int customersCounted_ = 0;
  int customersOfDay_ = 0;
  int bonusValue_ = 10;
  std::vector<std::unique_ptr<IObject>> objects_;
  std::vector<std::unique_ptr<CPlace>> allPlaces_;  // every INGR, in file order
  std::map<std::string, CPlace*> places_;            // by id, the first INGR of an id
  std::multimap<std::string, CPlace*> placesByType_;
  std::vector<std::set<std::string>> filters_;
  TBatch atlas_;
  CEffectList effects_{CEffectList::kAllFinishedPerFrame};
  bool completeShown_ = false;
  std::set<std::string> recentEvents_;
  int orderPrice_ = 0;
  bool orderTimeLogged_ = false;
  std::unique_ptr<CGamePanel> panel_;
  MultiClickAlert alert_{random_};
  float hintTimer_ = 0.0f;
  TPoint mousePos_;
  std::map<std::string, std::unique_ptr<IDayTutorial>> tutorials_;
  IDayTutorial* currentTutorial_ = nullptr;
  // A current tutorial taken out of the level map stays alive here.
  std::unique_ptr<IDayTutorial> retiredTutorial_;
  std::map<std::string, std::unique_ptr<CText>> hintTexts_;
  std::map<std::string, std::unique_ptr<CText>> itemTexts_;
};

// A switch into a cooking screen activates nothing by itself; the switches into a day
// start its ambience.
inline void ActivateSwitchTarget(IGame*) {}
