#pragma once
// What a cooking day needs from the screen that started it (the location's build mode):
// the selected day tile, the report that the day was played and the switch back.

#include <string>

class CGame;

// The day tile a day was started from. The day reads its settings and writes the money
// it earned back into it.
struct TDayTile {
  std::string id;
  int state = 0;  // 3: passed with the golden hat
  float mindKoef = 0.6f;
  float reduceSpeed = 2.0f;
  int clientType = 0;
  std::string caption;
  int money = 0;
};

class IDayHost {
 public:
  virtual ~IDayHost() = default;

  // The location's name: it keys the order patience and the order price.
  virtual std::string GetLocationName() const = 0;
  // The tile of the day being played; null when none is selected.
  virtual TDayTile* GetSelectedTile() = 0;
  // The day's money was written into the selected tile; the host shows it.
  virtual void OnTileMoneyChanged() {}
  // The day is over and its money banked.
  virtual void LevelPlayed(bool passed) = 0;
  // Switches from the finished day back to the host's screen.
  virtual void SwitchBack(CGame* game) = 0;
  // Ends the host's running tutorial, if any.
  virtual void SkipTutorial() = 0;
};
