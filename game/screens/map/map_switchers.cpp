// The switches that end on the map or that the map's layer starts.
#include "game/quest/quest_closers.h"
#include "game/screens/films/movie.h"
#include "game/screens/map/game_map.h"

template class CQuestCloser<CGameMap>;
template class CGameCloser<CGameMap>;
template class CWindowSwitcher<CMovie, CQuest>;
