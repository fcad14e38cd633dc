/*
 * Ties the type keywords of animation files, and one binary type number, to functions that build
 * the sprite family's models. Nothing is built here: the factory receives one maker per keyword.
 */
#include "anim/models/sprite_model_keywords.h"

#include "anim/core/model_factory.h"
#include "anim/models/cell_sprite_model.h"
#include "anim/models/line_sprite.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/sprite_animated_model.h"
#include "anim/models/sprite_fader.h"
#include "anim/models/sprite_progress.h"

void RegisterSpriteModels() {
  RegisterModelKeyword("sprite", MakeModel<CSpriteAnimModel>);
  // Both this keyword and "sprite" build the same class, so a change to CSpriteAnimModel reaches
  // both.
  RegisterModelKeyword("3dsprite", MakeModel<CSpriteAnimModel>);
  RegisterModelKeyword("aloner", MakeModel<CSpriteAloner>);
  RegisterModelKeyword("back_sprite", MakeModel<CBackSpriteAnimModel>);
  RegisterModelKeyword("sprite_anim", MakeModel<CSpriteAnimatedModel>);
  RegisterModelKeyword("sprite_line", MakeModel<CLineSprite>);
  RegisterModelKeyword("cell_sprite", MakeModel<CCellSpriteModel>);
  RegisterModelKeyword("flex_sprite", MakeModel<CFlexSprite>);
  RegisterModelKeyword("sprite_progress", MakeModel<CSpriteProgress>);
  RegisterModelKeyword("sprite_fader", MakeModel<CSpriteFader>);
  // Binary records of type 1 give the class that "sprite" gives.
  RegisterBinaryModelType(1, MakeModel<CSpriteAnimModel>);
}
