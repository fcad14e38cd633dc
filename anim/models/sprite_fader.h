#pragma once
// A grid that fades out diagonal by diagonal from its top-left corner: every
// 1 / speed_move seconds one more diagonal starts losing speed_fade alpha units per
// second; the fader is finished when the bottom-right point has gone.

#include <vector>

#include "anim/models/cell_sprite_model.h"

class CSpriteFader : public CCellSpriteModel {
 public:
  KV_CLASS_TAG(CSpriteFader, CCellSpriteModel)

  // A grid point of a diagonal (by row and column, so a rebuilt grid cannot leave it
  // dangling) and its alpha value.
  struct Entry {
    int32_t row, column;
    float value;
  };
  struct Diagonal {
    std::vector<Entry> entries;
    bool active = false;
  };

  CSpriteFader(CAnimator* owner, const std::string& name) : CCellSpriteModel(owner, name) {}

  // The sprite attributes, the cells when "auto_load" is "true", the speeds; then the
  // diagonals.
  void Load(TXmlNode& node) override;
  void Update(float dt) override;

  // One diagonal per value of row + column, every value 255, none active, from the
  // first; not finished. The points' colours and `active` are left alone.
  void BuildDiagonals();
  void Start() { active = true; }

  bool active = false;
  bool finished = false;
  std::vector<Diagonal> diagonals;
  size_t cursor = 0;  // the next diagonal to activate
  float speed_fade = 0.0f;
  float speed_move = 0.0f;
  float move = 0.0f;
};
