#pragma once
// The world map: the screen between locations. It shows the city's pictures,
// decorations and location markers, runs the city's script stage by stage, keeps the
// script's deferred requests, and zooms into a location when its marker is clicked.
// A loader builds it in steps (SetMap, LoadMapFile, LoadStage until false) and opens it;
// Activate runs every time it becomes the screen again.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/batch.h"
#include "engine/assets/texture_pool.h"
#include "engine/safe/safe_pointer.h"
#include "game/screens/map/map_event_queue.h"
#include "ui/script/script_holder.h"
#include "ui/window.h"

// The most animations a map file may hold. Each is updated and drawn every frame (about
// 53 µs each in a release build): 512 add some 27 ms to a frame, while a map of 51,120
// drew at 0.37 frames a second. A map file with more is refused whole, as damaged.
inline constexpr size_t kMaxMapAnimations = 512;

class CBaseLocation;
class CMapElement;
class CQuest;
class TXmlNode;

class CGameMap : public TWindow {
 public:
  KV_CLASS_TAG(CGameMap, TWindow)

  // An empty map named "brooklin"; it becomes the current map.
  CGameMap();
  ~CGameMap() override;

  void Draw() override;
  void Update(float dt) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint&) override { return true; }
  bool OnMouseMove(const TPoint& point) override;
  // F9 gives the developer profile 1000 money; every key is taken.
  bool OnKey(int32_t code) override;

  // Names the map; the stage becomes the player's saved one or the default. Full screen.
  virtual void SetMap(const std::string& name, int defaultStage);
  std::string GetMapName() const { return mapName_; }
  // The map file LoadMapFile read, for the errors of its elements.
  const std::string& GetMapFilePath() const { return mapFilePath_; }
  int GetStage() const { return stage_; }
  // True when a map of that name has its file (for the player's game mode): a journey
  // to any other name would open a black map, and the save would keep opening it.
  static bool MapExists(const std::string& name);
  // Reads the map file of the player's game mode; answers the number of build steps
  // (one for the content, one per restaurant at or below the stage).
  int LoadMapFile();
  // One build step; false once nothing is left.
  bool LoadStage();
  // Music and ambience (when on top), the openers, and on a map where nothing is owned
  // or for sale yet the first visit and the prices, then the openers once more.
  void Activate();
  bool IsActive() const { return active_; }
  void CheckFirstVisit();
  // The purchase prices of the map's restaurants (nothing in the game mode "timed").
  void SetPrices();
  CBaseLocation* FindElement(const std::string& name) const;
  TBatchImage* GetImage(const std::string& name) const;
  bool CanTravelTo(const std::string& target) const;
  void EnterLocation(CBaseLocation* location);
  void OpenLocationByName(const std::string& name);
  // The statistics card "stats" of a location, standing above (x, y) and centred on it.
  void ShowLocationStats(const std::string& location, const std::string& map, int x, int y);
  // Takes a restaurant's statistics card off the map, when one is shown.
  void HideLocationStats();
  void ShowBuyDialog(const std::string& name, const std::string& resultName, const std::string& price);
  // Leaves the map for a new main menu; nothing while a loader runs.
  void GoToMainMenu();
  // Stores the event lists, the current location window's quest and the progress. A
  // plain quest being left is marked left before the progress is written.
  void SaveState(CQuest* leaving = nullptr);
  // A location has been left (the switch back): the map saves its state.
  void ReloadEvents(CQuest* leaving = nullptr);
  int EventReloadCount() const { return eventReloads_; }

  // ---- the map script ----
  // The map's eleven script functions in every state of the pool, bound to the map.
  static void RegisterScriptFunctions(TScriptPool& pool, CGameMap* map);
  // Calls the hook when the script defines it; a lone second argument comes first.
  // True when the hook answered "true".
  bool CallHook(const std::string& hook, const std::string& first, const std::string& second);
  void RunPendingAction(const TEvent& event);
  bool OnTutorConfirm(const std::string& answer);
  void ShowFilm(std::string film, std::string second, std::string when);
  void ShowResult(std::string restaurant, std::string when);
  void SetValue(std::string id, std::string key, std::string value);
  void SetStr(std::string key, std::string value);
  std::string GetValue(std::string id, std::string key);
  void News(std::string head, std::string text, std::string pic, std::string when);
  void ModalTextMessage(std::string text, std::string when);
  void SetActor(std::string name) { actor_ = name; }
  void LoadMap(std::string map);
  std::string IsCompleted(std::string id);
  void RunWindow(std::string kind, std::string when);

  MapEventQueue& Events() { return *events_; }
  const std::string& GetActor() const { return actor_; }
  TTexturePool* GetPool() const { return pool_.get(); }
  TBatch* GetAtlas() const { return atlas_.get(); }
  const std::vector<CBaseLocation*>& Locations() const { return locations_; }
  const std::vector<CMapElement*>& Elements() const { return elements_; }
  const std::string& GetScriptText() const { return scriptText_; }
  // The quest or build window the player is in now; cleared by SaveState.
  void SetCurrentLocationWindow(CQuest* window);
  CQuest* GetCurrentLocationWindow() const;

 private:
  // The map file of that name for the player's game mode, under the asset folder.
  static std::string MapFilePathFor(const std::string& name);
  // The element of the map file as a decoration or marker (stage already checked).
  void AddElement(TXmlNode& element);
  void LoadContent();
  // The root element of the map file; null before LoadMapFile or after the last step.
  TXmlNode* MapRoot();
  void LoadSavedEvents();
  // True when the request was queued (or dropped): "open", "close" where allowed, or
  // an unknown when. False means now.
  bool QueueByWhen(const TEvent& event, const std::string& when, bool closersAllowed);
  bool AnyRestaurantOwnedOrForSale() const;

  std::vector<CBaseLocation*> locations_;
  std::vector<CMapElement*> elements_;
  TSafePointer<TWindow*> current_;
  std::map<std::string, std::unique_ptr<TBatchImage>> pictures_;
  std::unique_ptr<TTexturePool> pool_;
  std::unique_ptr<TBatch> atlas_;
  std::string mapName_ = "brooklin";
  std::string mapFilePath_;
  int stage_ = 0;
  std::unique_ptr<TBatchImage> background_;
  std::unique_ptr<MapEventQueue> events_;
  std::unique_ptr<TXmlNode> mapFile_;
  TXmlNode* mapRoot_ = nullptr;  // inside mapFile_
  size_t buildCursor_ = 0;
  int locationCount_ = 0;
  std::unique_ptr<TMScript<CGameMap>> script_;
  std::string scriptText_;
  std::string actor_ = "candy";
  bool active_ = false;
  int eventReloads_ = 0;
  // What the script stored through SetStr in the player's section: bytes per key, and
  // their sum with the keys, held to the script storage cap.
};

// The newest map; null when none exists.
extern CGameMap* CurrentGameMap;

// How the script holder reaches CGameMap::RegisterScriptFunctions for a map's script.
inline void RegisterHostScriptFunctions(TScriptPool& pool, CGameMap* map) {
  CGameMap::RegisterScriptFunctions(pool, map);
}
// Runs the text once with the map's functions, in a pool of its own.
void RunMapScript(CGameMap* map, const std::string& text);

// A switch into the map ends by activating it.
inline void ActivateSwitchTarget(CGameMap* map) { map->Activate(); }
