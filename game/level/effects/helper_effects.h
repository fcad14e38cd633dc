#pragma once
// The screen's side of the helper bonuses: the magnifier and the compass that a click on
// the table starts and that CloseHelpers (or a right click) ends, and the coin's flight
// to the money counter.

#include "engine/math/vec.h"

class CBaseEffect;
class CGame;
class CIngridient;

// Whether CloseHelpers ends the effect: a magnifier or a compass.
bool IsHelperEffect(const CBaseEffect& effect);
// A magnifier lens over the table.
void StartMagnifier(CGame& game);
// Every magnifier of the screen renders its lens again (the table changed under it).
void RenderLenses(CGame& game);
// The coin's picture flies from its drawn half's centre to the money counter.
void StartCoinFlight(CGame& game, CIngridient& coin);
