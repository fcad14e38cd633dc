#include "game/quest/view_switcher.h"

#include "ui/window_manager.h"

CViewSwitcher::CViewSwitcher(CQuest* quest, const std::string& view, const TZoomRect* zoom)
    : CWindowSwitcher(quest, quest, "effects/view_switcher.xml") {
  ShowStill("reset");
  RenderWindow(quest);
  OpenWindow(this);
  SuspendWindow(quest);
  quest->SwitchView(view);
  SetSwitchingFlag(true);
  // A zero width means no entity to zoom on: the fitting factor would divide by it.
  if (zoom && zoom->w != 0.0f) {
    // Half the factor that would fit the entity to the screen.
    const float scale = SwitchZoomFactor(*zoom) * 0.5f;
    SetZoomKeys("start", scale, SwitchZoomEnd(*zoom, scale));
    PlayPhase("start");
  } else {
    SetSecondKeyTime("end", "trans", 0.25f);
    SetSecondKeyTime("switch", "trans", 0.25f);
    PlayPhase("switch");
  }
}
