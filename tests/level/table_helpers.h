#pragma once
// Small questions the table tests ask of a cooking-day screen: how many effects of a
// kind run, where a click lands on an ingredient, and what a place shows.

#include <optional>

#include "engine/math/rect.h"
#include "game/level/game.h"
#include "game/level/ingredient.h"
#include "game/level/place.h"

namespace level_test {

template <class T>
int CountEffects(CGame& game) {
  int n = 0;
  for (CBaseEffect* effect : game.GetEffects().Live()) n += CastByTag<T>(effect) != nullptr;
  return n;
}

template <class T>
T* LastEffect(CGame& game) {
  T* last = nullptr;
  for (CBaseEffect* effect : game.GetEffects().Live())
    if (auto* kind = CastByTag<T>(effect)) last = kind;
  return last;
}

// A point that hits the ingredient (an opaque pixel of its drawn half), if any.
inline std::optional<TPoint> PointOn(const CIngridient& ingredient) {
  const TRect& source = ingredient.GetSource();
  const int w = (source.right - source.left) / 2, h = source.bottom - source.top;
  for (int dy = h / 2; dy < h; ++dy)
    for (int dx = w / 2; dx < w; ++dx)
      if (ingredient.HitTest(ingredient.x + dx, ingredient.y + dy)) return TPoint(ingredient.x + dx, ingredient.y + dy);
  return std::nullopt;
}

// The ingredient the place shows, spawned steady when it shows none.
inline CIngridient& Shown(CPlace& place) {
  if (place.NeedsIngredient()) place.SpawnIngredient();
  return *place.GetIngredient();
}

inline bool IsVisible(const CGame& game, const std::string& placeId) {
  const CPlace* place = game.FindPlace(placeId);
  return place && place->IsVisible();
}

}  // namespace level_test
