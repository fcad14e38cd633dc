#pragma once
// The started engine opened on the demo map "brooklin" through its start hook, in a
// 1024×768 window, so screen points are map points.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "engine/settings/settings.h"
#include "game/quest/build.h"
#include "game/screens/dialogs/popup.h"
#include "platform/runtime/frame_step.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/game/screen_input.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

class MapPlayStart : public GameStart {
 protected:
  void SetUp() override {
    setenv("KV_OPEN_MAP", "brooklin", 1);
    StartEngine();
  }
  virtual void StartEngine() { Start(1920, 1080); }
  // In place of SetUp's start: a player "Mira" whose game mode is already chosen, saved
  // before the program starts, so the main menu's "Play" loads the map at once. Windowed
  // 1024×768, so screen pixels are logical pixels.
  void StartAsPlayerWithMode(const char* mode) {
    setenv("KV_DATA_DIR", data_.path().c_str(), 1);
    {
      TSettings store;
      store.SetString("kestrivon_visited", "true", "default");
      store.AddUser("Mira");
      store.SetString("Mira_game_mode", mode, "default");
      store.SetCurrentUser("Mira");
      store.Save();
    }
    Start(1920, 1080);
  }
  void TearDown() override {
    unsetenv("KV_OPEN_MAP");
    GameStart::TearDown();
  }
  static TWindowFader* TopFader() { return CastByTag<TWindowFader>(GetTopFader()); }
  static constexpr int32_t kEnter = 13;
  static constexpr int32_t kEscape = 27;

  // The popup of the top fader while it shows or is shown; a fader that already hides
  // holds the popup just dismissed, not the next one.
  static TWindow* ShowingPopup() {
    TWindowFader* fader = TopFader();
    if (!fader || fader->IsFinished() || fader->IsHideRequested() ||
        fader->GetAnimator().GetCurrentAnimationName() == "hide")
      return nullptr;
    if (TWindow* wrapped = fader->FindWindow("popup")) return wrapped;
    return fader->FindChild("popup");
  }
  // A popup is up: frames until it has settled, then a key (or, with key 0, a click)
  // takes it away (another may follow it at once).
  static void Dismiss(int32_t key, const char* what) {
    SCOPED_TRACE(what);
    RunFramesUntil([] { return ShowingPopup() != nullptr; });
    ASSERT_NE(ShowingPopup(), nullptr);
    TSafePointer<TWindow*> popup(ShowingPopup());
    // Live first: a loaded machine may take longer than the settling time to fade it in,
    // and a key or click before that does not reach it.
    RunFramesUntil([&popup] {
      auto* live = dynamic_cast<CPopup*>(popup.Get());
      return popup.IsNull() || !live || live->IsStarted() || !live->GetAnimator().GetAnimation("start");
    });
    RunGameTime(600);
    // Input reaches the popup only once the fader has made it its child.
    RunFramesUntil([&popup] { return popup.IsNull() || (TopFader() && TopFader()->FindChild("popup") == popup.Get()); });
    if (key) {
      screen_input::Key(key);
    } else {
      screen_input::Click(100, 700);
    }
    RunFramesUntil([&popup] { return popup.IsNull(); });
    ASSERT_TRUE(popup.IsNull());
  }
  static CBuild* TopBuild() { return CastByTag<CBuild>(GetTopWindow()); }
  // The map's welcome and tutorial question answered ("yes" with tutorial, else "no"),
  // Joe's restaurant clicked and its welcome clicked away (the tools stay closed):
  // the build on top (null when it did not come).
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
};
