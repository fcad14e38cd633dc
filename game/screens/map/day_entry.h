#pragma once
// The first day of a level opened straight away, for a stand-in location that logs what
// the day reports and, once its results are closed, opens the player's world map: the
// test hook KV_START_DAY=<level> opens it instead of the splash.

#include <string>

// Opens the first day of the level on top.
void OpenFirstDay(const std::string& level);
// True when the hook opened a day.
bool OpenDayFromEnvironment();
