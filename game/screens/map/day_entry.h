#pragma once
// The first day of a level opened straight away, for a stand-in location that only logs
// what the day reports: the test hook KV_START_DAY=<level> opens it instead of the
// splash, and the main menu opens the demo's first day while no world map exists.

#include <string>

// Opens the first day of the level on top.
void OpenFirstDay(const std::string& level);
// True when the hook opened a day.
bool OpenDayFromEnvironment();
