/*
 * Clips a triangle as a polygon and measures what is left in pixels. TrianglePixelArea takes the
 * corners to world space, cuts them by the enabled planes there, projects them, cuts by the
 * target's four edges and only then divides by w. Cut rewrites the one polygon in place, so the
 * order of steps decides in which space its distances are measured.
 */
#include "platform/render/pixel_count.h"

#include <cmath>
#include <initializer_list>

namespace {

struct TPoint4 {
  float v[4];
};

// At most 3 corners + 4 plane cuts + 4 edge cuts.
constexpr int kMaxCorners = 16;

// Corners in order around the outline: each joins the next, and the last joins the first.
struct TPolygon {
  TPoint4 corners[kMaxCorners];
  int count = 0;
};

TPoint4 Transform(const float* m, const TPoint4& p) {
  TPoint4 out{};
  for (int c = 0; c < 4; ++c)
    out.v[c] = p.v[0] * m[0 * 4 + c] + p.v[1] * m[1 * 4 + c] + p.v[2] * m[2 * 4 + c] + p.v[3] * m[3 * 4 + c];
  return out;
}

// Keeps the part where distance(p) >= 0.
template <class Distance>
void Cut(TPolygon* polygon, Distance distance) {
  TPolygon kept;
  // One edge can add two corners, so stopping at 15 keeps the last write within the 16.
  for (int i = 0; i < polygon->count && kept.count < kMaxCorners - 1; ++i) {
    const TPoint4& from = polygon->corners[i];
    const TPoint4& to = polygon->corners[(i + 1) % polygon->count];
    const float dFrom = distance(from), dTo = distance(to);
    if (dFrom >= 0.0f) kept.corners[kept.count++] = from;
    if ((dFrom >= 0.0f) != (dTo >= 0.0f)) {
      // The signs differ here, so the divisor is not zero: distances 3 and -1 give t = 3 / 4.
      const float t = dFrom / (dFrom - dTo);
      TPoint4 cut{};
      for (int k = 0; k < 4; ++k) cut.v[k] = from.v[k] + t * (to.v[k] - from.v[k]);
      kept.corners[kept.count++] = cut;
    }
  }
  *polygon = kept;
}

}  // namespace

double TrianglePixelArea(const TPixelCountState& state, const TGpuVertex& a, const TGpuVertex& b, const TGpuVertex& c) {
  if (state.width <= 0 || state.height <= 0) return 0.0;
  TPolygon polygon;
  for (const TGpuVertex* v : {&a, &b, &c})
    polygon.corners[polygon.count++] = Transform(state.world, {{v->x, v->y, v->z, 1.0f}});
  for (int p = 0; p < 4 && polygon.count >= 3; ++p) {
    if (!(state.planeMask & (1u << p))) continue;
    const float* plane = state.planes + p * 4;
    Cut(&polygon, [plane](const TPoint4& w) {
      return plane[0] * w.v[0] + plane[1] * w.v[1] + plane[2] * w.v[2] + plane[3] * w.v[3];
    });
  }
  for (int i = 0; i < polygon.count; ++i) {
    TPoint4& p = polygon.corners[i];
    p = Transform(state.viewProjection, p);
    // Pixel centres on integer coordinates, as the vertex shader shifts them.
    p.v[0] += p.v[3] / float(state.width);
    // Scaled by w because the division comes later: it leaves 1 / height, half of a pixel's 2 /
    // height.
    p.v[1] -= p.v[3] / float(state.height);
  }
  // The target's edges in clip space: -w <= x <= w, -w <= y <= w.
  Cut(&polygon, [](const TPoint4& p) { return p.v[3] + p.v[0]; });
  Cut(&polygon, [](const TPoint4& p) { return p.v[3] - p.v[0]; });
  Cut(&polygon, [](const TPoint4& p) { return p.v[3] + p.v[1]; });
  Cut(&polygon, [](const TPoint4& p) { return p.v[3] - p.v[1]; });
  if (polygon.count < 3) return 0.0;
  // Shoelace sum, whose sign follows the winding. The whole target, with corners at ±1, gives 8,
  // and 8 × 0.5 / 4 leaves width × height.
  double twiceArea = 0.0;
  for (int i = 0; i < polygon.count; ++i) {
    const TPoint4& p = polygon.corners[i];
    const TPoint4& q = polygon.corners[(i + 1) % polygon.count];
    // The edge cuts leave w >= |x|, which still admits w = 0, and that has no quotient.
    if (p.v[3] <= 0.0f || q.v[3] <= 0.0f) return 0.0;
    const double px = p.v[0] / p.v[3], py = p.v[1] / p.v[3];
    const double qx = q.v[0] / q.v[3], qy = q.v[1] / q.v[3];
    twiceArea += px * qy - qx * py;
  }
  // Normalised device units (2 × 2) to the target's pixels.
  return std::fabs(twiceArea) * 0.5 * state.width * state.height / 4.0;
}
