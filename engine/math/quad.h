#pragma once
// Clip quadrilateral of the render device. Corners are stored in triangle-strip
// order: P0 left-top, P1 left-bottom, P2 right-top, P3 right-bottom.

#include "engine/math/vec.h"

struct TQuad {
  TVec2 P0, P1, P2, P3;

  TQuad() = default;
  // Axis-aligned quad from two corners.
  TQuad(float x1, float y1, float x2, float y2);
  // Corners in reading order (left-top, right-top, left-bottom, right-bottom).
  TQuad(const TVec2& leftTop, const TVec2& rightTop, const TVec2& leftBottom, const TVec2& rightBottom);

  // Raises every x to at least x1, then lowers it to at most x2; y likewise.
  void ClampToRect(float x1, float y1, float x2, float y2);
  TVec2 Centre() const;
  TQuad Offset(float x, float y) const;      // moved by (+x, +y)
  TQuad OffsetBack(float x, float y) const;  // moved by (-x, -y)

  // Clip plane (a, b, c, d) of the line through a and b, oriented so that centre lies
  // on the kept (non-negative) side: a·x + b·y + d = 0 on the line. A line through the
  // origin gives (0, 0, 0, 1), which never clips.
  static TVec4 EdgePlane(float ax, float ay, float bx, float by, float cx, float cy);
};

// Even-odd crossing test over the polygon 3→0, 0→1, 1→2, 2→3. A point exactly on a
// left edge is outside (an edge counts only where its x is less than the point's).
bool IsPointInQuad(const float ys[4], const float xs[4], float x, float y);
