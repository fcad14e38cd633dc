#pragma once
// The world map screen, so far only with what the screen switches use of it.

#include "ui/window.h"

class CGameMap : public TWindow {
 public:
  KV_CLASS_TAG(CGameMap, TWindow)

  // When the map is the top window, its music and ambience start.
  void Activate();
  bool IsActive() const { return active_; }
  // Reloads the map's event lists (a location has been left).
  void ReloadEvents() { ++eventReloads_; }
  int EventReloadCount() const { return eventReloads_; }

 private:
  bool active_ = false;
  int eventReloads_ = 0;
};

// A switch into the map ends by activating it.
inline void ActivateSwitchTarget(CGameMap* map) { map->Activate(); }
