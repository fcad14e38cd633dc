#include "engine/util/content_range.h"

#include <algorithm>

#include "platform/runtime/log.h"

int32_t ClampContentNumber(int32_t value, int32_t low, int32_t high, const std::string& file,
                           const std::string& element, const char* attribute) {
  const int32_t limited = std::clamp(value, low, high);
  if (limited != value)
    LogError("%s: %s %s=%d is outside %d..%d; %d is used", file.c_str(), element.c_str(), attribute, value, low, high,
             limited);
  return limited;
}
