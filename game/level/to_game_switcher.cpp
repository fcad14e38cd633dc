/*
 * Explicitly instantiates the switcher template for IGame, so its members are compiled here.
 */
#include "game/level/to_game_switcher.h"

template class TToGameSwitcher<IGame>;
