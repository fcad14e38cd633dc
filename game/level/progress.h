#pragma once
// What a cooking day needs from the player's progress record: the price of one order at
// a location and the bank for the money the day earned.

#include <string>

class IProgress {
 public:
  virtual ~IProgress() = default;

  // The money one served order pays at the location before its patience bonus.
  virtual int GetOrderPrice(const std::string& location) const = 0;
  // Adds the day's money to the player's total.
  virtual void BankMoney(int amount) = 0;
};
