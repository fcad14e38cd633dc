/*
 * Keeps the decoration layers in step with the cleaner's grid: a change to a point goes through
 * the base class first, and UpdateLayers then hands the resulting point to the layers.
 */
#include "anim/models/layered_cleaner.h"

#include <algorithm>

#include "anim/core/animator.h"

void CLayeredCleaner::UpdateLayers(int32_t row, int32_t column, bool force) {
  if (const TCellPoint* p = GetGridPoint(row, column)) layers_.UpdatePoint(*p, row, column, force, up, marked);
}

void CLayeredCleaner::SetCells() {
  CCellSpriteModel::SetCells();
  layers_.Attach(GetOwner() ? GetOwner()->GetAtlas() : nullptr, id, cells_x, cells_y, pos.GetValue());
  Update(0);
  // Both bounds are inclusive because the points are the corners of the cells: 4 by 3 cells have 5
  // by 4, or 20, points.
  for (int32_t i = 0; i <= cells_y; ++i) {
    for (int32_t j = 0; j <= cells_x; ++j) UpdateLayers(i, j, false);
  }
}

void CLayeredCleaner::Mark(int32_t row, int32_t column) {
  CCleaner::Mark(row, column);
  UpdateLayers(row, column, true);
}

void CLayeredCleaner::SetCellColour(int32_t row, int32_t column, uint32_t colour) {
  CCleaner::SetCellColour(row, column, colour);
  UpdateLayers(row, column, false);
}

void CLayeredCleaner::OnCellAtLimit(int32_t row, int32_t column) {
  if (layers_.BubbleShows(row, column)) UpdateLayers(row, column, false);
}

void CLayeredCleaner::FadeStep(int32_t row, int32_t column) {
  const float h = FadeAmount();
  const TCellPoint* p = GetGridPoint(row, column);
  if (!p) return;
  const float a = static_cast<float>(AlphaOf(*p));
  // A point already at the limit spends its step on the bubble; others fade their own alpha
  // through SetCellColour, which updates the layers too.
  if (a == FadeLimit()) {
    layers_.FadeBubble(row, column, h);
    return;
  }
  SetCellColour(row, column, White(static_cast<uint32_t>(FadedAlpha(a, h))));
}

void CLayeredCleaner::Update(float dt) {
  CCleaner::Update(dt);
  layers_.Follow(pos.GetValue());
}

void CLayeredCleaner::Draw() {
  sprite->Draw();
  const bool lit = shine.GetValue() != 0;
  if (lit) {
    DrawShine();
  } else if (!layers_.HasTexture()) {
    return;
  }
  layers_.Draw();
  if (lit) RestorePoints();
}
