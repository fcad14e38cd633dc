#include "game/screens/menus/start_up.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/application.h"
#include "engine/app/engine_main.h"
#include "engine/app/input_event.h"
#include "engine/app/window_layer.h"
#include "engine/render/render_device.h"
#include "engine/settings/settings.h"
#include "platform/window/display_info.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/game/screen_input.h"
#include "tests/support/test_support.h"
#include "ui/cursors.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

TEST_F(GameStart, AltEnterSwitchesModeBothWays) {
  Start(1920, 1080);
  EXPECT_EQ(GetApplication()->GetConfig("Fullscreen"), "0");
  ASSERT_FALSE(IsPlatformWindowFullscreen(GetMainWindow()));
  TInputEvent event = screen_input::AltEnterRecord();
  HandleInputEvent(&event);
  EXPECT_TRUE(GetSettingsStore()->IsFullscreen());
  EXPECT_TRUE(IsPlatformWindowFullscreen(GetMainWindow()));
  HandleInputEvent(&event);
  EXPECT_FALSE(GetSettingsStore()->IsFullscreen());
  EXPECT_FALSE(IsPlatformWindowFullscreen(GetMainWindow()));
}

TEST_F(GameStart, AltEnterKeepsFullScreenOnASmallDesktop) {
  Start(1024, 768);
  ASSERT_TRUE(GetSettingsStore()->IsFullscreen());
  TInputEvent event = screen_input::AltEnterRecord();
  HandleInputEvent(&event);
  EXPECT_TRUE(GetSettingsStore()->IsFullscreen());
  EXPECT_TRUE(IsPlatformWindowFullscreen(GetMainWindow()));
}

TEST_F(GameStart, QuitRequestAsksFirstAndYesShutsDownAndEndsTheLoop) {
  Start(1920, 1080);
  ClearWindowMessages();
  TInputEvent event;
  event.type = TInputEvent::QuitRequest;
  HandleInputEvent(&event);
  ASSERT_NE(GetWindowManager(), nullptr);
  auto* fader = CastByTag<TWindowFader>(GetExclusiveWindow());
  ASSERT_NE(fader, nullptr);
  ASSERT_EQ(fader->Wrapped().size(), 1u);
  EXPECT_EQ(fader->Wrapped()[0]->GetName(), "confirm");
  // A second request while it is open opens nothing more.
  const size_t windows = TopLevelWindows().size();
  HandleInputEvent(&event);
  EXPECT_EQ(TopLevelWindows().size(), windows);

  for (int i = 0; i < 10; ++i) WindowLayerUpdate(0.05f);  // the dialog comes in
  TInputEvent enter;
  enter.type = TInputEvent::Key;
  enter.code = 13;
  HandleInputEvent(&enter);
  EXPECT_EQ(GetSettingsStore(), nullptr);
  EXPECT_EQ(GetWindowManager(), nullptr);
  TMessage message;
  ASSERT_TRUE(PeekWindowMessage(&message));
  EXPECT_EQ(message.message, WM_QUIT);
}

// Mends (the cursors): up arrows asked for a cursor "arrow_top" that did not exist.
TEST_F(GameStart, LogoOpensAndQuitWaitsForAModalDialog) {
  Start(1920, 1080);
  ASSERT_FALSE(TopLevelWindows().empty());
  EXPECT_EQ(TopLevelWindows().front()->GetName(), "logo");
  EXPECT_EQ(GetCursor(), "default");
  // Up arrows ask for "arrow_top"; the up cursor answers to both names.
  for (const char* name : {"arrow_up", "arrow_top", "arrow_left"}) {
    SetCursor(name);
    EXPECT_EQ(GetCursor(), name);
  }
  SetCursor("default");

  auto* fader = new TWindowFader("effects/window_menu.xml", "effects/fade.xml");
  SetExclusiveWindow(fader);
  TInputEvent event;
  event.type = TInputEvent::QuitRequest;
  HandleInputEvent(&event);
  EXPECT_EQ(GetExclusiveWindow(), fader);
  EXPECT_EQ(TopLevelWindows().back(), fader);

  CloseWindow(fader);  // no longer exclusive
  HandleInputEvent(&event);
  ASSERT_NE(GetExclusiveWindow(), nullptr);
  EXPECT_NE(GetExclusiveWindow(), fader);
}

// The cursor "default" is chosen once the cursors are loaded behind the logo, so a
// blocked and unblocked mouse (the wild-click alert) shows the system arrow again.
TEST_F(GameStart, TheDefaultCursorChosenAfterTheCursorsLoadBringsTheArrowBackAfterABlock) {
  finishMenuResources_ = false;
  Start(1920, 1080);
  RunFramesUntil([] { return !MenuResourcesPending(); });
  BlockMouse();
  EXPECT_EQ(GetCursor(), "none");
  UnblockMouse();
  EXPECT_EQ(GetCursor(), "default");
}
