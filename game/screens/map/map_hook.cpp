#include "game/screens/map/map_hook.h"

#include <cstdlib>

#include "engine/app/engine_main.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "game/screens/map/game_map.h"
#include "platform/runtime/log.h"
#include "platform/runtime/stop_signals.h"
#include "ui/window_manager.h"

namespace {

bool IsCityName(const std::string& name) {
  return name == "brooklin" || name == "paris" || name == "maldives";
}

}  // namespace

CGameMap* OpenWorldMap(const std::string& name, int defaultStage) {
  TSettings* settings = GetSettingsStore();
  if (settings && !GetGameProgress()) StartGameProgress(*settings);
  auto* map = new CGameMap;
  map->SetMap(name, defaultStage);
  map->LoadMapFile();
  // A stop request ends the building at its next step: the program quits at its next
  // frame, which closes the map as it is.
  while (!StopSignalReceived() && map->LoadStage()) {
  }
  // Open first, so that the dialogs of the first visit come above the map.
  OpenWindow(map);
  if (StopSignalReceived()) return map;
  if (settings && settings->GetUserString(name + "_map_visted", "").empty()) map->CheckFirstVisit();
  if (settings && settings->GetUserString(name + "_price_set", "").empty()) map->SetPrices();
  map->Activate();
  return map;
}

bool OpenMapFromEnvironment() {
  const char* value = std::getenv("KV_OPEN_MAP");
  if (!value || !*value) return false;
  const std::string name = value;
  if (!IsCityName(name)) {
    LogError("KV_OPEN_MAP \"%s\" is no city; the splash opens", name.c_str());
    return false;
  }
  LogInfo("Map \"%s\" loading", name.c_str());
  OpenWorldMap(name, 0);
  if (!StopSignalReceived()) LogInfo("Map \"%s\" opened", name.c_str());
  return true;
}
