#include <gtest/gtest.h>

#include <cmath>

#include "anim/core/spline.h"

namespace {

struct TSplineCase {
  const char* what;
  std::vector<std::pair<float, float>> keys;  // (t, val), all k 0.5
  float x;
  float hermite;
  float linear;
};

TEST(Spline, ValueTable) {
  const TSplineCase cases[] = {
      {"flat tangents at both ends", {{0, 0}, {1, 10}, {2, 0}}, 0.25f, 1.5625f, 2.5f},
      {"middle of first segment", {{0, 0}, {1, 10}, {2, 0}}, 0.5f, 5.0f, 5.0f},
      {"exactly at a key", {{0, 0}, {1, 10}, {2, 0}}, 1.0f, 10.0f, 10.0f},
      {"middle key tangent is the mean slope", {{0, 0}, {1, 10}, {2, 20}}, 0.5f, 3.75f, 5.0f},
      {"before the first key extends the first segment", {{1, 10}, {2, 20}}, 0.5f, 20.0f, 5.0f},
      {"past the last key holds it", {{0, 0}, {1, 10}}, 3.0f, 10.0f, 10.0f},
      {"one key everywhere", {{1, 7}}, -2.0f, 7.0f, 7.0f},
      {"one key after it", {{1, 7}}, 5.0f, 7.0f, 7.0f},
      {"no keys", {}, 1.0f, 0.0f, 0.0f},
      // Two keys at one time: the segment has no width; its end key's value, never NaN.
      {"zero-width segment", {{0, 3}, {0, 8}, {1, 10}}, 0.0f, 8.0f, 8.0f},
      // A time that is no number lies in no segment: the last key, as past the end.
      {"time not a number", {{0, 0}, {1, 10}, {2, 4}}, NAN, 4.0f, 4.0f},
  };
  for (const auto& c : cases) {
    TSplineFunc<float> spline;
    for (auto [t, v] : c.keys) spline.AddPoint(t, v);
    EXPECT_FLOAT_EQ(spline.GetValue(c.x), c.hermite) << c.what;
    EXPECT_FLOAT_EQ(spline.GetLinearValue(c.x), c.linear) << c.what;
  }
}

TEST(Spline, KeyWeightChoosesBetweenIncomingAndOutgoingSlope) {
  // Middle key: incoming difference 10, outgoing 30.
  for (auto [k, tangent] : {std::pair{0.0f, 10.0f}, std::pair{1.0f, 30.0f}}) {
    TSplineFunc<float> spline;
    spline.AddPoint(0, 0);
    spline.AddPoint(1, 10, k);
    spline.AddPoint(2, 40);
    // At w = 0.5 of the first segment: 0.25·(30 − T) + 0.125·(T − 20) with T the tangent.
    EXPECT_FLOAT_EQ(spline.GetValue(0.5f), 0.25f * (30 - tangent) + 0.125f * (tangent - 20)) << k;
  }
}

TEST(Spline, AddPointReportsWhereTheKeyWent) {
  TSplineFunc<float> spline;
  EXPECT_EQ(spline.AddPoint(0, 0), -1);
  EXPECT_EQ(spline.AddPoint(2, 20), -1);
  EXPECT_EQ(spline.AddPoint(2, 21), -1);  // equal to the last: appended
  EXPECT_EQ(spline.AddPoint(1, 10), 1);
  EXPECT_EQ(spline.AddPoint(-1, -10), 0);
  EXPECT_EQ(spline.AddPoint(1, 11), 3);  // equal time goes after the existing key
  const float expected[] = {-10, 0, 10, 11, 20, 21};
  ASSERT_EQ(spline.Keys().size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(spline.Keys()[i].val, expected[i]);
  EXPECT_EQ(spline.GetLastTime(), 2.0f);
}

TEST(Spline, VectorKeysTakeWeightSecondAndClosedCurvesWrap) {
  TSplineFunc<TVec2> spline;
  spline.AddPoint(0, 0.5f, 0, 0);
  spline.AddPoint(1, 0.5f, 10, 20);
  EXPECT_EQ(spline.GetValue(0.5f), TVec2(5, 10));
  EXPECT_EQ(spline.GetValue(1.5f), TVec2(10, 20));  // open: holds the last key
  spline.SetClosed(true);
  // Wrap segment from the last key back to the first: half way (|w| = 0.5) it is
  // back at the first key; the straight-line rule holds the last key there.
  EXPECT_EQ(spline.GetValue(1.5f), TVec2(0, 0));
  EXPECT_EQ(spline.GetLinearValue(1.5f), TVec2(10, 20));

  TSplineFunc<TVec2> single;
  single.SetClosed(true);
  EXPECT_EQ(single.GetValue(3), TVec2(0, 0));
  single.AddPoint(1, 0.5f, 4, 5);
  EXPECT_EQ(single.GetValue(3), TVec2(4, 5));  // wrap onto itself: no width, no NaN
}

}  // namespace
