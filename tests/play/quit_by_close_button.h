#pragma once
// The program quit as a player quits it: the window's close button asks, "yes" (the
// Enter key) answers, and the program shuts down and leaves the loop. A dialog that
// holds the screen keeps the close button from asking; the caller answers it first.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/app/input_event.h"
#include "game/screens/menus/start_up.h"
#include "platform/window/main_window.h"
#include "platform/window/sdl_window.h"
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

// The window system's close event (the title bar's button, Alt+F4) on a window that does
// not hold the input focus, as on an X server with no window manager: the program asks
// nothing and quits at once, whatever dialog or fade is under way.
inline void QuitByCloseEvent() {
  SetForegroundOverride(0);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(SdlWindowOf(GetMainWindow()));
  SDL_PushEvent(&close);
  TMessage message;
  for (int polls = 0; polls < 100 && GetWindowManager() && PeekWindowMessage(&message); ++polls) {
    if (message.message != WM_QUIT) DispatchWindowMessage(GetMainWindow(), message);
  }
  SetForegroundOverride(1);
  EXPECT_EQ(GetWindowManager(), nullptr) << "the close event quits";
  DestroyMainWindow();
  ClearWindowMessages();
}

}  // namespace quit_by_close_button
