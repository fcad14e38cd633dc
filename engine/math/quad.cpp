/*
 * Builds, moves and limits quadrilaterals, derives clip planes from their edges and tests points
 * against them. Offset works on a copy, while ClampToRect changes the quad itself.
 */
#include "engine/math/quad.h"

#include <algorithm>

TQuad::TQuad(float x1, float y1, float x2, float y2) : P0(x1, y1), P1(x1, y2), P2(x2, y1), P3(x2, y2) {}

TQuad::TQuad(const TVec2& leftTop, const TVec2& rightTop, const TVec2& leftBottom, const TVec2& rightBottom)
    : P0(leftTop), P1(leftBottom), P2(rightTop), P3(rightBottom) {}

void TQuad::ClampToRect(float x1, float y1, float x2, float y2) {
  for (TVec2* p : {&P0, &P1, &P2, &P3}) {
    p->x = std::min(std::max(p->x, x1), x2);
    p->y = std::min(std::max(p->y, y1), y2);
  }
}

TVec2 TQuad::Centre() const { return {(P0.x + P3.x) * 0.5f, (P0.y + P3.y) * 0.5f}; }

TQuad TQuad::Offset(float x, float y) const {
  TQuad q = *this;
  for (TVec2* p : {&q.P0, &q.P1, &q.P2, &q.P3}) *p = p->Add(x, y);
  return q;
}

TQuad TQuad::OffsetBack(float x, float y) const { return Offset(-x, -y); }

TVec4 TQuad::EdgePlane(float ax, float ay, float bx, float by, float cx, float cy) {
  float dx = bx - ax;
  float dy = by - ay;
  float h = dx * by - bx * dy;
  // Two equal points also give h = 0, so this return keeps the divisions below from dividing by
  // zero.
  if (h == 0.0f) return {0.0f, 0.0f, 0.0f, 1.0f};
  TVec4 plane(-dy / h, dx / h, 0.0f, -1.0f);
  // The edge x = 50 gives 0.02·x - 1, which is -0.4 at a centre of x = 30, so all signs flip.
  if (cy * plane.y + cx * plane.x - 1.0f < 0.0f) plane = TVec4(-plane.x, -plane.y, -plane.z, -plane.w);
  return plane;
}

bool IsPointInQuad(const float ys[4], const float xs[4], float x, float y) {
  bool inside = false;
  int from = 3;
  for (int to = 0; to < 4; from = to++) {
    float yf = ys[from], yt = ys[to];
    // Half-open spans count a corner shared by two edges once and skip level edges, whose yt - yf
    // would be zero.
    bool spans = (yf <= y && y < yt) || (yt <= y && y < yf);
    if (!spans) continue;
    float edgeX = xs[from] + (y - yf) * (xs[to] - xs[from]) / (yt - yf);
    if (edgeX < x) inside = !inside;
  }
  return inside;
}
