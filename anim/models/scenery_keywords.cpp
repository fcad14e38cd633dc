/*
 * Binds two model keywords to the factory functions that build their classes, one instantiation
 * each.
 */
#include "anim/models/scenery_keywords.h"

#include "anim/core/model_factory.h"
#include "anim/models/cell_tree.h"
#include "anim/models/sprite_leaf.h"

void RegisterSceneryModels() {
  RegisterModelKeyword("cell_tree", MakeModel<CCellTree>);
  RegisterModelKeyword("leaf", MakeModel<CSpriteLeaf>);
}
