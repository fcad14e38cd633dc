/*
 * Plays the change from the map to a location. Each switcher draws its source into a picture first
 * and only then opens itself and suspends the map.
 */
#include "game/screens/map/loc_switcher.h"

#include <cmath>

#include "ui/window_manager.h"

namespace {
constexpr char kLocSwitcherFile[] = "effects/loc_switcher.xml";
}

CLocSwitcher::CLocSwitcher(CGameMap* map, CQuest* quest, TBare) : CWindowSwitcher(map, quest, kLocSwitcherFile) {}

CLocSwitcher::CLocSwitcher(CGameMap* map, CQuest* quest) : CLocSwitcher(map, quest, TBare{}) {
  RenderWindow(map);
  OpenOverMap();
}

void CLocSwitcher::OpenOverMap() {
  OpenWindow(this);
  if (CGameMap* map = GetSource()) SuspendWindow(map);
  SetSwitchingFlag(true);
}

// The keys of "start" are rewritten before the phase is played.
void CLocSwitcher::SetZoomRect(float x, float y, float w, float h) {
  const TZoomRect rect{x, y, w, h};
  const float scale = SwitchZoomFactor(rect);
  // A rectangle without the size the factor divides by gives no factor: no zoom.
  if (std::isfinite(scale)) {
    SetZoomKeys("start", scale, SwitchZoomEnd(rect, scale));
  } else {
    SetZoomKeys("start", 1.0f, TVec2(512.0f, 384.0f));
  }
  PlayPhase("start");
}

CBuyLocSwitcher::CBuyLocSwitcher(CGameMap* map, CQuest* quest) : CLocSwitcher(map, quest, TBare{}) {
  ShowStill("reset");
  // The dialog is looked up and drawn before it is closed, so the picture still contains it.
  // Without a dialog the null entry goes along and nothing is closed.
  TWindow* dialog = GetTopFader();
  RenderWindows({map, dialog});
  if (dialog) CloseWindow(dialog);
  PlayPhase("start");
  OpenOverMap();
}
