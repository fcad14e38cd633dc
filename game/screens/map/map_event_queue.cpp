/*
 * Passes fired events to the handler and a closed dialog's result to the map script.
 */
#include "game/screens/map/map_event_queue.h"

#include "game/screens/map/game_map.h"
#include "ui/window_helpers.h"

MapEventQueue::MapEventQueue(CGameMap* owner)
    : owner_(owner), events_([this](const TEvent& event) {
        if (handler_) handler_(event);
      }) {}

void MapEventQueue::CheckModal() {
  std::string result;
  if (!CloseFinishedTopFader(&result)) return;
  // Cleared before the hook runs, so an event the hook makes pending survives.
  events_.ClearPending();
  if (!result.empty() && owner_) owner_->CallHook("OnDoModal", result, "");
}
