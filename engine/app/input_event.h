#pragma once
#include <cstdint>

// The input record the window procedure builds and hands to the game's input entry.
struct TInputEvent {
  enum Type : int32_t {
    LeftDown = 0,
    LeftUp = 1,
    MouseMove = 2,
    RightDown = 3,
    RightUp = 4,
    Character = 5,
    Key = 6,
    QuitRequest = 7,
    Shutdown = 8,
  };
  enum Flags : int32_t {
    LeftShiftFirstPress = 1,
    AltEnter = 2,
    RightControl = 4,
  };

  int32_t type = MouseMove;
  int32_t x = 0;
  int32_t y = 0;
  int32_t code = 0;
  int32_t flags = 0;
};
