#pragma once
// Whether a dialog draws anything outside its own panel: the screen read back with the
// dialog in place and again with it moved off the screen for one frame; every pixel
// outside the panel must be the same in both.

#include <cstdint>
#include <vector>

#include "engine/app/engine_frame.h"
#include "engine/math/rect.h"
#include "platform/render/gpu_device.h"
#include "tests/support/game/screen_input.h"
#include "ui/window.h"

namespace dialog_readback {

// The panel a popup is placed on: its window, the size of its "back" picture.
inline TRect BackRect(const TWindow& popup) { return popup.GetAbsRect(); }

inline std::vector<uint32_t> DrawnScreen() {
  RunEngineFrame();
  std::vector<uint32_t> pixels(1024 * 768);
  GpuReadPixels(0, 0, 1024, 768, pixels.data());
  return pixels;
}

// The pixels outside the panel that the dialog changes.
inline int PixelsDrawnOutside(TWindow* popup, const TRect& panel) {
  const std::vector<uint32_t> with = DrawnScreen();
  const TRect place = popup->GetRect();
  popup->SetRect(TRect(place.left + 4000, place.top, place.right + 4000, place.bottom));
  popup->UpdateRect();
  const std::vector<uint32_t> without = DrawnScreen();
  popup->SetRect(place);
  popup->UpdateRect();
  RunEngineFrame();
  int outside = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      if (x >= panel.left && x < panel.right && y >= panel.top && y < panel.bottom) continue;
      const size_t i = static_cast<size_t>(y) * 1024 + x;
      outside += screen_input::Near(with[i] | 0xFF000000u, without[i] | 0xFF000000u) ? 0 : 1;
    }
  return outside;
}

}  // namespace dialog_readback
