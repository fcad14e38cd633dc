#include "game/quest/to_game_switcher.h"

template class TToGameSwitcher<IGame>;
template class TToGameSwitcher<CQuest>;
// The cooking screen going back to its location.
template class CWindowSwitcher<CGame, CQuest>;
