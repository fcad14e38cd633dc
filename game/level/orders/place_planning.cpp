/*
 * Chooses which places on the table gain or lose their ingredient, for coins on their own and for
 * ingredients, bonuses and dishes when an order opens. The planning steps only fill the show and
 * hide lists of a TPlacePlan, so none of them sees another's changes on the table; CarryOut then
 * applies the lists. Candidates come least used first, by spawnCount. A last pass in PlanPlaces
 * works without a plan and fades ingredients into places still idle.
 */
#include "game/level/orders/place_planning.h"

#include <algorithm>
#include <array>

#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "game/level/bonus_names.h"
#include "game/level/game.h"
#include "game/level/ingredient.h"
#include "game/level/orders/order_manager.h"
#include "game/level/place.h"

namespace {

constexpr std::array<const char*, 6> kCoinTypes = {"coint", "znak", "dol", "money1", "money2", "money3"};
constexpr std::array<const char*, 8> kPlannedBonuses = {"pen",   "magn",  "kompas", "prize",
                                                        "prezik", "candy", "kandy",  "spectacles"};
constexpr int kCellsOfferingDishes = 4;

// No game counts as the first sub-level, so callers may ask with a null pointer.
bool OnFirstSubLevel(const CGame* game) { return !game || game->GetFilterIndex() == 0; }

// The player's play mode as the planning reads it. Nothing in the game stores this value
// (a map script may), so by default surplus ingredients are cleared in both modes.
bool PlaysTimed() {
  TSettings* settings = GetSettingsStore();
  return settings && settings->GetUserString("game_mode", "rel") == "timed";
}

void SpawnFadingIn(CPlace& place) {
  if (CIngridient* ingredient = place.SpawnIngredient()) ingredient->StartFadeIn();
}

// The dish names of the orders in the first four busy cells.
bool IsDishOfFirstOrders(const COrderManager& manager, const std::string& type) {
  int busy = 0;
  for (const auto& cell : manager.GetCells()) {
    if (!cell->order) continue;
    // The count is compared before it grows: four orders are looked at with busy 0 to 3, and the
    // fifth ends the search. An order without a template still uses up one of the four.
    if (busy++ == kCellsOfferingDishes) break;
    const OrderTemplate* dish = cell->order->GetTemplate();
    if (dish && dish->name == type) return true;
  }
  return false;
}

}  // namespace

std::vector<CPlace*> PlacesByCounter(const CGame& game, const std::string& type) {
  std::vector<CPlace*> places;
  game.CollectIngredients(type, places);
  // The stable sort leaves equally used places in the order the game collected them.
  std::stable_sort(places.begin(), places.end(),
                   [](const CPlace* a, const CPlace* b) { return a->spawnCount < b->spawnCount; });
  return places;
}

void ShowPlannedPlace(CGame& game, CPlace& place) {
  // A place that already shows its ingredient keeps it: a second one would never leave.
  if (place.IsVisible() || game.IsInDayFilter(place.GetType())) return;
  SpawnFadingIn(place);
}

void HidePlannedPlace(CPlace& place) {
  CIngridient* ingredient = place.GetIngredient();
  // A place marked shown keeps its ingredient even when a plan lists it, and one without an
  // ingredient has nothing to fade, so planners may list places freely.
  if (!ingredient || place.shown) return;
  ingredient->StartFadeOut();
  place.Forget();
}

void CarryOut(CGame& game, const TPlacePlan& plan) {
  // Hiding comes first, so a place in both lists has its visibility checked only after it was
  // hidden.
  for (CPlace* place : plan.hide) HidePlannedPlace(*place);
  for (CPlace* place : plan.show) ShowPlannedPlace(game, *place);
}

// Each planning step needs the day's screen: a manager without one (made apart from a
// day) plans nothing, where it read its places through null.
void COrderManager::PlanBonuses() {
  if (!game_) return;
  TPlacePlan plan;
  PlanCoins(plan);
  CarryOut(*game_, plan);
}

void COrderManager::PlanCoins(TPlacePlan& plan) const {
  if (!game_) return;
  std::vector<CPlace*> candidates;
  for (const char* type : kCoinTypes) {
    const std::vector<CPlace*> ofType = PlacesByCounter(*game_, type);
    candidates.insert(candidates.end(), ofType.begin(), ofType.end());
  }
  // The lists are sorted by type so far; this merges them by use across all coin types, with ties
  // in the order of kCoinTypes.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const CPlace* a, const CPlace* b) { return a->spawnCount < b->spawnCount; });
  const int limit = OnFirstSubLevel(game_) ? 5 : 2;
  int seen = 0;
  for (CPlace* place : candidates) {
    if (place->IsVisible()) {
      // Visible coins arrive least used first, so the most used go: with a limit of 2 and three
      // visible, seen reaches 3 at the last one and only that is hidden.
      if (++seen > limit) plan.hide.push_back(place);
    } else if (place->spawnCount == 0 && seen < 2) {
      plan.show.push_back(place);
    }
  }
}

