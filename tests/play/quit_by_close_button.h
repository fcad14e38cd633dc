#pragma once
// The program quit as a player quits it: the window's close button asks, "yes" (the
// Enter key) answers, and the program shuts down and leaves the loop. A dialog that
// holds the screen keeps the close button from asking; the caller answers it first.

#include <gtest/gtest.h>

#include "engine/app/input_event.h"
#include "game/menus/start_up.h"
#include "platform/window/main_window.h"
#include "tests/play/day_player_bot.h"
#include "tests/support/game/screen_input.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace quit_by_close_button {

// True once the program quit; false when the close button asked nothing (a dialog
// held the screen). The main window is gone afterwards, as at the program's end.
inline bool Quit() {
  TInputEvent request;
  request.type = TInputEvent::QuitRequest;
  HandleInputEvent(&request);
  auto asked = [] {
    auto* fader = CastByTag<TWindowFader>(GetTopFader());
    return fader && fader->FindWindow("confirm");
  };
  for (int frame = 0; frame < 20 && !asked(); ++frame) day_bot::Frame();
  if (!asked()) return false;
  day_bot::Frames(10);  // the confirmation comes in
  screen_input::Key(13);
  EXPECT_EQ(GetWindowManager(), nullptr) << "\"yes\" quits";
  DestroyMainWindow();
  ClearWindowMessages();
  return true;
}

}  // namespace quit_by_close_button
