#include "game/screens/map/day_entry.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/engine_main.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/xml/xml_node.h"
#include "game/level/game.h"
#include "game/level/game_progress_link.h"
#include "game/screens/loaders/loader.h"
#include "game/screens/map/level_tile.h"
#include "game/screens/map/map_hook.h"
#include "game/screens/map/map_location.h"
#include "platform/runtime/log.h"
#include "ui/window_manager.h"

namespace {

class CLoggingDayHost : public IDayHost {
 public:
  explicit CLoggingDayHost(const std::string& level) : location_(level) {
    tile_.id = level + "_day1";
    tile_.caption = DayCaption(RestaurantNumber(level), 0);
  }
  std::string GetLocationName() const override { return location_; }
  TDayTile* GetSelectedTile() override { return &tile_; }
  void LevelPlayed(bool passed) override { LogInfo("Day: played, %s", passed ? "passed" : "failed"); }
  // No build room stands behind this day: the player goes on from the world map their
  // play is on, as after leaving a restaurant. Without it the finished day stayed on
  // screen with no way out.
  void SwitchBack(CGame* game) override {
    const std::string map = ActiveMapName();
    LogInfo("Day: on to the map \"%s\"", map.c_str());
    OpenWorldMap(map, 0);
    CloseWindow(game);
  }
  void SkipTutorial() override {}

 private:
  std::string location_;
  TDayTile tile_;
};

}  // namespace

void OpenFirstDay(const std::string& level) {
  // The stand-in locations and progress links live for the rest of the run: the days
  // reach them until the program ends.
  static std::map<std::string, std::unique_ptr<CLoggingDayHost>> hosts;
  static std::vector<std::unique_ptr<CGameProgressLink>> links;
  std::unique_ptr<CLoggingDayHost>& host = hosts[level];
  if (!host) host = std::make_unique<CLoggingDayHost>(level);
  // The player's progress holds the restaurant's order price. The menus start it before
  // any day is reached; without it every order of the day paid nothing.
  TSettings* settings = GetSettingsStore();
  if (settings && !GetGameProgress()) StartGameProgress(*settings);
  links.push_back(std::make_unique<CGameProgressLink>(GetGameProgress()));
  auto* game = new CGame;
  game->SetProgress(links.back().get());
  game->LoadLevel(level, host.get());
  game->StartLevel(0, 0, 150, 10);
  // The switch into a day queues its customers; opened without one, the day would wait
  // for a first customer who never comes.
  game->GetOrderManager().RefillOrders();
  OpenWindow(game);
  game->StartAmbience();
  LogInfo("Day: \"%s\" opened", level.c_str());
}

bool OpenDayFromEnvironment() {
  const char* level = std::getenv("KV_START_DAY");
  if (!level || !*level) return false;
  // A name with no day behind it opened an empty table with no way out: the start goes
  // on as without the hook, the reason in the log.
  const std::string file = std::string("levels/") + level + "/level.xml";
  TXmlNode day;
  if (!TXmlNode::LoadXml(file, day)) {
    LogError("KV_START_DAY: no day \"%s\" (%s); starting as usual", level, file.c_str());
    return false;
  }
  OpenFirstDay(level);
  return true;
}
