#pragma once
// From a location into its cooking day (the day chooser).

#include "game/level/to_game_switcher.h"
#include "game/quest/quest.h"

class CToGameSwitcher : public TToGameSwitcher<CQuest> {
 public:
  using TToGameSwitcher<CQuest>::TToGameSwitcher;
};
