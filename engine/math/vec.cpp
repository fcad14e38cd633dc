#include "engine/math/vec.h"

#include <algorithm>
#include <cmath>

#include "engine/math/float_math.h"

float Vec2Length(const TVec2& v) { return Powf(v.x * v.x + v.y * v.y, 0.5f); }

TVec2 Vec2Normalize(TVec2& v) {
  float length = Vec2Length(v);
  // The length's integer part is held to the int range: a length past it (a damaged
  // line's end points) would make the conversion undefined.
  if (TruncToInt(length) == 0) return v;
  v.x /= length;
  v.y /= length;
  return v;
}

float Vec2Angle(const TVec2& v) {
  TVec2 n = v;
  Vec2Normalize(n);
  // Float rounding can leave |x| a hair above 1; acos would give NaN there.
  double x = std::clamp(static_cast<double>(n.x), -1.0, 1.0);
  if (x > 0.0) {
    if (n.y > 0.0f) return static_cast<float>(std::acos(x));
    return static_cast<float>(6.2831853 - std::acos(x));
  }
  if (n.y > 0.0f) return static_cast<float>(3.14159265 - std::acos(std::fabs(x)));
  return static_cast<float>(3.14159265 + std::acos(std::fabs(x)));
}

void RotateVec2(TVec2& v, float angle) {
  float c = Cosf(-angle);
  float s = Sinf(-angle);
  float x = v.x * c + v.y * s;
  float y = v.y * c - v.x * s;
  v.x = x;
  v.y = y;
}
