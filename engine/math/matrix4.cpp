/*
 * Builds, combines and applies transforms of the plane held in 4×4 matrices. Translate, Rotate and
 * ScaleXY each fill a fresh identity matrix and pass it to Multiply, so a new step acts on a point
 * after the steps already held. ComposeXY skips the products and writes the finished numbers.
 */
#include "engine/math/matrix4.h"

#include "engine/math/float_math.h"

void TMatrix4::SetIdentity() {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void TMatrix4::Translate(float x, float y) {
  TMatrix4 t;
  t.m[12] = x;
  t.m[13] = y;
  *this = Multiply(*this, t);
}

void TMatrix4::Rotate(float angle) {
  float c = Cosf(angle);
  float s = Sinf(angle);
  TMatrix4 t;
  t.m[0] = c;
  t.m[1] = s;
  t.m[4] = -s;
  t.m[5] = c;
  *this = Multiply(*this, t);
}

void TMatrix4::Scale(float s) { ScaleXY(s, s); }

void TMatrix4::ScaleXY(float sx, float sy) {
  TMatrix4 t;
  t.m[0] = sx;
  t.m[5] = sy;
  *this = Multiply(*this, t);
}

void TMatrix4::Compose(float s, float angle, float x, float y) { ComposeXY(angle, x, y, s, s); }

// Equals scaling, then rotating, then moving, so x and y stay unscaled: with sx 3, angle 0 and x
// 10, a point at 2 lands at 16.
void TMatrix4::ComposeXY(float angle, float x, float y, float sx, float sy) {
  float c = Cosf(angle);
  float s = Sinf(angle);
  m[0] = c * sx;
  m[1] = s * sx;
  m[4] = -s * sy;
  m[5] = c * sy;
  m[10] = 1.0f;
  m[12] = x;
  m[13] = y;
}

// The move comes first here and is itself scaled and turned: from identity, the same numbers give
// (2 + 10) × 3 = 36.
void TMatrix4::TranslateScaleRotate(float s, float angle, float x, float y) {
  Translate(x, y);
  Scale(s);
  Rotate(angle);
}

void TMatrix4::TranslateScaleRotate(float sx, float sy, float angle, float x, float y) {
  Translate(x, y);
  ScaleXY(sx, sy);
  Rotate(angle);
}

TMatrix4 TMatrix4::Multiply(const TMatrix4& a, const TMatrix4& b) {
  // A separate result lets callers assign the product to one of its own factors.
  TMatrix4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[row * 4 + k] * b.m[k * 4 + col];
      r.m[row * 4 + col] = sum;
    }
  }
  return r;
}

TVec4 TMatrix4::Transform(const TMatrix4& matrix, const TVec4& v) {
  const float* m = matrix.m;
  return {v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12],
          v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
          v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14],
          v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]};
}

void TMatrix4::TransformRect(const TMatrix4& matrix, TRect& rect) {
  TVec4 a = Transform(matrix, TVec4(static_cast<float>(rect.left), static_cast<float>(rect.top), 0, 0));
  TVec4 b = Transform(matrix, TVec4(static_cast<float>(rect.right), static_cast<float>(rect.bottom), 0, 0));
  // The corners are not put back in order: a scale of -1 leaves right below left.
  rect.left = static_cast<int32_t>(a.x);
  rect.top = static_cast<int32_t>(a.y);
  rect.right = static_cast<int32_t>(b.x);
  rect.bottom = static_cast<int32_t>(b.y);
}

bool TMatrix4::operator==(const TMatrix4& o) const {
  for (int i = 0; i < 16; ++i)
    if (m[i] != o.m[i]) return false;
  return true;
}
