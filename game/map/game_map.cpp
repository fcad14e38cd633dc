/*
 * Marks the map active, but only when it is the top window.
 */
#include "game/map/game_map.h"

#include "ui/window_manager.h"

void CGameMap::Activate() {
  if (GetTopWindow() == this) active_ = true;
}
