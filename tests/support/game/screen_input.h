#pragma once
// Input records handed to the program's input hook one frame at a time, and screen
// pixels read back, for the started-engine tests that play a scene.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/app/engine_frame.h"
#include "engine/app/input_event.h"
#include "game/screens/menus/start_up.h"
#include "engine/math/rect.h"
#include "engine/render/render_device.h"
#include "platform/render/gpu_device.h"

namespace screen_input {

// Every colour channel within 16 of the expected one.
inline bool Near(uint32_t argb, uint32_t expected) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 16)
      return false;
  return true;
}

// The window pixel a press goes through to reach the logical pixel (the same point in a
// 1024×768 window). The program takes a press at (x − offset) / scale, truncated, so
// this is the first window pixel at or past the logical pixel's left and top edges,
// held inside the picture. On a screen smaller than the logical one a window pixel spans
// more than one logical pixel: a logical pixel none begins on gives the next one.
inline int32_t WindowPixel(int32_t logical, int32_t offset, float scale, int32_t logicalSize) {
  const float first = std::ceil(static_cast<float>(offset) + static_cast<float>(logical) * scale);
  const float last = std::ceil(static_cast<float>(offset) + static_cast<float>(logicalSize) * scale) - 1.0f;
  return static_cast<int32_t>(std::min(first, last));
}
inline TPoint WindowPoint(int32_t x, int32_t y) {
  const TRenderDevice* device = GetRenderDevice();
  if (!device || device->Letterbox().scaleX == 0.0f || device->Letterbox().scaleY == 0.0f) return TPoint(x, y);
  const TLetterbox& box = device->Letterbox();
  return TPoint(WindowPixel(x, box.offsetX, box.scaleX, 1024), WindowPixel(y, box.offsetY, box.scaleY, 768));
}

// One mouse record at a window pixel, then one frame.
inline void SendAtWindowPixel(int32_t type, const TPoint& pixel) {
  TInputEvent event;
  event.type = type;
  event.x = pixel.x;
  event.y = pixel.y;
  HandleInputEvent(&event);
  RunEngineFrame();
}

// One mouse record at a logical point, then one frame.
inline void Send(int32_t type, int32_t x, int32_t y) { SendAtWindowPixel(type, WindowPoint(x, y)); }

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

// The key record the platform hands over when Alt+Enter is pressed.
inline TInputEvent AltEnterRecord() {
  TInputEvent event;
  event.type = TInputEvent::Key;
  event.x = 1;
  event.y = 0x201C;
  event.code = 13;
  event.flags = TInputEvent::AltEnter;
  return event;
}

inline uint32_t PixelAt(int x, int y) {
  uint32_t pixel = 0;
  GpuReadPixels(x, y, 1, 1, &pixel);
  return pixel | 0xFF000000u;
}

}  // namespace screen_input
