#pragma once
// The started engine on the demo map, in Joe's build (MapPlayStart::EnterJoesBuild), with
// the steps through one of its days: a day started from its chooser and closed as its
// results do.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "engine/app/engine_frame.h"
#include "game/level/game.h"
#include "game/quest/build.h"
#include "game/screens/map/level_panel.h"
#include "tests/support/game/map_play_fixture.h"
#include "tests/support/game/screen_input.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

class JoeBuildEntry : public MapPlayStart {
 protected:
  // The chooser's "Play" on the selected day: the day on top, once it has settled (null
  // when it did not come).
  static CGame* StartSelectedDay(CLevelPanel* chooser) {
    chooser->OnCommand("hat_play");
    RunFramesUntil([] { return CastByTag<CGame>(GetTopWindow()) && !GetSwitchingFlag(); });
    return CastByTag<CGame>(GetTopWindow());
  }
  // The day closed as its results do; frames until the build is back.
  static void EndDay(CGame* game, CBuild* build) {
    game->OnNextLevel("next_level");
    RunFramesUntil([build] { return GetTopWindow() == build && !GetSwitchingFlag(); });
  }
  // A whole day from the chooser back to the build. Answers the customers the day had
  // (-1 without a day).
  static int PlaySelectedDay(CBuild* build, CLevelPanel* chooser) {
    CGame* game = StartSelectedDay(chooser);
    if (!game) return -1;
    const int customers = game->GetCustomersOfDay();
    EndDay(game, build);
    return customers;
  }
};
