#pragma once
// The order cells of the cook panel, so far only as the screen switches, the day start
// and the panel use them.

#include <string>

#include "engine/math/rect.h"

class COrderManager {
 public:
  // Deletes the current orders and creates the day's number of new ones.
  void RefillOrders() { ++refills_; }
  int RefillCount() const { return refills_; }
  // Whether an order held by a cell has this template name (no cell holds one yet).
  bool IsOrderName(const std::string&) const { return false; }
  // The coin planning of a day (not yet built).
  void PlanBonuses() {}
  // Makes every waiting order drop its money (the developer shortcut).
  void DropAllMoney() { ++moneyDrops_; }
  int MoneyDropCount() const { return moneyDrops_; }

  // The day's templates from "<folder>orders.xml".
  void LoadOrders(const std::string& folder) { loadedFolder_ = folder; }
  const std::string& GetLoadedFolder() const { return loadedFolder_; }
  // Empties the cells for a new day.
  void ResetOrders() { busyCells_ = 0; }
  void Update(float) {}
  void Draw() {}
  bool OnMouseDown(const TPoint&) { return false; }
  void OnMouseMove(const TPoint&) {}
  // Cells that hold an order.
  int CountBusyCells() const { return busyCells_; }
  void SetBusyCells(int count) { busyCells_ = count; }

 private:
  int refills_ = 0;
  int moneyDrops_ = 0;
  int busyCells_ = 0;
  std::string loadedFolder_;
};
