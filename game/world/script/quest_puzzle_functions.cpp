// The quest's script functions for puzzle entities.

#include "game/world/script/quest_host.h"
#include "game/world/puzzles/safe_screen.h"

void CQuestHost::DispatchMessage(std::string id, std::string message, std::string argument) {
  if (testFlag_) return;
  if (auto* screen = CastByTag<CSafeScreen>(FindEntity(id))) screen->OnMessage(message, argument);
}