void COrderManager::PlanIngredient(const std::string& type, bool& covered, TPlacePlan& plan) const {
  if (!game_) return;
  // Surplus is cleared only past the first sub-level, outside the timed mode and for types that
  // are not pickups; otherwise extra visible places stay.
  const bool clearSurplus = !OnFirstSubLevel(game_) && !PlaysTimed() && !IsPickupName(type);
  for (CPlace* place : PlacesByCounter(*game_, type)) {
    // The least used place serves the item even when another already shows the type: with a hidden
    // place used 0 times and a visible one used 3 times, the first is shown and the second is
    // surplus. Once covered is set, later types of the item can only lose places.
    if (!covered) {
      if (!place->IsVisible()) plan.show.push_back(place);
      covered = true;
    } else if (place->IsVisible() && clearSurplus) {
      plan.hide.push_back(place);
    }
  }
}

TBonusType COrderManager::GatherBonusType(const std::string& type) const {
  TBonusType bonus;
  bonus.type = type;
  // Without a game the bonus keeps an empty place list, so it adds nothing to the counts and
  // offers nothing to show.
  if (game_) bonus.places = PlacesByCounter(*game_, type);
  for (const CPlace* place : bonus.places) {
    bonus.counterSum += place->spawnCount;
    if (place->IsVisible()) ++bonus.visible;
  }
  return bonus;
}

void COrderManager::PlanBonusItems(TPlacePlan& plan) const {
  std::vector<TBonusType> bonuses;
  for (const char* type : kPlannedBonuses) bonuses.push_back(GatherBonusType(type));
  std::stable_sort(bonuses.begin(), bonuses.end(),
                   [](const TBonusType& a, const TBonusType& b) { return a.counterSum < b.counterSum; });
  int count = 0;
  for (const TBonusType& bonus : bonuses) count += bonus.visible;
  const int limit = OnFirstSubLevel(game_) ? 2 : 1;
  for (const TBonusType& bonus : bonuses) {
    for (CPlace* place : bonus.places) {
      if (count >= limit) return;
      // A place used three times or more is passed over, whether visible or not.
      if (place->spawnCount > 2) continue;
      if (!place->IsVisible()) {
        plan.show.push_back(place);
        ++count;
        // Leaves only this kind's places, so one kind adds at most one: with a limit of 2 and
        // nothing visible, the two least used kinds with a usable place give one each.
        break;
      }
      ++count;  // on top of its share in the starting count
    }
  }
}

void COrderManager::PlanDish(const std::string& dishName, TPlacePlan& plan) {
  if (!game_) return;
  const bool keep = dishMark % 4 < orderCount_ % 4;
  for (CPlace* place : PlacesByCounter(*game_, dishName)) {
    // No finished dish is kept on the first sub-level: all its places are listed, and
    // HidePlannedPlace sorts out those with nothing to hide.
    if (OnFirstSubLevel(game_)) {
      plan.hide.push_back(place);
    } else if (!keep) {
      if (place->IsVisible()) plan.hide.push_back(place);
    } else if (place->IsVisible()) {
      plan.show.push_back(place);
      // With the mark equal to the order count, keep is false for dishes planned later in the same
      // pass, so one opened order keeps at most one dish.
      dishMark = orderCount_;
      return;
    } else {
      plan.hide.push_back(place);
    }
  }
}

void OrderTemplate::PlanPlaces(COrderManager& manager) const {
  CGame* game = manager.GetGame();
  if (!game) return;
  TPlacePlan plan;
  for (const CTemplate_Item* item : items) {
    const auto* ingredient = CastByTag<CTemplate_Ingr>(item);
    if (!ingredient) continue;
    // Starts anew for each item but is shared by its types: if an item accepts a and b and a has a
    // place, none is shown for b.
    bool covered = false;
    for (const std::string& type : ingredient->types) manager.PlanIngredient(type, covered, plan);
  }
  manager.PlanBonusItems(plan);
  // Copied first: a dish plan may not change the cells, but its names must outlive it.
  std::vector<std::string> dishes;
  // An order without its template is skipped: its name was read through null.
  for (const auto& cell : manager.GetCells())
    if (cell->order && cell->order->GetTemplate()) dishes.push_back(cell->order->GetTemplate()->name);
  for (const std::string& dish : dishes) manager.PlanDish(dish, plan);
  CarryOut(*game, plan);

  // Has to follow CarryOut, since the visibility test must see the plan's result. It fills idle
  // places whose type is no pickup, is not needed by an order or this dish, and is not a dish of
  // the first busy cells.
  for (const auto& [id, place] : game->GetPlacesById()) {
    const std::string& type = place->GetType();
    if (IsPickupName(type) || manager.IsTypeNeeded(type) || UsesType(type) || place->IsVisible()) continue;
    if (!IsDishOfFirstOrders(manager, type)) SpawnFadingIn(*place);
  }
}
