#include "anim/effects/tree_sway.h"

#include <cmath>
#include <utility>

#include "engine/sprite/cell_sprite.h"
#include "platform/runtime/random.h"

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

void TTreeSway::Begin(float largestAmplitude) {
  ampl = largestAmplitude;
  amplitude = RandomFloat(ampl * 0.5f, ampl);
}

void TTreeSway::Step(float dt, TCellSprite& grid) {
  if (dt <= 0) return;
  const auto turns = static_cast<int64_t>(arg / kTwoPi);
  arg += speed * dt;
  if (static_cast<int64_t>(arg / kTwoPi) > turns) amplitude = RandomFloat(0, ampl);
  float h = -amplitude * std::sin(arg);
  if (h > 0) h /= 1.5f;
  const TVec2 cells = grid.GetCells();
  const auto cx = static_cast<int32_t>(cells.x), cy = static_cast<int32_t>(cells.y);
  const float span = static_cast<float>(cy) * static_cast<float>(cy);
  for (int32_t i = 0; i <= cy; ++i) {
    const float rise = static_cast<float>(cy - i);
    for (int32_t j = 0; j <= cx; ++j) grid.GetPoint(i, j)->Offset(rise * rise / span * h, 0);
  }
  ApplyLeaves(grid);
}

// A leaf follows the grid point nearest it on the screen (the point's place plus the
// tree's): measured without the tree's place, a leaf off the grid's corner was tied to
// the corner point, which never sways.
void TTreeSway::AttachLeaf(TLeafRecord leaf, TCellSprite& grid, const TVec2& origin) {
  // A leaf whose model has gone would be written through a freed handle.
  if (!leaf.position || !leaf.positionOwner.IsSet()) return;
  const TVec2 p = leaf.position->GetValue();
  const TVec2 cells = grid.GetCells();
  float best = -1;
  for (int32_t i = 0; i <= static_cast<int32_t>(cells.y); ++i) {
    for (int32_t j = 0; j <= static_cast<int32_t>(cells.x); ++j) {
      const TCellPoint& point = *grid.GetPoint(i, j);
      const TVec2 d = origin + TVec2(point.x, point.y) - p;
      const float distance = std::sqrt(d.x * d.x + d.y * d.y);
      if (best < 0 || distance < best) {
        best = distance;
        leaf.row = i;
        leaf.column = j;
      }
    }
  }
  const TCellPoint& point = *grid.GetPoint(leaf.row, leaf.column);
  leaf.offset = p - TVec2(point.x, point.y);
  ApplyLeaf(leaf, grid);
  leaves.push_back(std::move(leaf));
}

void TTreeSway::ApplyLeaf(TLeafRecord& leaf, TCellSprite& grid) {
  const TCellPoint* point = grid.GetPoint(leaf.row, leaf.column);
  // The leaf's models may have been deleted since: their handles are written only while
  // their owners live.
  if (!leaf.position || !leaf.positionOwner.IsSet() || !point) return;
  leaf.position->SetValue(TVec2(point->x, point->y) + leaf.offset);
  if (leaf.angleHandle && leaf.angleOwner.IsSet()) leaf.angleHandle->SetValue(leaf.angle);
}

void TTreeSway::ApplyLeaves(TCellSprite& grid) {
  for (TLeafRecord& leaf : leaves) {
    leaf.angle = arg;
    ApplyLeaf(leaf, grid);
  }
}
