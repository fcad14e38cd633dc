/*
 * Lets the loaders work with the world map through plain window pointers, without knowing its
 * class. Nearly every call casts the window back to the map by its class tag and forwards to it; a
 * window that is no map gives a neutral answer (0, false, null or an empty string) or does
 * nothing. The adapter has no state of its own: the current map and the location panel are the
 * screen's globals.
 */
#include "game/screens/map/loader_map_access.h"

#include "game/screens/map/game_map.h"
#include "game/screens/map/location_panel.h"
#include "game/screens/map/map_location.h"
#include "ui/window.h"

namespace {

CGameMap* AsMap(TWindow* window) { return CastByTag<CGameMap>(window); }

// Null has two causes that callers can't tell apart: the window is no map, or the map has no
// element of that name.
CBaseLocation* FindLocation(TWindow* window, const std::string& name) {
  CGameMap* map = AsMap(window);
  return map ? map->FindElement(name) : nullptr;
}

class CGameMapAccess : public TMapAccess {
 public:
  // Only the name and stage are set here. The file and the stage are loaded by separate calls,
  // LoadFile and LoadStage.
  std::unique_ptr<TWindow> Create(const std::string& name, int stage) override {
    auto map = std::make_unique<CGameMap>();
    map->SetMap(name, stage);
    return map;
  }
  int LoadFile(TWindow* window) override {
    CGameMap* map = AsMap(window);
    return map ? map->LoadMapFile() : 0;
  }
  bool LoadStage(TWindow* window) override {
    CGameMap* map = AsMap(window);
    return map && map->LoadStage();
  }
  std::string Name(TWindow* window) override {
    CGameMap* map = AsMap(window);
    return map ? map->GetMapName() : std::string();
  }
  void SaveState(TWindow* window) override {
    if (CGameMap* map = AsMap(window)) map->SaveState();
  }
  void Activate(TWindow* window) override {
    if (CGameMap* map = AsMap(window)) map->Activate();
  }
  void CheckFirstVisit(TWindow* window) override {
    if (CGameMap* map = AsMap(window)) map->CheckFirstVisit();
  }
  void SetPrices(TWindow* window) override {
    if (CGameMap* map = AsMap(window)) map->SetPrices();
  }
  bool CanTravelTo(TWindow* window, const std::string& city) override {
    CGameMap* map = AsMap(window);
    return map && map->CanTravelTo(city);
  }
  bool Exists(const std::string& name) override { return CGameMap::MapExists(name); }
  void CallHook(TWindow* window, const std::string& hook) override {
    if (CGameMap* map = AsMap(window)) map->CallHook(hook, "", "");
  }

  bool OpenLocation(TWindow* window, const std::string& name) override {
    CBaseLocation* location = FindLocation(window, name);
    if (location) location->Open();
    // True means that the location was found and asked to open, not that opening succeeded.
    return location != nullptr;
  }
  CQuest* LocationQuest(TWindow* window, const std::string& name) override {
    CBaseLocation* location = FindLocation(window, name);
    return location ? location->GetTarget() : nullptr;
  }

  TWindow* CurrentMap() override { return CurrentGameMap; }
  // Passing null or a window of another class clears the current map.
  void MakeCurrent(TWindow* window) override { CurrentGameMap = AsMap(window); }

  TWindow* LocationPanel() override { return CurrentLocationPanel; }
  void RenewLocationPanel() override {
    // The old panel goes first. The new one writes itself into the same global as it is
    // constructed, so in the reverse order this call would delete the new panel and leak the old
    // one.
    DeleteCurrentLocationPanel();
    new CLocationPanel;  // it becomes the current panel
  }
};

}  // namespace

std::unique_ptr<TMapAccess> MakeLoaderMapAccess() { return std::make_unique<CGameMapAccess>(); }
