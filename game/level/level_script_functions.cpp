// What the level's tutorial scripts do to the cooking-day screen's table places.

#include "game/level/game.h"
#include "game/level/ingredient.h"
#include "game/level/place.h"

// An unknown id is ignored. A place that needs no ingredient is marked as shown and left as it is.
void CGame::ShowPlace(const std::string& id) {
  CPlace* place = FindPlace(id);
  if (!place) return;
  place->shown = true;
  if (!place->NeedsIngredient()) return;
  if (CIngridient* ingredient = place->SpawnIngredient()) {
    ingredient->StartFadeIn();
    ingredient->Update(0.0f);
  }
}

void CGame::HidePlace(const std::string& id) {
  CPlace* place = FindPlace(id);
  if (!place) return;
  place->shown = false;
  CIngridient* ingredient = place->GetIngredient();
  if (!ingredient || ingredient->IsFadingOut()) return;
  ingredient->StartFadeOut();
  // Plays the first 0.1 s of the fade at once, which takes an opaque ingredient from alpha 1 to
  // 0.95.
  ingredient->Update(0.1f);
  place->Forget();
}
