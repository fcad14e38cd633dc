#pragma once
// What the loaders ask of the world map they build and hand over. To a loader a map is
// a window; the map's side installs the answers at start-up. Until then the answers are
// the least ones: no map is made and every question about one answers "none".

#include <memory>
#include <string>

#include "ui/window.h"

class CQuest;

class TMapAccess {
 public:
  virtual ~TMapAccess() = default;

  // A new map of that name at that stage of the story (when the player has none saved);
  // making it makes it the current map.
  virtual std::unique_ptr<TWindow> Create(const std::string&, int) { return nullptr; }
  // Reads the map's file: the number of build steps it takes.
  virtual int LoadFile(TWindow*) { return 0; }
  // One build step; false once the map is built.
  virtual bool LoadStage(TWindow*) { return false; }
  virtual std::string Name(TWindow*) { return std::string(); }
  virtual void SaveState(TWindow*) {}
  // Brings the map to life once it is the top window.
  virtual void Activate(TWindow*) {}
  virtual void CheckFirstVisit(TWindow*) {}
  virtual void SetPrices(TWindow*) {}
  virtual bool CanTravelTo(TWindow*, const std::string&) { return false; }
  // True when a map of that name can be built (its file is there).
  virtual bool Exists(const std::string&) { return false; }
  // Calls the map script's hook with empty arguments.
  virtual void CallHook(TWindow*, const std::string&) {}

  // Opens the map's location of that name; false when the map has none.
  virtual bool OpenLocation(TWindow*, const std::string&) { return false; }
  // The quest window behind the map's location of that name; null when there is none.
  virtual CQuest* LocationQuest(TWindow*, const std::string&) { return nullptr; }

  virtual TWindow* CurrentMap() { return nullptr; }
  virtual void MakeCurrent(TWindow*) {}

  // The panel of the location under the mouse, which every map carries along.
  virtual TWindow* LocationPanel() { return nullptr; }
  // Deletes the last game's panel, if any, and makes a new one.
  virtual void RenewLocationPanel() {}
};

// The installed answers (the least ones when none are installed).
TMapAccess& MapAccess();
void SetMapAccess(std::unique_ptr<TMapAccess> access);
