#pragma once
// The logical screen (1024×768) read back from the drawing target, each pixel made
// opaque, and kept as "snapshots/<file>.png" in the build folder for a person to look at.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/image_file.h"
#include "platform/render/gpu_device.h"
#include "tests/support/test_support.h"

namespace ui_test {

inline std::vector<uint32_t> ReadBackScreen(const std::string& file) {
  std::vector<uint32_t> pixels(1024 * 768);
  GpuReadPixels(0, 0, 1024, 768, pixels.data());
  TImage image;
  image.width = 1024;
  image.height = 768;
  image.rgba.resize(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] |= 0xFF000000u;
    image.rgba[i * 4 + 0] = static_cast<uint8_t>(pixels[i] >> 16);
    image.rgba[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    image.rgba[i * 4 + 2] = static_cast<uint8_t>(pixels[i]);
    image.rgba[i * 4 + 3] = 0xFF;
  }
  const std::filesystem::path folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);
  WritePngFile((folder / (file + ".png")).string(), image);
  return pixels;
}

// The read-back pixel at (x, y) of the logical screen.
inline uint32_t ScreenPixel(const std::vector<uint32_t>& screen, int x, int y) {
  return screen[static_cast<size_t>(y) * 1024 + x];
}

// Every colour channel within 24 of the expected one.
inline bool NearColour(uint32_t argb, uint32_t expected) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 24)
      return false;
  return true;
}

// Whether any pixel of row y between x0 and x1 is near the colour.
inline bool RowShows(const std::vector<uint32_t>& screen, int y, int x0, int x1, uint32_t colour) {
  for (int x = x0; x <= x1; ++x)
    if (NearColour(ScreenPixel(screen, x, y), colour)) return true;
  return false;
}

}  // namespace ui_test
