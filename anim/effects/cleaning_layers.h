#pragma once
// The two decoration layers of a layered cleaning surface: "bubble" (foam where the
// brush has touched, fading as the dirt goes) and "blur" (a smear following the dirt
// under touched points). Each is a cell sprite with the surface's grid, showing an atlas
// image named after the surface's id. Layers only ever lose alpha, except when forced.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/texture.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/safe/safe_pointer.h"
#include "engine/sprite/cell_sprite.h"

class TBatch;

struct TCleaningLayer {
  TSafePointer<TTexture*> texture;
  TRect source;
  std::unique_ptr<TCellSprite> sprite = std::make_unique<TCellSprite>();
  TCellSprite* grid = nullptr;  // the sprite, once the layer has its image

  bool IsPresent() const { return grid != nullptr; }
  TCellPoint* Point(int32_t row, int32_t column) const { return grid ? grid->GetPoint(row, column) : nullptr; }
  // Takes the image and a grid of the given cells; the sprite sits at position.
  void Attach(const TSafePointer<TTexture*>& image, const TRect& rect, int32_t cellsX, int32_t cellsY,
              const TVec2& position);
};

class TCleaningLayers {
 public:
  // Looks up id + "_bubble" and id + "_blur" in the atlas (which may be null) and gives
  // each layer found its image and a grid of the surface's cells.
  void Attach(TBatch* atlas, const std::string& id, int32_t cellsX, int32_t cellsY, const TVec2& position);
  // Brings the layers' point (row, column) in line with the surface point: touched
  // means marked (by the point or the whole surface).
  void UpdatePoint(const TCellPoint& surfacePoint, int32_t row, int32_t column, bool force, bool up,
                   bool surfaceMarked);
  // The bubble of a point that is already clean fades by h.
  void FadeBubble(int32_t row, int32_t column, float h);
  // True when the bubble point exists and still shows.
  bool BubbleShows(int32_t row, int32_t column) const;
  // Moves both layer sprites to the position when they are elsewhere.
  void Follow(const TVec2& position);
  bool HasTexture() const { return blurLayer.texture.IsSet() || bubbleLayer.texture.IsSet(); }
  void Draw();

  TCleaningLayer bubbleLayer;
  TCleaningLayer blurLayer;
};
