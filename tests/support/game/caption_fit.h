#pragma once
// A button's caption against its face, read back from a drawn frame: the face's columns
// across the button's middle row, the caption's white columns over the whole button.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/math/rect.h"

namespace caption_fit {

inline bool IsCaptionWhite(uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) >= 235 && ((pixel >> 8) & 0xFF) >= 235 && (pixel & 0xFF) >= 235;
}

// The buttons' tomato face (normal or under the pointer), not its darker rim.
inline bool IsFace(uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return r >= 215 && g >= 70 && g <= 125 && b <= 90;
}

struct TCaptionFit {
  int faceLeft = 0, faceRight = 0;        // the face across the button's middle row
  int captionLeft = 0, captionRight = 0;  // the caption's white over the button
  int LeftMargin() const { return captionLeft - faceLeft; }
  int RightMargin() const { return faceRight - captionRight; }
  bool Drawn() const { return faceLeft < faceRight && captionLeft < captionRight; }
};

// The caption and the face of the button placed at `button` on a 1024-wide frame.
inline TCaptionFit ReadCaptionFit(const std::vector<uint32_t>& frame, const TRect& button) {
  TCaptionFit fit{button.right, button.left, button.right, button.left};
  const int middle = (button.top + button.bottom) / 2;
  for (int x = button.left; x < button.right; ++x)
    if (IsFace(frame[static_cast<size_t>(middle) * 1024 + x])) {
      fit.faceLeft = std::min(fit.faceLeft, x);
      fit.faceRight = std::max(fit.faceRight, x + 1);
    }
  for (int y = button.top; y < button.bottom; ++y)
    for (int x = button.left; x < button.right; ++x)
      if (IsCaptionWhite(frame[static_cast<size_t>(y) * 1024 + x])) {
        fit.captionLeft = std::min(fit.captionLeft, x);
        fit.captionRight = std::max(fit.captionRight, x + 1);
      }
  return fit;
}

}  // namespace caption_fit
