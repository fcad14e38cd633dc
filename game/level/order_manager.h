#pragma once
// The order cells of the cook panel, so far only as the screen switches use them.

class COrderManager {
 public:
  // Deletes the current orders and creates the day's number of new ones.
  void RefillOrders() { ++refills_; }
  int RefillCount() const { return refills_; }

 private:
  int refills_ = 0;
};
