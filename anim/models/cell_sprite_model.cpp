/*
 * Lays a grid of points over a sprite's picture and marks each point by the texel under it. Counts
 * from an element or a table pass through SetCellCounts, then Rebuild cuts the grid, fills the
 * mask and refreshes the sprite. Load does this at once or keeps the element until LoadDeferred is
 * called. Until SetCells has run, GetGridPoint answers null.
 */
#include "anim/models/cell_sprite_model.h"

#include <algorithm>

#include "anim/core/animator.h"
#include "engine/strings/flag_text.h"
#include "engine/util/content_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"

CCellSpriteModel::CCellSpriteModel(CAnimator* owner, const std::string& name) : CSpriteAnimModel(owner, name, false) {
  // GetCellSprite casts this pointer without a check, so the sprite must stay a TCellSprite.
  sprite = std::make_unique<TCellSprite>();
}

CCellSpriteModel::~CCellSpriteModel() = default;

void CCellSpriteModel::Load(TXmlNode& node) {
  CSpriteAnimModel::Load(node);
  if (FlagFromText(node.GetAttribute("auto_load"), false)) {
    auto_load = true;
    LoadCells(node);
  } else {
    kept_ = std::make_unique<TXmlNode>();
    // A copy is kept, so LoadDeferred can run after the caller's node is gone.
    kept_->CopyFrom(node);
  }
}

TCellPoint* CCellSpriteModel::GetGridPoint(int32_t row, int32_t column) const {
  return hasGrid_ ? GetCellSprite()->GetPoint(row, column) : nullptr;
}

void CCellSpriteModel::SetCells() {
  // The grid must be cut before FillMask, which writes into its points.
  GetCellSprite()->SetCells(cells_x, cells_y);
  hasGrid_ = true;
  FillMask();
}

void CCellSpriteModel::Rebuild() {
  SetCells();
  sprite->Rebuild();
  sprite->UpdateTransform();
}

void CCellSpriteModel::SetCellCounts(const std::string& x, const std::string& y) {
  const std::string file = GetOwner() ? GetOwner()->GetFileName() : std::string("(no file)");
  const std::string element = "model " + GetName();
  // The counts must match the sprite's grid, which holds them to 1..256; -1 divided the
  // mask spacing by zero.
  cells_x = ClampContentNumber(x.empty() ? 2 : StringToInt(x), 1, kMaxContentCells, file, element, "cells_x");
  cells_y = ClampContentNumber(y.empty() ? 2 : StringToInt(y), 1, kMaxContentCells, file, element, "cells_y");
}

void CCellSpriteModel::LoadCells(TXmlNode& node) {
  SetCellCounts(node.GetAttribute("cells_x"), node.GetAttribute("cells_y"));
  Rebuild();
}

void CCellSpriteModel::LoadFromTable(const std::map<std::string, std::string>& table) {
  auto value = [&](const char* key) {
    auto it = table.find(key);
    return it == table.end() ? std::string() : it->second;
  };
  // An absent "id" leaves the current one, but a present, empty one clears it.
  if (table.count("id") != 0) id = value("id");
  SetCellCounts(value("cells_x"), value("cells_y"));
  Rebuild();
}

void CCellSpriteModel::LoadDeferred() {
  if (!kept_) return;
  // Taking the element out of kept_ first makes a second call return early, while the local keeps
  // it alive through LoadCells.
  std::unique_ptr<TXmlNode> node = std::move(kept_);
  LoadCells(*node);
}

void CCellSpriteModel::FillMask() {
  const TSafePointer<TTexture*> texture = sprite->GetTexture();
  const TRect source = sprite->GetSourceRect();  // the whole picture without a rectangle
  // Whole-number spacing: a picture 100 wide with 4 cells gives 100 / 5 = 20, so columns 0 to 4
  // read texels 0, 20, 40, 60 and 80, short of the right edge. A picture narrower than cells_x + 1
  // gives 0, and all columns read the left edge.
  const int32_t sx = (source.right - source.left) / (cells_x + 1);
  const int32_t sy = (source.bottom - source.top) / (cells_y + 1);
  // Both bounds are inclusive because n cells have n + 1 points along a side: 2 by 2 cells make 9
  // points.
  for (int32_t i = 0; i <= cells_y; ++i) {
    for (int32_t j = 0; j <= cells_x; ++j) {
      TCellPoint* point = GetCellSprite()->GetPoint(i, j);
      if (point == nullptr) continue;
      // A grid without a picture has no opaque texel; a null texture would be read.
      const bool opaque = texture.IsSet() && texture->IsOpaqueAt(static_cast<float>(source.left + j * sx),
                                                                  static_cast<float>(source.top + i * sy));
      point->maskColour = opaque ? 0xFFFFFFFFu : 0x00FFFFFFu;
    }
  }
}
