/*
 * Opens a single day named by an environment variable, with a small host that logs the day's
 * results instead of acting on them. The game gets its progress link first, then the level with
 * its host, then the start values, and only then becomes a window.
 */
#include "game/map/day_entry.h"

#include <cstdlib>
#include <string>

#include "engine/app/application.h"
#include "engine/settings/game_progress.h"
#include "game/level/game.h"
#include "game/level/game_progress_link.h"
#include "platform/runtime/log.h"
#include "ui/window_manager.h"

namespace {

class CLoggingDayHost : public IDayHost {
 public:
  explicit CLoggingDayHost(const std::string& level) : location_(level) {
    tile_.id = level + "_day1";
    tile_.caption = Localize(tile_.id);
  }
  std::string GetLocationName() const override { return location_; }
  TDayTile* GetSelectedTile() override { return &tile_; }
  void LevelPlayed(bool passed) override { LogInfo("Day: played, %s", passed ? "passed" : "failed"); }
  void SwitchBack(CGame*) override { LogInfo("Day: back to the location"); }
  void SkipTutorial() override {}

 private:
  std::string location_;
  TDayTile tile_;
};

}  // namespace

bool OpenDayFromEnvironment() {
  const char* level = std::getenv("KV_START_DAY");
  if (!level || !*level) return false;
  // Static, because the opened game goes on using the host and the link after this function has
  // returned.
  static CLoggingDayHost host(level);
  static CGameProgressLink progress(GetGameProgress());
  auto* game = new CGame;
  game->SetProgress(&progress);
  game->LoadLevel(level, &host);
  game->StartLevel(0, 0, 150, 10);
  OpenWindow(game);
  game->StartAmbience();
  LogInfo("Day: \"%s\" opened", level);
  return true;
}
