#include "game/level/effects/helper_effects.h"

#include "game/level/effects/compass.h"
#include "game/level/game.h"

// The magnifier and the free-flying coin picture are not built yet: the lens is not
// shown, and the coin pays without its flight (its sound still plays).
bool IsHelperEffect(const CBaseEffect& effect) { return CastByTag<CCompas>(&effect) != nullptr; }

void StartMagnifier(CGame&) {}

void RenderLenses(CGame&) {}

void StartCoinFlight(CGame&, CIngridient&) {}
