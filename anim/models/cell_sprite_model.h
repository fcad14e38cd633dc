#pragma once
// Grid models: a TCellSprite cut into cells whose points can be moved and coloured one
// by one. The base of the cleaning, tree, plant and fader models. Loading the grid can
// wait: without "auto_load" the element is kept for LoadDeferred.

#include <map>
#include <memory>
#include <string>

#include "anim/models/sprite_anim_model.h"
#include "engine/sprite/cell_sprite.h"

class CCellSpriteModel : public CSpriteAnimModel {
 public:
  KV_CLASS_TAG(CCellSpriteModel, CSpriteAnimModel)

  CCellSpriteModel(CAnimator* owner, const std::string& name);
  ~CCellSpriteModel() override;

  void Load(TXmlNode& node) override;

  // Cuts the sprite into cells_x by cells_y cells and fills the mask.
  virtual void SetCells();
  // SetCells, then the sprite rebuilds its quads and its transform.
  virtual void Rebuild();
  // Loads the cells from the element kept by Load, once.
  virtual void LoadDeferred();
  // "id", "cells_x", "cells_y" of a table (an absent or empty count reads as 2).
  virtual void LoadFromTable(const std::map<std::string, std::string>& table);
  // "cells_x", "cells_y" of an element (an absent or empty count reads as 2).
  virtual void LoadCells(TXmlNode& node);

  TCellSprite* GetCellSprite() const { return static_cast<TCellSprite*>(sprite.get()); }
  // Whether the grid has been made (by SetCells).
  bool HasGrid() const { return hasGrid_; }
  // A grid point (row 0..cells_y, column 0..cells_x), or null while there is no grid.
  TCellPoint* GetGridPoint(int32_t row, int32_t column) const;

  std::string id;
  bool auto_load = false;
  // Counts below 1 are taken as 1.
  int32_t cells_x = 1;
  int32_t cells_y = 1;

 protected:
  // Each grid point's mask colour: opaque white where the texel under it is not fully
  // transparent, else transparent white.
  void FillMask();
  void SetCellCounts(const std::string& x, const std::string& y);

 private:
  std::unique_ptr<TXmlNode> kept_;
  bool hasGrid_ = false;
};

// A grid model whose sprite keeps the transform it was made with.
class CFlexSprite : public CCellSpriteModel {
 public:
  KV_CLASS_TAG(CFlexSprite, CCellSpriteModel)

  CFlexSprite(CAnimator* owner, const std::string& name) : CCellSpriteModel(owner, name) {}
  void Load(TXmlNode& node) override { CCellSpriteModel::Load(node); }
  void Update(float dt) override {}
};
