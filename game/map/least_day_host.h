#pragma once
// Until the locations, the build mode and the day chooser exist, the main menu's game
// plays the days of the city map's first restaurant one after the other: each closed
// results window starts the next day, and after the last one a new start screen comes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/level/day_host.h"
#include "game/level/game_progress_link.h"

class CGame;
class TWindow;

// One SUBLEVEL of a LOCATION in the map file.
struct TLeastDay {
  TDayTile tile;
  std::string level;
  int subLevel = 0;
  int goal = 0;
  int customers = 0;
};

// The days of the first active LOCATION of the map file, in file order (logged and empty
// when the file or the location is missing). location receives the location's id.
std::vector<TLeastDay> ReadLeastDays(const std::string& mapFile, std::string& location);

class CLeastDayHost : public IDayHost {
 public:
  CLeastDayHost(std::string location, std::vector<TLeastDay> days);

  std::string GetLocationName() const override { return location_; }
  TDayTile* GetSelectedTile() override;
  void LevelPlayed(bool passed) override;
  // The next day on the same screen, or a new start screen after the last one.
  void SwitchBack(CGame* game) override;
  void SkipTutorial() override {}

  // Switches from the start screen into the first day (a new screen), starting a
  // progress record when none is loaded; makeStart makes the screen the last day returns
  // to. False without days or while a switch runs.
  bool StartFrom(TWindow* from, std::function<TWindow*()> makeStart);
  // Resets the screen for the current day.
  void StartCurrentDay(CGame& game);
  int GetDayIndex() const { return index_; }
  size_t GetDayCount() const { return days_.size(); }

 private:
  std::string location_;
  std::vector<TLeastDay> days_;
  size_t index_ = 0;
  std::unique_ptr<CGameProgressLink> progress_;
  std::function<TWindow*()> makeStart_;
};

// The host of "maps/brooklin/map.xml" that the main menu's game uses (made on first
// use).
CLeastDayHost* GetLeastDayHost();

// A switch back to a plain window activates nothing.
inline void ActivateSwitchTarget(TWindow*) {}
