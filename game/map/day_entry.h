#pragma once
// Test hook for end-to-end runs: with KV_START_DAY=<level> the program opens the first
// day of that level instead of the splash, for a stand-in location that only logs what
// the day reports.

// True when the hook opened a day.
bool OpenDayFromEnvironment();
