#pragma once
// What the play tests read of a build room as the player sees it: its task list and where
// a piece of the room is drawn.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "anim/effects/cleaning_surface.h"
#include "engine/sprite/cell_sprite.h"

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

// The dirt a surface shows: the sum of its active points' alphas, in whole points.
inline float DirtShown(const TCleaningSurface& surface) {
  float dirt = 0;
  for (int32_t row = 0; row <= surface.CellsY(); ++row)
    for (int32_t column = 0; column <= surface.CellsX(); ++column)
      if (const TCellPoint* point = surface.Point(row, column); point && TCleaningSurface::IsActive(*point))
        dirt += static_cast<float>(TCleaningSurface::AlphaOf(*point)) / 255.0f;
  return dirt;
}

// The most dirt one stroke of the surface's brush can take, laid on any of its points.
// A saved surface replays whole strokes until its saved dirt is reached, so it may come
// back up to this much cleaner.
inline float OneStrokeOfDirt(const TCleaningSurface& surface) {
  if (surface.radius <= 0) return 0;
  float most = 0;
  for (int32_t row = 0; row <= surface.CellsY(); ++row)
    for (int32_t column = 0; column <= surface.CellsX(); ++column) {
      const TVec2 at = surface.Point(row, column)->GetTransformedPosition();
      float taken = 0;
      for (int32_t i = 0; i <= surface.CellsY(); ++i)
        for (int32_t j = 0; j <= surface.CellsX(); ++j) {
          const TVec2 other = surface.Point(i, j)->GetTransformedPosition();
          const float d = std::hypot(other.x - at.x, other.y - at.y);
          const float share = std::max(surface.radius - d, 0.0f) / surface.radius;
          taken += std::min(share * share * static_cast<float>(surface.strength), 255.0f) / 255.0f;
        }
      most = std::max(most, taken);
    }
  return most;
}

}  // namespace build_room
