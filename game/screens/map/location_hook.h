#pragma once
// Test hook for end-to-end runs: KV_OPEN_LOCATION names a quest location (letters,
// digits and '_') that opens at start-up in place of the splash, as the map would open
// it: full screen, loaded, then entered. No game is started and no map lies under it:
// the quest is neither read from the player's file nor saved to it, since the map saves
// it (when it is left, and at a quit).

// True when the variable named a location and its window was opened.
bool OpenLocationFromEnvironment();
