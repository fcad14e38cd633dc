/*
 * Builds a small grid map in memory and checks how TPointMap lists its non-zero cells as points,
 * looks up and blends cell values, draws random points and copes with bad input. The expected
 * numbers all follow from the one grid in WriteMap, whose cells are 25 units square.
 */
#include "engine/math/point_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/binary/binary.h"
#include "platform/runtime/random.h"
#include "tests/support/test_support.h"

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// 100 × 50 units in 4 columns and 2 rows:  0 2 0 1
//                                          3 0 0 2
void WriteMap(SBinary& data, int16_t cellBytes = 8) {
  for (int16_t value : {0, 100, 0, 50, 4, 2}) data.WriteI16(value);
  const uint8_t cells[] = {0, 2, 0, 1, 3, 0, 0, 2};
  // Fewer than 8 bytes leaves the grid shorter than its header promises, which makes a cut file.
  data.Append(cells, cellBytes);
}

}  // namespace

TEST(PointMap, BuildsPointsByValueAndReadsCells) {
  TempDir dir;
  SBinary file;
  WriteMap(file);
  ASSERT_TRUE(file.SaveToFile((dir.path() / "map.bin").string()));
  TPointMap map;
  ASSERT_TRUE(map.Load((dir.path() / "map.bin").string()));

  // Columns outer, rows inner; value 1 first, then 2 and 3.
  const std::vector<TVec2> expected = {{75, 0}, {25, 0}, {75, 25}, {0, 25}};
  EXPECT_EQ(map.Points(), expected);
  EXPECT_EQ(map.FirstPointOfValue(1), 0);
  EXPECT_EQ(map.FirstPointOfValue(2), 1);
  EXPECT_EQ(map.FirstPointOfValue(3), 3);
  // A value above all those present gives the point count, one past the last valid index.
  EXPECT_EQ(map.FirstPointOfValue(200), 4);

  EXPECT_EQ(map.ValueAt(25, 0), 2);
  EXPECT_EQ(map.ValueAt(20, 20), 0);    // rounds to column 1, row 1
  EXPECT_EQ(map.ValueAt(100, 50), 2);   // the far edge belongs to the last cell
  EXPECT_EQ(map.ValueAt(-40, -9), 0);
  // Halfway between cells 0 and 2 gives 1. A quarter of the way down, row 1 contributes (3 + 0) /
  // 2 = 1.5, so the blend is 0.75 × 1 + 0.25 × 1.5 = 1.125.
  EXPECT_FLOAT_EQ(map.InterpolatedValueAt(12.5f, 0), 1.0f);
  EXPECT_FLOAT_EQ(map.InterpolatedValueAt(12.5f, 6.25f), 1.125f);
}

TEST(PointMap, RandomPointsFavourHighValues) {
  SBinary data;
  WriteMap(data);
  TPointMap map;
  ASSERT_TRUE(map.Read(data, "map"));
  // A fixed seed makes the counts repeatable.
  SeedRand(1);
  std::map<std::pair<int, int>, int> drawn;
  for (int i = 0; i < 2000; ++i) {
    TPoint point = map.RandomPoint();
    ++drawn[{point.x, point.y}];
  }
  for (const auto& [point, count] : drawn) {
    EXPECT_NE(std::find(map.Points().begin(), map.Points().end(), TVec2(point.first, point.second)),
              map.Points().end());
  }
  // A point never drawn reads as 0 here. The required ratio is steeper than the 3 to 1 of the
  // values themselves.
  const int highest = drawn[std::make_pair(0, 25)], lowest = drawn[std::make_pair(75, 0)];
  EXPECT_GT(highest, lowest * 10);  // value 3 against value 1
}

TEST(PointMap, DamagedOrMissingFileLeavesAnEmptyMap) {
  LogCapture log;
  SBinary cut;
  WriteMap(cut, 5);
  TPointMap map;
  EXPECT_FALSE(map.Read(cut, "cut"));
  EXPECT_TRUE(map.Points().empty());
  EXPECT_EQ(map.ValueAt(10, 10), 0);
  // With no points to choose from, a draw must still return a point at x 0.
  EXPECT_EQ(map.RandomPoint().x, 0);
  EXPECT_FALSE(map.Load("no/such/map.bin"));
  EXPECT_EQ(log.errors().size(), 2u);
}
