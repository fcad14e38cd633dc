#pragma once
// A restaurant's first day loaded and started on a stand-in host, for the checks that lay
// out its order cards.

#include <string>

#include "game/level/game.h"
#include "tests/level/fake_day_host.h"

struct TFirstDayOf {
  explicit TFirstDayOf(const std::string& restaurant) {
    host.location = restaurant;
    game.LoadLevel(restaurant, &host);
    game.StartLevel(1, 0, 100, 3);
  }

  level_test::FakeDayHost host;  // outlives the day that reports to it
  CGame game;
};
