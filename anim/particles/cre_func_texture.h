#pragma once
// Creation functions that place particles on the opaque pixels of a picture: "tex_rect"
// over a whole atlas item, "tex_cell_rect" over the finished cells of a cleaning grid.
// The picture is centred on pos; the ranges "gor" and "vert" span it.
//
//   <CPOS type="tex_rect" x="512" y="300" tex="plate"/>   tex: an item of the owner's atlas

#include <string>

#include "anim/particles/cre_func_vector.h"
#include "engine/assets/texture.h"

class TCellSprite;

// "tex_rect": a random point over the opaque pixels of the picture. A picture without
// an opaque pixel is given up after a bounded number of tries, with the point (0, 0).
class TCreFuncV2_RNDTex : public TCreFuncV2_RNDRect {
 public:
  KV_CLASS_TAG(TCreFuncV2_RNDTex, TCreFuncV2_RNDRect)
  static constexpr int kMaxAttempts = 100;

  using TCreFuncV2_RNDRect::TCreFuncV2_RNDRect;
  void Load(TXmlNode& node) override;
  TVec2 Generate() override;

  // Takes the item of the owning animator's atlas: its edges and page texture. An item
  // that is not found (or no atlas) sets every edge to 1048 and keeps the texture.
  void SetSprite(const std::string& name);
  // Source rectangle in texels; the ranges become ±half its width and height.
  void SetRect(int left, int top, int right, int bottom);

  TSafePointer<TTexture*> texture;
  int left = 0, top = 0, right = 0, bottom = 0;

 protected:
  // pos minus half the rectangle: where the picture's top-left corner lands.
  TVec2 Origin() const;
  // Whether the texel (x, y) of the texture (whole pixels, fractions dropped) is opaque.
  bool OpaqueAt(float x, float y) const;
};

// "tex_cell_rect": a random point over the opaque pixels of a random cell whose grid
// point is finished (state 4) and marked; after 100 tries (0, 0). Before SetCells (or
// without a texture) it gives the drawn (column, row) pair itself.
class TCreFuncV2_RNDCellTex : public TCreFuncV2_RNDTex {
 public:
  KV_CLASS_TAG(TCreFuncV2_RNDCellTex, TCreFuncV2_RNDTex)

  using TCreFuncV2_RNDTex::TCreFuncV2_RNDTex;
  TVec2 Generate() override;
  bool FoundPlace() const override { return foundPlace_; }

  // The cleaning grid (not owned; the caller keeps it alive or calls again with null)
  // and its size; the ranges shrink to one cell. Sizes of 0 or less leave the ranges.
  void SetCells(TCellSprite* cells, int rows, int columns);

 private:
  TCellSprite* cells_ = nullptr;
  int columns_ = 0;
  int rows_ = 0;
  bool foundPlace_ = true;
};
