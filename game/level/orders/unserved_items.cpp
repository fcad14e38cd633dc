/*
 * Walks the open cards each time it is called, collects places for the items the table cannot
 * serve, and applies them in one go.
 */
#include "game/level/orders/unserved_items.h"

#include "game/level/game.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_item.h"
#include "game/level/orders/order_manager.h"
#include "game/level/orders/place_planning.h"
#include "game/level/place.h"

namespace {

// One visible place of any accepted type is enough; an item without types counts as unserved.
bool IsServedOnTable(const CGame& game, const Ingr& item) {
  for (const std::string& type : item.types)
    for (const CPlace* place : PlacesByCounter(game, type))
      if (place->IsVisible()) return true;
  return false;
}

}  // namespace

void PlanUnservedItems(COrderManager& manager) {
  CGame* game = manager.GetGame();
  if (!game) return;
  TPlacePlan plan;
  for (const auto& cell : manager.GetCells()) {
    const COrder* order = cell->order.get();
    if (!order || !IsOpenCard(order->GetStateValue())) continue;
    for (const auto& each : order->GetItems()) {
      const auto* item = CastByTag<Ingr>(each.get());
      if (!item || item->done || item->waiting || IsServedOnTable(*game, *item)) continue;
      // Starts afresh for each item and is handed along through all its alternative types.
      bool covered = false;
      for (const std::string& type : item->types) manager.PlanIngredient(type, covered, plan);
    }
  }
  // Applied after the loops, so the hides and shows of one item do not disturb the visibility
  // checks of the next.
  CarryOut(*game, plan);
}
