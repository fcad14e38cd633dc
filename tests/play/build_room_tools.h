#pragma once
// What the play tests do with a build room's tools as a player would.

#include "game/quest/build.h"
#include "game/quest/tools/tools_panel.h"
#include "tests/play/day_player_bot.h"

namespace build_room {

// Takes the brush from the tools panel, opening the panel by its button when it is
// closed and waiting at most `frameBound` frames for it to stop moving. True when
// something is in the hand afterwards.
inline bool TakeTheBrush(CBuild* build, int frameBound) {
  if (build->GetHand()) return true;
  auto* tools = CastByTag<CToolsPanel>(build->GetToolsPanel());
  if (!tools) return false;
  if (!tools->IsShown()) {
    day_bot::Click(TPoint(950, 20));
    for (int frame = 0; frame < frameBound && tools->IsMoving(); ++frame) day_bot::Frame();
  }
  if (!tools->IsShown()) return false;
  day_bot::Click(TPoint(700, 90));
  day_bot::Frames(10);
  return build->GetHand() != nullptr;
}

}  // namespace build_room
