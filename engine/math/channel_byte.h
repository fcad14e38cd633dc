#pragma once
// A colour channel or alpha as a byte: held to 0..255 and truncated, a value that is not
// a number as 0. Converting such a float unheld would be undefined, and a large one
// would wrap to a faint colour.

#include <algorithm>
#include <cmath>
#include <cstdint>

inline uint32_t ChannelByte(float value) {
  if (std::isnan(value)) return 0;
  return static_cast<uint32_t>(std::clamp(value, 0.0f, 255.0f));
}
