#pragma once
// A sprite stretched and turned to lie between two points, "p1" and "p2". Its length
// is measured in units of the texture's height, so square textures span the points.

#include "anim/models/sprite_anim_model.h"

class CLineSprite : public CSpriteAnimModel {
 public:
  CLineSprite(CAnimator* owner, const std::string& name);
  ~CLineSprite() override;

  // The sprite attributes, then "p1_x", "p1_y", "p2_x", "p2_y".
  void Load(TXmlNode& node) override;
  // "pos" := the midpoint, x scale := distance / height, "angle" := the direction.
  void Update(float dt) override;

  CVectorHandle p1{"p1"};
  CVectorHandle p2{"p2"};
};
