#pragma once
// Pictures made in memory, pixel by pixel, for the tests that load or draw them.

#include <cstddef>
#include <cstdint>

#include "engine/assets/image_file.h"

namespace testing_support {

// A picture filled by `pixel(x, y)` returning 0xAARRGGBB; without alpha every pixel is opaque.
template <typename F>
TImage MakeImage(int width, int height, bool alpha, F pixel) {
  TImage image;
  image.width = width;
  image.height = height;
  image.hasAlpha = alpha;
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t c = pixel(x, y);
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(c >> 16);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c);
      p[3] = alpha ? static_cast<uint8_t>(c >> 24) : 0xFF;
    }
  }
  return image;
}

}  // namespace testing_support
