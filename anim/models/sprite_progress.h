#pragma once
// A horizontal bar: shows the left part of its texture in proportion to "degree"
// (0 empty, 1 full), its left edge fixed at pos.x - width / 2.

#include "anim/models/sprite_anim_model.h"

class CSpriteProgress : public CSpriteAnimModel {
 public:
  KV_CLASS_TAG(CSpriteProgress, CSpriteAnimModel)

  CSpriteProgress(CAnimator* owner, const std::string& name);

  void Load(TXmlNode& node) override;
  void Update(float dt) override;

  CFloatHandle degree{"degree"};
};
