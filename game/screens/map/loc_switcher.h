#pragma once
// The map entering a location: the map's picture zooms onto the location's rectangle,
// then the location comes in. The map stays listed (suspended) and comes back with
// OpenWindow later.

#include "game/quest/quest.h"
#include "game/screens/map/game_map.h"
#include "ui/switch/window_switcher.h"

class CLocSwitcher : public CWindowSwitcher<CGameMap, CQuest> {
 public:
  // Opens itself over the suspended map; SetZoomRect starts it.
  CLocSwitcher(CGameMap* map, CQuest* quest);

  // Rewrites "start" to zoom from the full screen onto the rectangle (map coordinates)
  // so that its centre ends at the screen centre, then starts "start". An empty
  // rectangle means no zoom.
  void SetZoomRect(float x, float y, float w, float h);

 protected:
  struct TBare {};
  // Only the window part, the texture and the animation file.
  CLocSwitcher(CGameMap* map, CQuest* quest, TBare);
  // Opens the switch, suspends the map and sets the switching flag.
  void OpenOverMap();
};

// After a restaurant has been bought: the purchase dialog is part of the map's picture.
class CBuyLocSwitcher : public CLocSwitcher {
 public:
  // Draws the map and the top fader over it, closes that fader and starts at once.
  CBuyLocSwitcher(CGameMap* map, CQuest* quest);
};
