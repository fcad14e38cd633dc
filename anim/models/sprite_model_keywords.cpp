#include "anim/models/sprite_model_keywords.h"

#include "anim/core/model_factory.h"
#include "anim/models/cell_sprite_model.h"
#include "anim/models/line_sprite.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/sprite_animated_model.h"
#include "anim/models/sprite_fader.h"
#include "anim/models/sprite_progress.h"

namespace {

template <class Model>
CHandle* Make(CAnimator* owner, const std::string& name) {
  return new Model(owner, name);
}

}  // namespace

void RegisterSpriteModels() {
  RegisterModelKeyword("sprite", Make<CSpriteAnimModel>);
  RegisterModelKeyword("3dsprite", Make<CSpriteAnimModel>);
  RegisterModelKeyword("aloner", Make<CSpriteAloner>);
  RegisterModelKeyword("back_sprite", Make<CBackSpriteAnimModel>);
  RegisterModelKeyword("sprite_anim", Make<CSpriteAnimatedModel>);
  RegisterModelKeyword("sprite_line", Make<CLineSprite>);
  RegisterModelKeyword("cell_sprite", Make<CCellSpriteModel>);
  RegisterModelKeyword("flex_sprite", Make<CFlexSprite>);
  RegisterModelKeyword("sprite_progress", Make<CSpriteProgress>);
  RegisterModelKeyword("sprite_fader", Make<CSpriteFader>);
  RegisterBinaryModelType(1, Make<CSpriteAnimModel>);
}
