#pragma once
// The started engine opened on the demo map "brooklin" through its start hook, in a
// 1024×768 window, so screen points are map points.

#include <cstdlib>

#include "tests/map/game_start_fixture.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

class MapPlayStart : public GameStart {
 protected:
  void SetUp() override {
    setenv("KV_OPEN_MAP", "brooklin", 1);
    Start(1920, 1080);
  }
  void TearDown() override {
    unsetenv("KV_OPEN_MAP");
    GameStart::TearDown();
  }
  static TWindowFader* TopFader() { return CastByTag<TWindowFader>(GetTopFader()); }
};
