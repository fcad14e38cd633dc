#pragma once
// The started engine, windowed 1024×768 on a 1920×1080 desktop, with a build room open
// over a new game's progress: the logo pictures closed, the room loaded and opened, one
// frame run.

#include <gtest/gtest.h>

#include <optional>

#include "engine/app/engine_frame.h"
#include "engine/settings/game_progress.h"
#include "game/quest/build.h"
#include "tests/support/game/game_start_fixture.h"

class BuildRoomStart : public GameStart {
 protected:
  // The room `name` on top; the purse holds `money` when given.
  void OpenBuildRoom(const char* name, std::optional<float> money = std::nullopt) {
    Start(1920, 1080);  // windowed 1024×768: screen pixels are logical pixels
    for (TWindow* window : TopLevelWindows()) CloseWindow(window);
    TGameProgress* progress = StartGameProgress(*GetSettingsStore());
    if (money) progress->mMoney = *money;
    build_ = new CBuild;
    build_->LoadBuild(name);
    OpenWindow(build_);
    RunEngineFrame();
  }
  void TearDown() override {
    EndGameProgress();
    GameStart::TearDown();
  }

  CBuild* build_ = nullptr;
};
