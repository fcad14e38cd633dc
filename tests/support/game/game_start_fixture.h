#pragma once
// The engine started as the program starts it, on a fixed desktop, windowed when it
// allows, with a data folder of its own; shut down after the test.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/app/application.h"
#include "engine/app/engine_frame.h"
#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "game/screens/dialogs/popup.h"
#include "game/screens/menus/menu_resources.h"
#include "game/screens/menus/start_up.h"
#include "platform/runtime/frame_step.h"
#include "platform/window/display_info.h"
#include "tests/support/test_support.h"
#include "ui/cursors.h"
#include "ui/window_manager.h"

class GameStart : public ::testing::Test {
 public:
  // Every frame advances the game by this step, so a wait for an animation takes the
  // same frames on any machine, however loaded.
  static constexpr int kFrameStepMs = 40;
  // A hang guard only: generous, so that a loaded machine does not give up on a wait
  // that would end.
  static std::chrono::steady_clock::time_point GiveUpTime() {
    return std::chrono::steady_clock::now() + std::chrono::seconds(60);
  }
  // Engine frames until done(); a wait that reaches the give-up time fails the test and
  // says what was on top.
  template <class Done>
  static void RunFramesUntil(Done done) {
    const auto giveUp = GiveUpTime();
    while (!done() && std::chrono::steady_clock::now() < giveUp) RunEngineFrame();
    if (!done()) ADD_FAILURE() << "a wait for the game gave up; on top: " << DescribeTop();
  }
  static std::string DescribeTop() {
    std::string top = GetTopWindow() ? "window \"" + GetTopWindow()->GetName() + "\"" : "no window";
    if (TWindow* fader = GetTopFader()) {
      top += ", a fader holding";
      for (TWindow* child : fader->Children()) {
        auto* popup = CastByTag<TPopupWindow>(child);
        top += " \"" + (popup ? popup->GetPopupId() : child->GetName()) + "\"";
      }
    }
    return top;
  }
  // Frames for `gameMs` of the game's clock: a count of fixed steps, so an animation has
  // run as far on a loaded machine as on an idle one.
  static void RunGameTime(int gameMs) {
    const int step = FixedFrameStepMs();
    if (step <= 0) {
      ADD_FAILURE() << "game time needs the fixed frame step";
      return;
    }
    for (int passed = 0; passed < gameMs; passed += step) RunEngineFrame();
  }
  static void RunFramesWhileSwitching() {
    RunFramesUntil([] { return !GetSwitchingFlag(); });
  }

 protected:
  // Full screen runs in the desktop's own mode, the only one the display offers (as a
  // display server without mode switching does): a window of the desktop's size.
  void Start(int desktopWidth, int desktopHeight, bool fullScreen = false) {
    // An engine shut down earlier in this program leaves what it was doing in the
    // process: a switch or a mouse block cut off by the shutdown, and the pointer's last
    // point. Started on them, the engine waited for the switch for ever, dropped every
    // click, or lit the button under the old point. A start begins as in a new process.
    SetSwitchingFlag(false);
    UnblockMouse();
    StoreCursorPosition(0, 0);
    setenv("KV_DATA_DIR", data_.path().c_str(), 1);
    SetFixedFrameStepMs(frameStepMs_);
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
    BeforeMainWindow();
    ASSERT_TRUE(CreateMainWindow(GetApplication()));
    // The menus' resources load behind the logo; tests that open screens without
    // playing the logo through get them at once.
    if (finishMenuResources_) FinishMenuResources();
  }
  // Runs once the settings are in place, before the main window is made: where a fixture
  // sets the player's marks or seeds the random numbers for the whole start.
  virtual void BeforeMainWindow() {}
  void TearDown() override {
    SetFixedFrameStepMs(-1);
    ShutdownEngine();
    DestroyMainWindow();
    ClearDisplayOverride();
    ClearWindowMessages();
    unsetenv("KV_DATA_DIR");
  }
  testing_support::TempDir data_;
  int frameStepMs_ = kFrameStepMs;  // a fixture may choose its own step before Start
  bool finishMenuResources_ = true;  // false: they load as in the program, over the logo's frames
};
