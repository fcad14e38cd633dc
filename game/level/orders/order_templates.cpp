/*
 * Tells whether a dish takes a type, searching the accepted types of its ingredient items and
 * passing over cooking steps.
 */
#include "game/level/orders/order_templates.h"

#include <algorithm>

bool OrderTemplate::UsesType(const std::string& type) const {
  for (const CTemplate_Item* item : items) {
    const auto* ingredient = CastByTag<CTemplate_Ingr>(item);
    if (ingredient && std::find(ingredient->types.begin(), ingredient->types.end(), type) != ingredient->types.end())
      return true;
  }
  return false;
}
