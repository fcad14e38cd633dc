#include "game/screens/map/loc_switcher.h"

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

void CLocSwitcher::SetZoomRect(float x, float y, float w, float h) {
  const TZoomRect rect{x, y, w, h};
  if (rect.IsEmpty()) {
    SetZoomKeys("start", 1.0f, TVec2(512.0f, 384.0f));
  } else {
    const float scale = SwitchZoomFactor(rect);
    SetZoomKeys("start", scale, SwitchZoomEnd(rect, scale));
  }
  PlayPhase("start");
}

CBuyLocSwitcher::CBuyLocSwitcher(CGameMap* map, CQuest* quest) : CLocSwitcher(map, quest, TBare{}) {
  ShowStill("reset");
  TWindow* dialog = GetTopFader();
  RenderWindows({map, dialog});
  if (dialog) CloseWindow(dialog);
  PlayPhase("start");
  OpenOverMap();
}
