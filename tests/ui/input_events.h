#pragma once
// Input records for the window tests.

#include "engine/app/input_event.h"

namespace ui_test {

// A record of the type at the point (logical or device pixels, as the caller needs).
inline TInputEvent InputAt(int32_t type, int32_t x = 0, int32_t y = 0) {
  TInputEvent event;
  event.type = type;
  event.x = x;
  event.y = y;
  return event;
}

}  // namespace ui_test
