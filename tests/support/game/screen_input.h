#pragma once
// Input records handed to the program's input hook one frame at a time, and screen
// pixels read back, for the started-engine tests that play a scene.

#include <cstdint>
#include <cstdlib>

#include "engine/app/engine_frame.h"
#include "engine/app/input_event.h"
#include "game/menus/start_up.h"
#include "platform/render/gpu_device.h"

namespace screen_input {

// Every colour channel within 16 of the expected one.
inline bool Near(uint32_t argb, uint32_t expected) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 16)
      return false;
  return true;
}

// One mouse record, then one frame.
inline void Send(int32_t type, int32_t x, int32_t y) {
  TInputEvent event;
  event.type = type;
  event.x = x;
  event.y = y;
  HandleInputEvent(&event);
  RunEngineFrame();
}

// A click: the pointer comes over the point, then the button goes down and up.
inline void Click(int32_t x, int32_t y) {
  Send(TInputEvent::MouseMove, x, y);
  Send(TInputEvent::LeftDown, x, y);
  Send(TInputEvent::LeftUp, x, y);
}

// One key press, then one frame.
inline void Key(int32_t code) {
  TInputEvent event;
  event.type = TInputEvent::Key;
  event.x = 1;
  event.code = code;
  HandleInputEvent(&event);
  RunEngineFrame();
}

inline uint32_t PixelAt(int x, int y) {
  uint32_t pixel = 0;
  GpuReadPixels(x, y, 1, 1, &pixel);
  return pixel | 0xFF000000u;
}

}  // namespace screen_input
