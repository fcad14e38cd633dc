#pragma once
// A sprite cut into a grid of cells whose grid points can be moved and coloured one by
// one; deforming, cleaning and plant models build on it.

#include <cstdint>
#include <vector>

#include "engine/sprite/sprite.h"

// One grid point: where it is, its colours, and the vertices that sit on it.
class TCellPoint {
 public:
  float x = 0, y = 0;          // current position, local (centred) coordinates
  float restX = 0, restY = 0;  // position given by the last rebuild
  uint32_t colour = 0xFFFFFFFFu;
  uint32_t secondColour = 0xFFFFFFFFu;  // base from which AddAlpha derives the shown colour
  uint32_t maskColour = 0;
  std::vector<TVertex*> baseVertices;    // at most 6
  std::vector<TVertex*> bufferVertices;  // the matching drawn vertices
  const TMatrix4* matrix = nullptr;
  float layerValue = 1.0f;
  uint32_t savedAlpha = 0;
  uint32_t state = 0;
  uint8_t marked = 0;

  void SetPosition(float px, float py);
  void Offset(float dx, float dy);
  void SetColour(uint32_t c);
  void SetColours(uint32_t c);
  // Colour := second colour with its alpha byte raised by delta, modulo 256.
  void AddAlpha(int32_t delta);
  void Highlight(bool on, float factor);
  void RestoreAlpha();
  void SetLayerValue(float value) { layerValue = value; }
  TVec2 GetTransformedPosition() const;
  void UpdateVertices();
  void TransformVertices();
};

class TCellSprite : public TSprite {
 public:
  // No grid and no vertices until SetCells: until then it draws nothing.
  TCellSprite();
  ~TCellSprite() override;

  // Replaces every point's alpha by the sprite's (colours otherwise kept), over the
  // points that own a cell (the last row and column of points are left alone).
  void SetAlpha(float alpha) override;
  void Draw() override;
  void UpdateTransform() override;
  void Rebuild() override;

  void SetCells(int32_t cellsX, int32_t cellsY);
  TVec2 GetCells() const { return TVec2(static_cast<float>(cellsX_), static_cast<float>(cellsY_)); }
  // Grid point at row j (0 ... cells y), column k (0 ... cells x); null outside.
  TCellPoint* GetPoint(int32_t row, int32_t column);

 private:
  std::vector<std::vector<TCellPoint>> grid_;
  int32_t cellsX_ = 1;
  int32_t cellsY_ = 1;
};
