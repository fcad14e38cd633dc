#pragma once
// The engine started as the program starts it, on a fixed desktop, windowed when it
// allows, with a data folder of its own; shut down after the test.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "engine/app/application.h"
#include "engine/app/engine_frame.h"
#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "game/menus/start_up.h"
#include "platform/window/display_info.h"
#include "tests/support/test_support.h"
#include "ui/window_manager.h"

class GameStart : public ::testing::Test {
 public:
  // Animations run on the clock, so how many frames one takes depends on the machine:
  // waits for them are bounded in time, not in frames. A hang guard only: generous, so
  // that a loaded machine does not give up on a wait that would end.
  static std::chrono::steady_clock::time_point GiveUpTime() {
    return std::chrono::steady_clock::now() + std::chrono::seconds(60);
  }
  // Engine frames until done() (or the give-up time).
  template <class Done>
  static void RunFramesUntil(Done done) {
    const auto giveUp = GiveUpTime();
    while (!done() && std::chrono::steady_clock::now() < giveUp) RunEngineFrame();
  }
  static void RunFramesWhileSwitching() {
    RunFramesUntil([] { return !GetSwitchingFlag(); });
  }

 protected:
  // Full screen runs in the desktop's own mode, the only one the display offers (as a
  // display server without mode switching does): a window of the desktop's size.
  void Start(int desktopWidth, int desktopHeight, bool fullScreen = false) {
    setenv("KV_DATA_DIR", data_.path().c_str(), 1);
    TDisplayMode desktop, mode;
    desktop.width = desktopWidth;
    desktop.height = desktopHeight;
    mode.width = fullScreen ? desktopWidth : 1024;
    mode.height = fullScreen ? desktopHeight : 768;
    SetDisplayOverride(desktop, {mode});
    InstallWindowManagerLayer();
    InstallMapGameHooks();
    SetForegroundOverride(1);
    InitEngine();
    SetDefaultSettings();
    GetSettingsStore()->SetInt("fullscreen", fullScreen ? 1 : 0, "default");
    ASSERT_TRUE(CreateMainWindow(GetApplication()));
  }
  void TearDown() override {
    ShutdownEngine();
    DestroyMainWindow();
    ClearDisplayOverride();
    ClearWindowMessages();
    unsetenv("KV_DATA_DIR");
  }
  testing_support::TempDir data_;
};
