#pragma once
// What the play tests read of a build room as the player sees it: its task list and where
// a piece of the room is drawn.

#include <array>
#include <string>

#include "engine/assets/batch.h"
#include "game/quest/build.h"
#include "game/quest/tasks/task_manager.h"
#include "game/world/build_view.h"

namespace build_room {

// The rubbish on the floor of Joe's room and of the saloon's hall, in the order the
// rooms' trash tasks list it.
inline constexpr std::array<const char*, 5> kJoesRubbish = {"paper", "peel", "can", "cup", "wrapper"};
inline constexpr std::array<const char*, 5> kSaloonsRubbish = {"bottle", "hay", "tin", "rag", "card"};

// The task list of the room on screen, or null when no build view is current.
inline CTaskManager* TasksOf(CBuild* build) {
  auto* room = CastByTag<CBuildView>(build->GetCurrentView());
  return room ? room->GetTaskManager() : nullptr;
}

// The rectangle a piece of the room ("room." + id) is drawn in; empty when it has none.
inline TRect LayerBox(CBuild* build, const std::string& id) {
  const TBatchImage* layer = build->GetLayer("room." + id);
  return layer ? TRect(layer->x, layer->y, layer->x + layer->width, layer->y + layer->height) : TRect();
}

}  // namespace build_room
