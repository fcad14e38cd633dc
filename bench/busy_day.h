#pragma once
// The busy cooking day the benchmarks draw: three coin flights and five money labels in the
// air, and the compass, the magnifier and the spectacles running, each started again when it
// ends.

#include "game/level/effects/compass.h"
#include "game/level/effects/free_pick_effect.h"
#include "game/level/effects/magnifier_effect.h"
#include "game/level/effects/spectacles_effect.h"
#include "game/level/game.h"
#include "game/level/place.h"
#include "game/world/effects/money_string.h"

namespace bench_busy_day {

constexpr int kFlights = 3, kLabels = 5;

template <class T>
int Count(CGame& game) {
  int n = 0;
  for (CBaseEffect* effect : game.GetEffects().Live()) n += CastByTag<T>(effect) != nullptr;
  return n;
}

// Keeps every kind of busy effect running.
inline void KeepBusy(CGame& game, CIngridient& coin) {
  if (Count<CCompas>(game) == 0) game.AddEffect(new CCompas(&game));
  if (Count<CMagnifierEffect>(game) == 0) game.AddEffect(new CMagnifierEffect(&game));
  if (Count<CSpectaclesBlurEffect>(game) == 0) game.AddEffect(new CSpectaclesBlurEffect(&game));
  for (int i = Count<CFreePickEffect>(game); i < kFlights; ++i) game.AddEffect(NewMoneyPick(game, coin));
  for (int i = Count<CMoneyString>(game); i < kLabels; ++i)
    game.AddEffect(new CMoneyString(game.GetTexturePool(), "$25+^\n@", nullptr, 0.0f, 0.8f, "font_yellow.xml",
                                    300.0f + 40.0f * float(i), 400.0f));
}

}  // namespace bench_busy_day
