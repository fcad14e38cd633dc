#pragma once
#include <cstdint>

// Integer point: window and mouse coordinates.
struct TPoint {
  int32_t x = 0;
  int32_t y = 0;

  TPoint() = default;
  TPoint(int32_t x_, int32_t y_) : x(x_), y(y_) {}
  bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
};

// Integer rectangle; right and bottom are exclusive. Window and hit rectangles.
struct TRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  TRect() = default;
  TRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

  bool Contains(const TPoint& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
  bool operator==(const TRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
