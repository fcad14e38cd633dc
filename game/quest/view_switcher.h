#pragma once
// The switch between two views of one quest: a zoom onto the clicked entity, or a quick
// cross-fade when there is no entity to zoom on.

#include <string>

#include "game/quest/quest.h"
#include "ui/switch/window_switcher.h"

class CViewSwitcher : public CWindowSwitcher<CQuest, CQuest> {
 public:
  // Draws the quest still showing its old view, suspends it, tells it to show the new
  // view and starts. The zoom rectangle (the entity's left, top, width, height) may be
  // null; an empty one counts as none.
  CViewSwitcher(CQuest* quest, const std::string& view, const TZoomRect* zoom);
};
