#include "game/map/level_chooser.h"
#include "game/map/map_links.h"

#include "engine/settings/game_progress.h"
#include "game/map/game_map.h"
#include "game/map/map_location.h"
#include "game/map/movie.h"
#include "game/map/pause_menus.h"
#include "game/quest/quest.h"
#include "game/quest/quest_closers.h"
#include "game/quest/quest_services.h"
#include "platform/runtime/log.h"
#include "ui/window_manager.h"

namespace {

// Every location is entered from the current map, so it is the one to go back to.
CGameMap* MapOf(CQuest*) { return CurrentGameMap; }

}  // namespace

void InstallWorldMapLinks() {
  InstallLevelChooser();
  TQuestServices services{};
  services.goToMainMenu = [](CQuest* quest) {
    if (CGameMap* map = MapOf(quest)) map->GoToMainMenu();
  };
  services.leaveToMap = [](CQuest* quest) {
    CGameMap* map = MapOf(quest);
    if (!map) {
      LogInfo("Quest '%s': no map to go back to; the location closes", quest->GetName().c_str());
      CloseWindow(quest);
      return;
    }
    new CQuestCloser<CGameMap>(quest, map);
  };
  services.runMapScript = [](CQuest* quest, const std::string& text) { RunMapScript(MapOf(quest), text); };
  services.setCurrentLocation = [](CQuest* quest) {
    if (CGameMap* map = MapOf(quest)) map->SetCurrentLocationWindow(quest);
  };
  InstallQuestServices(services);

  TPauseMenuLinks links;
  // No way to the main menu yet: the map's GoToMainMenu only logs, and a pause menu with
  // this link would take its screen away for nothing.
  links.currentMap = [] { return CurrentGameMap; };
  links.leaveLocation = [](CQuest* quest) { quest->LeaveLocation(); };
  SetPauseMenuLinks(links);

  TMovieLinks movies;
  movies.findReturnQuest = [](const std::string& name) -> CQuest* {
    CBaseLocation* location = CurrentGameMap ? CurrentGameMap->FindElement(name) : nullptr;
    return location ? location->GetTarget() : nullptr;
  };
  movies.goToMainMenu = [](CGameMap* map) {
    if (map) map->GoToMainMenu();
  };
  SetMovieLinks(movies);

  SetRestaurantCompletedQuery(
      [](const std::string& name) { return CurrentGameMap && CurrentGameMap->IsCompleted(name) == "true"; });
}
