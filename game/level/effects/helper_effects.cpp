/*
 * Creates the magnifier and coin-flight effects, hands them to the game, and has live magnifiers
 * redraw their lens pictures.
 */
#include "game/level/effects/helper_effects.h"

#include "game/level/effects/free_pick_effect.h"
#include "game/level/effects/magnifier_effect.h"
#include "game/level/game.h"

void StartMagnifier(CGame& game) { game.AddEffect(new CMagnifierEffect(&game)); }

void RenderLenses(CGame& game) {
  for (CBaseEffect* effect : game.GetEffects().Live())
    if (auto* magnifier = CastByTag<CMagnifierEffect>(effect)) magnifier->RenderLens();
}

void StartCoinFlight(CGame& game, CIngridient& coin) {
  CFreePickEffect* flight = NewMoneyPick(game, coin);
  game.AddEffect(flight);
  // A step of no time runs the flight's update once, right here.
  flight->Update(0.0f);
}
