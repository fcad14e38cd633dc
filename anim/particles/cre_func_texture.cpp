#include "anim/particles/cre_func_texture.h"

#include <cmath>

#include "anim/core/animator.h"
#include "anim/particles/particle_system.h"
#include "engine/assets/batch.h"
#include "engine/sprite/cell_sprite.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/random.h"

namespace {

// Edges given to a picture that the atlas does not have.
constexpr int kMissingEdge = 1048;

// State of a cleaning-grid point whose cell is finished.
constexpr uint32_t kFinishedCell = 4;

}  // namespace

void TCreFuncV2_RNDTex::Load(TXmlNode& node) {
  pos.SetValue(TVec2(FloatAttribute(node, "x"), FloatAttribute(node, "y")));
  const std::string name = node.GetAttribute("tex");
  if (!name.empty()) SetSprite(name);
}

void TCreFuncV2_RNDTex::SetSprite(const std::string& name) {
  IParticleSystem* system = GetSystem();
  CAnimator* owner = system ? system->GetOwner() : nullptr;
  TBatch* atlas = owner ? owner->GetAtlas() : nullptr;
  TBatchItem* item = atlas ? atlas->FindItem(name) : nullptr;
  if (item) {
    left = item->rect.left;
    top = item->rect.top;
    right = item->rect.right;
    bottom = item->rect.bottom;
    texture = *item;
  } else {
    left = top = right = bottom = kMissingEdge;
  }
  SetRect(left, top, right, bottom);
}

void TCreFuncV2_RNDTex::SetRect(int l, int t, int r, int b) {
  left = l;
  top = t;
  right = r;
  bottom = b;
  gor.min.SetValue(static_cast<float>((right - left) / -2));
  gor.max.SetValue(static_cast<float>((right - left) / 2));
  vert.min.SetValue(static_cast<float>((bottom - top) / -2));
  vert.max.SetValue(static_cast<float>((bottom - top) / 2));
}

TVec2 TCreFuncV2_RNDTex::Origin() const {
  return pos.GetValue() - TVec2(static_cast<float>((right - left) / 2), static_cast<float>((bottom - top) / 2));
}

bool TCreFuncV2_RNDTex::OpaqueAt(float x, float y) const {
  // The texture's hit test reads coordinates within [0, 1] as fractions of its size,
  // which would send texels near the top-left corner elsewhere; ask for the texel's
  // centre as a fraction instead. Outside the picture nothing is opaque.
  const float w = static_cast<float>(texture->GetWidth()), h = static_cast<float>(texture->GetHeight());
  const float column = std::floor(x), row = std::floor(y);
  if (!(column >= 0.0f && column < w && row >= 0.0f && row < h)) return false;
  return texture->IsOpaqueAt((column + 0.5f) / w, (row + 0.5f) / h);
}

TVec2 TCreFuncV2_RNDTex::Generate() {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const TVec2 origin = Origin();
    const TVec2 sample = TCreFuncV2_RNDRect::Generate();
    if (texture.IsNull()) return sample;
    if (OpaqueAt(sample.x - origin.x + static_cast<float>(left), sample.y - origin.y + static_cast<float>(top))) {
      return sample;
    }
  }
  return TVec2();
}

void TCreFuncV2_RNDCellTex::SetCells(TCellSprite* cells, int rows, int columns) {
  cells_ = cells;
  rows_ = rows;
  columns_ = columns;
  // A grid without columns or rows would divide the ranges by 0: infinite offsets, NaN
  // positions. Such a range is left whole (Generate finds no cell on it anyway).
  if (columns > 0) {
    gor.min.SetValue(gor.min.GetValue() / static_cast<float>(columns));
    gor.max.SetValue(gor.max.GetValue() / static_cast<float>(columns));
  }
  if (rows > 0) {
    vert.min.SetValue(vert.min.GetValue() / static_cast<float>(rows));
    vert.max.SetValue(vert.max.GetValue() / static_cast<float>(rows));
  }
}

TVec2 TCreFuncV2_RNDCellTex::Generate() {
  foundPlace_ = true;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const int c = RandomInt(0, columns_);
    const int r = RandomInt(0, rows_);
    if (texture.IsNull() || !cells_) return TVec2(static_cast<float>(c), static_cast<float>(r));
    // A grid without cells has no cell to pick, and the cell size below would divide by 0.
    if (columns_ <= 0 || rows_ <= 0) break;
    const TCellPoint* point = cells_->GetPoint(r, c);
    // The counts may exceed the grid the table was cut to: a missing point is no read past it.
    if (!point || point->state != kFinishedCell || point->marked == 0) continue;
    const int cw = (right - left) / columns_;
    const int ch = (bottom - top) / rows_;
    const TVec2 origin = Origin();
    const float x = gor.Generate() + static_cast<float>(cw * c) + origin.x;
    const float y = vert.Generate() + static_cast<float>(ch * r) + origin.y;
    const int texelX = static_cast<int>(x - origin.x + static_cast<float>(left));
    const int texelY = static_cast<int>(y - origin.y + static_cast<float>(top));
    if (OpaqueAt(static_cast<float>(texelX), static_cast<float>(texelY))) return TVec2(x, y);
  }
  // No finished cell yet (a surface not cleaned anywhere): no sparkle has a place.
  foundPlace_ = false;
  return TVec2();
}
