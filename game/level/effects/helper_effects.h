#pragma once
// The screen's side of the bonuses a click starts: the magnifier lens and the coin's
// flight to the money counter.

class CGame;
class CIngridient;

// A magnifier lens over the table.
void StartMagnifier(CGame& game);
// Every magnifier of the screen renders its lens again (the table changed under it).
void RenderLenses(CGame& game);
// The coin's picture flies from its drawn half's centre to the money counter.
void StartCoinFlight(CGame& game, CIngridient& coin);
