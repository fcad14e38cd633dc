#pragma once
// Tests and operations on integer points and rectangles (right and bottom exclusive).

#include <algorithm>

#include "engine/math/rect.h"

inline bool PointsEqual(const TPoint& a, const TPoint& b) { return a.x == b.x && a.y == b.y; }

// Touching edges count as overlapping.
inline bool RectsOverlap(const TRect& a, const TRect& b) {
  return !(a.right < b.left || a.bottom < b.top || b.right < a.left || b.bottom < a.top);
}

// The common part; empty (see IsRectEmpty) when the two do not meet.
inline TRect IntersectRect(const TRect& a, const TRect& b) {
  return TRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom));
}

inline bool IsRectEmpty(const TRect& r) { return !(r.left < r.right && r.top < r.bottom); }
