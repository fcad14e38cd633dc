/*
 * Parses numbers from saved text and holds them to a range, so that the narrowing casts afterwards
 * stay defined. The public functions differ in how they parse and truncate; one shared helper
 * checks the range, picks the replacement and logs it.
 */
#include "engine/util/number_in_range.h"

#include <cmath>
#include <cstdint>

#include "engine/util/string_util.h"
#include "platform/runtime/log.h"

namespace {

// value when it lies in low..high, else the replacement, logged.
double HeldToRange(const std::string& text, double value, double low, double high, const char* what) {
  // NaN fails both comparisons and falls through to the replacement.
  if (value >= low && value <= high) return value;
  double used = value < low ? low : high;
  // NaN becomes 0 in -5..5, but 5 in 5..10.
  if (std::isnan(value)) used = (0.0 >= low && 0.0 <= high) ? 0.0 : low;
  LogError("%s=%s is damaged; %g is used", what, text.c_str(), used);
  return used;
}

}  // namespace

float ReadNumberInRange(const std::string& text, float low, float high, const char* what) {
  return static_cast<float>(HeldToRange(text, StringToFloat(text), low, high, what));
}

int32_t ReadWholeNumberInRange(const std::string& text, int32_t low, int32_t high, const char* what) {
  // The range is checked before truncation: in 0..10, "10.5" is logged and gives 10.
  return static_cast<int32_t>(std::trunc(HeldToRange(text, StringToFloat(text), low, high, what)));
}

int32_t ReadWholeNumber(const std::string& text, const char* what) {
  // Truncated before the check, so "2147483647.5" passes as 2147483647.
  const double value = std::trunc(StringToDouble(text));
  return static_cast<int32_t>(HeldToRange(text, value, INT32_MIN, INT32_MAX, what));
}

float HoldNumberInRange(float value, float low, float high, const char* what) {
  return static_cast<float>(HeldToRange(FormatString("%g", double(value)), value, low, high, what));
}
