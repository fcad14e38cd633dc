/*
 * Limits a number taken from a content file and, when that changes it, logs which file, element
 * and attribute held it. The caller gets back a number it can use and carries on with the load.
 * low must not exceed high, as std::clamp requires.
 */
#include "engine/util/content_range.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/log.h"

int32_t ClampContentNumber(int32_t value, int32_t low, int32_t high, const std::string& file,
                           const std::string& element, const char* attribute) {
  const int32_t limited = std::clamp(value, low, high);
  if (limited != value)
    LogError("%s: %s %s=%d is outside %d..%d; %d is used", file.c_str(), element.c_str(), attribute, value, low, high,
             limited);
  return limited;
}

float ClampContentFloat(float value, float low, float high, const std::string& file, const std::string& element,
                        const char* attribute) {
  // NaN is caught first: its comparisons are all false, so std::clamp would hand it back.
  const float limited = std::isnan(value) ? low : std::clamp(value, low, high);
  // NaN differs from every number, so a NaN input is logged too.
  if (limited != value)
    LogError("%s: %s %s=%g is outside %g..%g; %g is used", file.c_str(), element.c_str(), attribute,
             static_cast<double>(value), static_cast<double>(low), static_cast<double>(high),
             static_cast<double>(limited));
  return limited;
}
