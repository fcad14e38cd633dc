#pragma once
// A swaying tree: its cell grid bends sideways, most at the top, and carries leaves
// that ride on its points and rock with its phase. Keyword "cell_tree". Its element
// names the leaves ("LEAF": name = path of a vector handle, angle = path of a float
// handle) and the models to draw in front of it ("FRONT": name).

#include <string>

#include "anim/effects/tree_sway.h"
#include "anim/models/cell_sprite_model.h"

class CCellTree : public CCellSpriteModel {
 public:
  CCellTree(CAnimator* owner, const std::string& name);

  // Nothing at all for dt <= 0, not even the sprite's update.
  void Update(float dt) override;
  void LoadFromTable(const std::map<std::string, std::string>& table) override {}
  void LoadCells(TXmlNode& node) override;

  const TTreeSway& Sway() const { return sway_; }

  bool linked = false;  // set by the tree entity once it has linked its handlers

 private:
  TTreeSway sway_;
  CFloatHandle arg_{"arg"};  // the phase; not a child, no path reaches it
};
