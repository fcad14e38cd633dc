#pragma once
// The saloon's sale dialog as the map opens it: its price, its words and its pictures,
// under a fader of its own, not yet shown.

#include "game/screens/map/buy_rest.h"
#include "ui/window_fader.h"

inline CBuyRest* OpenTheSaloonsSale() {
  auto* fader = new TWindowFader("effects/window.xml", "effects/fade_firework.xml");
  auto* sale = new CBuyRest("western");
  sale->PlaceButtons(fader, "popup", 0, 0);
  sale->SetPrice("1400");
  sale->UpdatePriceText("western_buy");
  sale->SetPictures("western");
  return sale;
}
