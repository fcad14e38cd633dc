#pragma once
// The render vertex: position, ARGB colour, texture coordinates; 24 bytes, no padding.

#include <cstdint>

struct TVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  uint32_t colour = 0;  // ARGB, alpha in the top byte
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(TVertex) == 24, "TVertex must stay 24 bytes");

// The four bytes in memory order blue, green, red, alpha: ARGB as a little-endian value.
constexpr uint32_t PackColour(uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha) {
  return static_cast<uint32_t>(blue) | (static_cast<uint32_t>(green) << 8) |
         (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(alpha) << 24);
}
