#pragma once
// The started engine on the demo map, with the steps into Joe's restaurant and through
// one of its days: popups dismissed once settled, the map's tutorial question answered,
// Joe's build entered, a day started from its chooser and closed as its results do.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "engine/app/engine_frame.h"
#include "game/level/game.h"
#include "game/map/level_panel.h"
#include "game/quest/build.h"
#include "tests/map/map_play_fixture.h"
#include "tests/map/screen_input.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

class JoeBuildEntry : public MapPlayStart {
 protected:
  static constexpr int32_t kEnter = 13;
  static constexpr int32_t kEscape = 27;

  static CBuild* TopBuild() { return CastByTag<CBuild>(GetTopWindow()); }
  // A popup is up: frames until it has settled, then a key (or, with key 0, a click)
  // takes it away (another may follow it at once).
  static void Dismiss(int32_t key, const char* what) {
    SCOPED_TRACE(what);
    RunFramesUntil([] { return TopFader() && TopFader()->FindWindow("popup"); });
    ASSERT_NE(TopFader(), nullptr);
    TSafePointer<TWindow*> popup(TopFader()->FindWindow("popup"));
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < settled) RunEngineFrame();
    if (key) {
      screen_input::Key(key);
    } else {
      screen_input::Click(100, 700);
    }
    RunFramesUntil([&popup] { return popup.IsNull(); });
    ASSERT_TRUE(popup.IsNull());
  }
  // The map's welcome and tutorial question answered ("yes" with tutorial, else "no"),
  // Joe's restaurant clicked and its welcome clicked away: the build on top (null when
  // it did not come).
  static CBuild* EnterJoesBuild(bool tutorial = false) {
    Dismiss(0, "the map's welcome");
    Dismiss(tutorial ? kEnter : kEscape, "the tutorial question");
    RunFramesUntil([] { return !TopFader(); });
    screen_input::Click(390, 430);  // Joe's restaurant
    RunFramesUntil([] { return TopBuild() && !GetSwitchingFlag(); });
    CBuild* build = TopBuild();
    if (!build) return nullptr;
    Dismiss(0, "Joe's welcome");
    RunFramesUntil([] { return !TopFader(); });
    return GetTopWindow() == build ? build : nullptr;
  }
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
