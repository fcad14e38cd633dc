#pragma once
// The way onto the world map until the main menu leads there: KV_OPEN_MAP names a city
// ("brooklin"), which is built in one go and opened in place of the splash.

#include <string>

class CGameMap;

// True when the variable named a city and its map was opened.
bool OpenMapFromEnvironment();
// Builds the city's map as its loader does (every step, the first visit and the prices
// when they are due) and opens it; the map is activated. A stop request (SIGTERM) cuts
// the building short: the map is then opened unfinished, to be closed by the quit.
CGameMap* OpenWorldMap(const std::string& name, int defaultStage);
