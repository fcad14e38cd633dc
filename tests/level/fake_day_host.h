#pragma once
// A day host standing in for a location's build mode: one selected tile and a record of
// what the day reported.

#include <string>

#include "game/level/day_host.h"

namespace level_test {

class FakeDayHost : public IDayHost {
 public:
  std::string GetLocationName() const override { return location; }
  TDayTile* GetSelectedTile() override { return hasTile ? &tile : nullptr; }
  void LevelPlayed(bool passed) override { played.push_back(passed); }
  void SwitchBack(CGame*) override { ++switches; }
  void SkipTutorial() override { ++tutorialSkips; }

  std::string location = "joe";
  TDayTile tile;
  bool hasTile = true;
  std::vector<bool> played;
  int switches = 0;
  int tutorialSkips = 0;
};

}  // namespace level_test
