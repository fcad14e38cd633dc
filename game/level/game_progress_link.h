#pragma once
// The cooking day's view of the player's progress record.

#include <string>

#include "game/level/progress.h"

class TGameProgress;

class CGameProgressLink : public IProgress {
 public:
  // progress may be null (no game loaded): no price, nothing banked.
  explicit CGameProgressLink(TGameProgress* progress) : progress_(progress) {}

  // The record's order price of the restaurant (its stars and hats raise it); 0 for a
  // restaurant the record does not know.
  int GetOrderPrice(const std::string& location) const override;
  void BankMoney(int amount) override;

 private:
  TGameProgress* progress_;
};
