/*
 * Keeps two cell sprites in step with a cleaning surface's dirt points. Attaching an image also
 * sets a layer's grid; until then its Point returns null and the per-point methods pass over it.
 * An unforced UpdatePoint can only lower a layer's alpha, so foam faded earlier stays faded. Draw
 * puts the blur beneath the bubble.
 */
#include "anim/effects/cleaning_layers.h"

#include <algorithm>
#include <cmath>

#include "anim/effects/cleaning_surface.h"
#include "engine/assets/batch.h"

void TCleaningLayer::Attach(const TSafePointer<TTexture*>& image, const TRect& rect, int32_t cellsX, int32_t cellsY,
                            const TVec2& position) {
  texture = TSafePointer<TTexture*>(image.Get());
  source = rect;
  sprite->SetCells(cellsX, cellsY);
  sprite->SetTexture(texture);
  sprite->SetSourceRect(rect.left, rect.top, rect.right, rect.bottom);
  sprite->position = TVec3(position.x, position.y, 0);
  sprite->Rebuild();
  sprite->UpdateTransform();
  grid = sprite.get();
}

void TCleaningLayers::Attach(TBatch* atlas, const std::string& id, int32_t cellsX, int32_t cellsY,
                             const TVec2& position) {
  if (!atlas) return;
  if (TBatchItem* item = atlas->FindItem(id + "_bubble")) bubbleLayer.Attach(*item, item->rect, cellsX, cellsY, position);
  if (TBatchItem* item = atlas->FindItem(id + "_blur")) blurLayer.Attach(*item, item->rect, cellsX, cellsY, position);
}

void TCleaningLayers::UpdatePoint(const TCellPoint& surfacePoint, int32_t row, int32_t column, bool force, bool up,
                                  bool surfaceMarked) {
  const float touched = surfacePoint.marked || surfaceMarked ? 1.0f : 0.0f;
  const float a = static_cast<float>(TCleaningSurface::AlphaOf(surfacePoint));
  // Dirt left, as an alpha: with up, a surface alpha of 200 gives 55. An untouched point gives 0,
  // so its layers vanish unless the update is forced.
  const float v = (up ? 255.0f - a : a) * touched;
  const auto n = static_cast<int32_t>(v);
  if (TCellPoint* q = blurLayer.Point(row, column)) {
    if (force || n < TCleaningSurface::AlphaOf(*q)) q->SetColours(TCleaningSurface::White(static_cast<uint32_t>(n)));
  }
  if (TCellPoint* r = bubbleLayer.Point(row, column)) {
    // Forcing refills the bubble to 255 even where n is 0, while the blur above takes n itself.
    if (force) {
      r->SetColours(TCleaningSurface::White(255));
    } else if (n < TCleaningSurface::AlphaOf(*r)) {
      r->SetColours(TCleaningSurface::White(static_cast<uint32_t>(n)));
    }
  }
}

void TCleaningLayers::FadeBubble(int32_t row, int32_t column, float h) {
  TCellPoint* r = bubbleLayer.Point(row, column);
  if (!r) return;
  const float b = static_cast<float>(TCleaningSurface::AlphaOf(*r));
  if (b == 0) return;
  // Alpha 10 less an h of 25 stops at 0; converting a negative float to unsigned would be
  // undefined.
  r->SetColours(TCleaningSurface::White(static_cast<uint32_t>(std::max(b - h, 0.0f))));
}

bool TCleaningLayers::BubbleShows(int32_t row, int32_t column) const {
  const TCellPoint* r = bubbleLayer.Point(row, column);
  return r && TCleaningSurface::AlphaOf(*r) != 0;
}

void TCleaningLayers::Follow(const TVec2& position) {
  for (TCleaningLayer* layer : {&bubbleLayer, &blurLayer}) {
    TCellSprite& s = *layer->sprite;
    // The sprite exists from construction, so a layer without an image moves too; the transform is
    // redone only after a change.
    if (s.position.x == position.x && s.position.y == position.y) continue;
    s.position = TVec3(position.x, position.y, 0);
    s.UpdateTransform();
  }
}

void TCleaningLayers::Draw() {
  if (blurLayer.texture.IsSet()) blurLayer.sprite->Draw();
  if (bubbleLayer.texture.IsSet()) bubbleLayer.sprite->Draw();
}
