#pragma once
// 4×4 float matrix, row-major, row-vector convention: a point is a row vector
// multiplied from the left (v × M), so translation lives in elements 12 and 13.
// Every "multiply" operation post-multiplies: M ← M × T.

#include "engine/math/rect.h"
#include "engine/math/vec.h"

struct TMatrix4 {
  float m[16];

  TMatrix4() { SetIdentity(); }

  float& operator[](int i) { return m[i]; }
  float operator[](int i) const { return m[i]; }

  void SetIdentity();
  void Translate(float x, float y);
  void Rotate(float angle);
  void Scale(float s);
  void ScaleXY(float sx, float sy);
  // Write rotation, scale and translation directly into elements 0, 1, 4, 5, 10, 12
  // and 13, leaving the others as they are.
  void Compose(float s, float angle, float x, float y);
  void ComposeXY(float angle, float x, float y, float sx, float sy);
  // Translate(x, y), then scale, then Rotate(angle).
  void TranslateScaleRotate(float s, float angle, float x, float y);
  void TranslateScaleRotate(float sx, float sy, float angle, float x, float y);

  static TMatrix4 Multiply(const TMatrix4& a, const TMatrix4& b);
  // v × M, all four components.
  static TVec4 Transform(const TMatrix4& matrix, const TVec4& v);
  // Transforms (left, top) and (right, bottom) as directions (w = 0, so no
  // translation) and stores the results truncated to integers.
  static void TransformRect(const TMatrix4& matrix, TRect& rect);

  bool operator==(const TMatrix4& o) const;
};
