/*
 * Puts new ingredients on a table place and tells whether it can take another.
 */
#include "game/level/place.h"

#include "game/level/game.h"

CPlace::CPlace(float x, float y, int32_t level, const std::string& type, const std::string& id,
               const std::string& textureName, TBatch* atlas, CGame* game)
    : type_(type), id_(id), level_(level), x_(x), y_(y), textureName_(textureName), atlas_(atlas), game_(game) {}

CIngridient* CPlace::SpawnIngredient() {
  auto* ingredient = new CIngridient(int32_t(x_), int32_t(y_), level_, type_, id_, this);
  ingredient->SetTexture(textureName_, atlas_);
  ingredient_ = ingredient;
  game_->AddTableObject(ingredient);
  // PlacesByCounter sorts by spawn counter, so each spawn moves this place back among those of its
  // type.
  ++spawnCount;
  return ingredient;
}

// An ingredient fading out counts as gone, so its successor need not wait.
bool CPlace::NeedsIngredient() const {
  const CIngridient* ingredient = ingredient_.Get();
  return !ingredient || ingredient->IsFadingOut();
}
