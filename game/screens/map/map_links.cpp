/*
 * Gives the quest window, the pause menus, the film player, the loaders and the main menu their
 * ways to the world map, mostly as lambdas set in one install call. Lambdas that need the open map
 * read CurrentGameMap when they run, not when they are installed. Installing can therefore come
 * before a map exists, and a map opened later is found without installing again.
 */
#include "game/screens/map/level_chooser.h"
#include "game/screens/map/map_links.h"

#include "engine/settings/game_progress.h"
#include "engine/strings/flag_text.h"
#include "game/level/game.h"
#include "game/quest/quest.h"
#include "game/quest/quest_closers.h"
#include "game/quest/quest_services.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/films/movie.h"
#include "game/screens/loaders/loader.h"
#include "game/screens/loaders/movie_loader.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/level_tile.h"
#include "game/screens/map/loader_map_access.h"
#include "game/screens/map/map_location.h"
#include "game/screens/menus/main_menu.h"
#include "platform/runtime/log.h"
#include "ui/window_manager.h"

namespace {

// Every location is entered from the current map, so it is the one to go back to.
CGameMap* MapOf(CQuest*) { return CurrentGameMap; }

// The tile selected on the day chooser of the restaurant whose day is running.
bool SelectedDayOf(CGame* game, TRestartDay* day) {
  // The day's host is known only by its interface, so the cast decides whether it is a restaurant
  // marker. Each step passes null on: no game, another kind of host, a restaurant not opened yet
  // (its day chooser is null until Open) or no selected tile all end in false, with *day left
  // untouched.
  auto* restaurant = game ? dynamic_cast<CLocation*>(game->GetHost()) : nullptr;
  CLevelPanel* chooser = restaurant ? restaurant->GetLevelPanel() : nullptr;
  const CLevel* tile = chooser ? chooser->GetSelected() : nullptr;
  if (!tile) return false;
  *day = TRestartDay{tile->GetSub(), tile->GetMoney(), tile->GetGoal(), tile->GetPeople()};
  return true;
}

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
  services.showFilm = [](CQuest*, const std::string& film, const std::string& second) {
    new CMovieLoader(film, second);
  };
  services.loadMap = [](CQuest* quest, const std::string& map) {
    // Refused before the quest is left: the journey would end on a black map that the
    // save then named as the player's, to be opened again at every start.
    if (!CGameMap::MapExists(map)) {
      LogError("Quest '%s': LoadMap('%.64s') refused: there is no such map", quest->GetName().c_str(), map.c_str());
      return;
    }
    new CFinalLoader(quest, map);
  };
  services.runMapScript = [](CQuest* quest, const std::string& text) { RunMapScript(MapOf(quest), text); };
  services.setCurrentLocation = [](CQuest* quest) {
    if (CGameMap* map = MapOf(quest)) map->SetCurrentLocationWindow(quest);
  };
  // The struct is a local filled above, so a new service has to be set before this call.
  InstallQuestServices(services);

  TPauseMenuLinks links;
  links.goToMainMenu = [] {
    if (CurrentGameMap) CurrentGameMap->GoToMainMenu();
  };
  links.mapOpen = [] { return CurrentGameMap != nullptr; };
  links.dayToMap = [](CGame* game) { new CGameCloser<CGameMap>(game, CurrentGameMap); };
  links.leaveLocation = [](CQuest* quest) { quest->LeaveLocation(); };
  links.selectedDay = [](CGame* game, TRestartDay* day) { return SelectedDayOf(game, day); };
  SetPauseMenuLinks(links);

  TMovieLinks movies;
  movies.findReturnQuest = [](const std::string& name) -> CQuest* {
    // Null has several causes here: no map is open, the map has no location of that name, or the
    // location has no window, which is what the base GetTarget answers.
    CBaseLocation* location = CurrentGameMap ? CurrentGameMap->FindElement(name) : nullptr;
    return location ? location->GetTarget() : nullptr;
  };
  movies.backToMap = [](TWindow* under, bool finalFilm) {
    // The tag cast tells whether the window under the film is a map. False means it is not and
    // nothing was done, so the caller still has to decide what follows. True means the map took
    // over: the final film leads on to the main menu, while after another film the map is
    // activated again.
    auto* map = CastByTag<CGameMap>(under);
    if (!map) return false;
    if (finalFilm) {
      map->GoToMainMenu();
    } else {
      map->Activate();
    }
    return true;
  };
  SetMovieLinks(movies);

  SetMapAccess(MakeLoaderMapAccess());

  SetMenuGameStarter([](TMainMenu* menu, const std::string& map) { StartMenuLoader(menu, map); });

  // The map answers with text, which is read as a flag with false as the fallback. Without a map
  // the && stops first, so a restaurant then counts as not completed.
  SetRestaurantCompletedQuery(
      [](const std::string& name) { return CurrentGameMap && FlagFromText(CurrentGameMap->IsCompleted(name), false); });
}
