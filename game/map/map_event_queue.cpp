/*
 * Passes the map's events to a handler and, once the modal fader on top has finished, closes it
 * and reports its popup's result to the map's "OnDoModal" hook.
 */
#include "game/map/map_event_queue.h"

#include "game/map/game_map.h"
#include "ui/window_fader.h"
#include "ui/window_helpers.h"
#include "ui/window_manager.h"

MapEventQueue::MapEventQueue(CGameMap* owner)
    : owner_(owner), events_([this](const TEvent& event) {
        if (handler_) handler_(event);
      }) {}

void MapEventQueue::CheckModal() {
  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  if (!fader) return;
  fader->BringToFront();
  if (!fader->IsFinished()) return;
  // The result is read while the fader still exists, because the next line closes it.
  const std::string result = GetActivePopupId(fader);
  CloseWindow(fader);
  events_.ClearPending();
  if (!result.empty() && owner_) owner_->CallHook("OnDoModal", result, "");
}
