/*
 * Checks the 2D maths against values worked out by hand: vectors, 4 × 4 matrices, quads and the
 * packed vertex layout. The matrix tests treat points as row vectors, so in a product the left
 * factor acts first. Tolerances are used where trigonometry or division rounds, and exact equality
 * where the arithmetic is exact.
 */
#include <gtest/gtest.h>

#include "engine/math/matrix4.h"
#include "engine/math/quad.h"
#include "engine/math/vertex.h"

TEST(Vec2, NormalizeAndAngleFollowTheirShortVectorRule) {
  struct Case {
    TVec2 in;
    TVec2 normalised;
    float angle;
  } cases[] = {
      {{3, 4}, {0.6f, 0.8f}, 0.9272952f},
      {{0.5f, 0}, {0.5f, 0}, 6.2831853f - 1.0471976f},  // short: acos of the raw 0.5
      {{0, 1}, {0, 1}, 1.5707963f},
      {{1, 0}, {1, 0}, 6.2831853f},  // y <= 0 picks 2π - acos(1), not 0
      {{0, 0}, {0, 0}, 3.14159265f + 1.5707963f},
      {{-2, -2}, {-0.7071068f, -0.7071068f}, 3.14159265f + 0.7853982f},
      {{-2, 2}, {-0.7071068f, 0.7071068f}, 3.14159265f - 0.7853982f},
      // A length past the int range (a damaged line's end points): normalised as any long
      // vector, not an undefined conversion of the length.
      {{3e9f, 4e9f}, {0.6f, 0.8f}, 0.9272952f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
    TVec2 v = c.in;
    // Vec2Normalize changes its argument and also returns the result, so both are compared.
    TVec2 r = Vec2Normalize(v);
    EXPECT_NEAR(v.x, c.normalised.x, 1e-6);
    EXPECT_NEAR(v.y, c.normalised.y, 1e-6);
    EXPECT_EQ(r, v);
    // The angle is taken from the untouched input: (3, 4) must still give acos(0.6), so Vec2Angle
    // applies the length rule itself.
    EXPECT_NEAR(Vec2Angle(c.in), c.angle, 1e-5);
  }
}

TEST(Vec2, RotateTurnsLikeTheMatrix) {
  TVec2 v(1, 0);
  RotateVec2(v, 1.5707963f);
  EXPECT_NEAR(v.x, 0, 1e-6);
  EXPECT_NEAR(v.y, 1, 1e-6);
  TMatrix4 m;
  m.Rotate(0.3f);
  TVec2 w(2, 5);
  RotateVec2(w, 0.3f);
  TVec4 r = TMatrix4::Transform(m, TVec4(2, 5, 0, 1));
  EXPECT_NEAR(w.x, r.x, 1e-5);
  EXPECT_NEAR(w.y, r.y, 1e-5);
}

TEST(Vec4, DefaultsAndWidening) {
  TVec4 d;
  EXPECT_EQ(d.w, 1.0f);
  TVec4 from2(TVec2(2, 3));
  EXPECT_EQ(from2.z, 0.0f);
  EXPECT_EQ(from2.w, 1.0f);
}

TEST(Matrix4, ComposedTransformMatchesHandComputedRotationAndTranslation) {
  TMatrix4 m;
  m.ComposeXY(1.5707963f, 10, 20, 2, 3);
  // (1, 1) scaled to (2, 3), turned a quarter (x' = x·c − y·s, y' = x·s + y·c), moved.
  TVec4 p = TMatrix4::Transform(m, TVec4(1, 1, 0, 1));
  // (2, 3) turns to (-3, 2), and the move then gives (7, 22).
  EXPECT_NEAR(p.x, 10 - 3, 1e-5);
  EXPECT_NEAR(p.y, 20 + 2, 1e-5);

  TMatrix4 t;
  // (1, 0) moves to (11, 20), doubles to (22, 40) and turns to (-40, 22); another order of steps
  // would give a different point.
  t.TranslateScaleRotate(2.0f, 1.5707963f, 10, 20);
  TVec4 q = TMatrix4::Transform(t, TVec4(1, 0, 0, 1));
  // Post-multiplied: v × T × S × R — translation is applied first, then scale, then rotation.
  EXPECT_NEAR(q.x, -40, 1e-4);
  EXPECT_NEAR(q.y, 22, 1e-4);
}

TEST(Matrix4, MultiplyIsRowByColumnAndCopiesStandAlone) {
  TMatrix4 a, b;
  for (int i = 0; i < 16; ++i) {
    a[i] = static_cast<float>(i);
    // Column 1 of b is entries 1, 5, 9 and 13, holding 1, 2, 0 and 1, so r[1] is 5. Swapped
    // operands would give 23, so the check also fixes the order.
    b[i] = static_cast<float>(i % 3);
  }
  TMatrix4 r = TMatrix4::Multiply(a, b);
  EXPECT_EQ(r[1], 0 * 1 + 1 * 2 + 2 * 0 + 3 * 1);  // row 0 · column 1
  TMatrix4 copy = r;
  r[1] = 99;
  EXPECT_EQ(copy[1], 5);

  TRect rect(10, 20, 30, 40);
  TMatrix4 moved;
  moved.Translate(100, 100);
  moved.Scale(2);
  TMatrix4::TransformRect(moved, rect);
  EXPECT_EQ(rect.left, 20);  // directions only: no translation
  EXPECT_EQ(rect.bottom, 80);
}

TEST(Quad, EdgePlaneKeepsTheCentreAndIgnoresLinesThroughTheOrigin) {
  // This line runs through (0, 0). With x and y zero the plane gives the same value at every
  // point, so it separates nothing.
  TVec4 origin = TQuad::EdgePlane(0, 0, 0, 768, 512, 384);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  EXPECT_EQ(origin.w, 1);

  struct Case {
    float ax, ay, bx, by;
  } edges[] = {{100, 100, 100, 700}, {900, 100, 900, 700}, {100, 100, 900, 100}, {100, 700, 900, 700}};
  for (const Case& e : edges) {
    TVec4 p = TQuad::EdgePlane(e.ax, e.ay, e.bx, e.by, 500, 400);
    // Evaluates the plane at (x, y, 1, 1): positive on the centre's side, zero on the edge. The
    // four edges surround the centre, so the sign must come out right whichever side the line lies
    // on.
    auto side = [&](float x, float y) { return p.x * x + p.y * y + p.z + p.w; };
    EXPECT_GT(side(500, 400), 0);
    EXPECT_NEAR(side(e.ax, e.ay), 0, 1e-5);
    // A second zero besides the end point shows that the whole line lies in the plane, not just
    // one crossing.
    EXPECT_NEAR(side((e.ax + e.bx) / 2, (e.ay + e.by) / 2), 0, 1e-5);
  }
}

TEST(Quad, ConstructionClampAndOffset) {
  TQuad q(TVec2(0, 0), TVec2(10, 0), TVec2(0, 20), TVec2(10, 20));
  EXPECT_EQ(q.P1, TVec2(0, 20));  // strip order: left-bottom second
  EXPECT_EQ(q.P2, TVec2(10, 0));
  EXPECT_EQ(q.Centre(), TVec2(5, 10));
  // Each corner is clamped on its own: (0, 0) becomes (2, 0), because -5 does not bind, and (10,
  // 20) becomes (8, 15).
  q.ClampToRect(2, -5, 8, 15);
  EXPECT_EQ(q.P0, TVec2(2, 0));
  EXPECT_EQ(q.P3, TVec2(8, 15));
  EXPECT_EQ(q.Offset(1, 1).P0, TVec2(3, 1));
  // Still measured from (2, 0), so the Offset call above returned a new quad and left q alone.
  EXPECT_EQ(q.OffsetBack(1, 1).P0, TVec2(1, -1));
}

TEST(Quad, PointInQuadExcludesTheLeftAndBottomEdges) {
  // Corners in polygon order, as the sprites pass them: left-top, left-bottom,
  // right-bottom, right-top.
  const float xs[4] = {10, 10, 20, 20};
  const float ys[4] = {10, 20, 20, 10};
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {{15, 15, true},  {10, 15, false}, {10.01f, 15, true}, {20, 15, true},
               {15, 10, true},  {15, 20, false}, {5, 15, false},     {25, 15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // The y array goes before the x array, although the point is given x first. Because only one
    // of two opposite edges counts as inside, a point on the border shared by two adjoining quads
    // belongs to just one.
    EXPECT_EQ(IsPointInQuad(ys, xs, c.x, c.y), c.inside);
  }
}

TEST(Vertex, PackColourIsArgbInLittleEndian) {
  // The first argument lands in the lowest byte, so little-endian memory holds 11 22 33 44 in
  // argument order.
  EXPECT_EQ(PackColour(0x11, 0x22, 0x33, 0x44), 0x44332211u);
  EXPECT_EQ(offsetof(TVertex, colour), 12u);
  EXPECT_EQ(offsetof(TVertex, u), 16u);
}
