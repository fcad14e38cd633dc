#pragma once
// The order cells of the cook panel, so far only as the screen switches and the day
// start use them.

#include <string>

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

 private:
  int refills_ = 0;
  int moneyDrops_ = 0;
};
