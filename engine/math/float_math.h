#pragma once
// Float wrappers of the math library: each computes in double precision and rounds
// the result to a 32-bit float, so every caller gets the same rounding whatever the
// compiler would do with float arguments.

#include <cmath>
#include <cstdint>

// Pi as the nearest float, and the radians of one degree.
constexpr float kPi = 3.14159265358979f;
constexpr float kRadiansPerDegree = kPi / 180.0f;

inline float Absf(float v) { return static_cast<float>(std::fabs(static_cast<double>(v))); }
inline float Cosf(float v) { return static_cast<float>(std::cos(static_cast<double>(v))); }
inline float Sinf(float v) { return static_cast<float>(std::sin(static_cast<double>(v))); }
inline float Powf(float base, float exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}
inline float Sqrtf(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }
inline float Acosf(float v) { return static_cast<float>(std::acos(static_cast<double>(v))); }

// The integer part of v (truncated toward zero), limited to the int32 range; NaN gives 0.
inline int32_t TruncToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int32_t>(v);
}
