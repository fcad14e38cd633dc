// The cooking day's helper tools (the compass and the magnifier) ended on request.

#include "game/level/effects/compass.h"
#include "game/level/effects/magnifier_effect.h"
#include "game/level/game.h"

void CGame::CloseHelpers() {
  for (CBaseEffect* effect : effects_.Live())
    if (CastByTag<CCompas>(effect) || CastByTag<CMagnifierEffect>(effect)) effect->SetFinished();
}
