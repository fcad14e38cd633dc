// Trees, plants and shine rays moving their grids, with the generator reseeded.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "anim/effects/cleaning_surface.h"
#include "anim/effects/plant_wave.h"
#include "anim/effects/tree_sway.h"
#include "engine/assets/texture.h"
#include "engine/sprite/cell_sprite.h"
#include "platform/runtime/random.h"

namespace {

class Grid {
 public:
  Grid(int cellsX, int cellsY, int w = 100, int h = 250) : texture(std::make_unique<TTexture>(TTexture::kDynamic, w, h)) {
    sprite.SetCells(cellsX, cellsY);
    sprite.SetTexture(TSafePointer<TTexture*>(texture.get()));
    sprite.position = TVec3(300, 400, 0);
    sprite.Rebuild();
    sprite.UpdateTransform();
  }
  float Dx(int row, int column) {
    const TCellPoint& p = *sprite.GetPoint(row, column);
    return p.x - p.restX;
  }
  int Alpha(int row, int column) { return TCleaningSurface::AlphaOf(*sprite.GetPoint(row, column)); }

  std::unique_ptr<TTexture> texture;
  TCellSprite sprite;
};

}  // namespace

TEST(TreeSway, BendsMostAtTheTopAndRedrawsTheAmplitudeEachSwing) {
  Grid grid(2, 4);
  TTreeSway tree;
  SeedRand(3);
  tree.Begin(12);
  SeedRand(3);
  EXPECT_FLOAT_EQ(tree.amplitude, RandomFloat(6, 12));
  const float first = tree.amplitude;

  tree.Step(0, grid.sprite);
  EXPECT_EQ(tree.arg, 0);
  tree.Step(0.5f, grid.sprite);  // arg 1: leaning left by amplitude x sin(1)
  const float h = -first * std::sin(1.0f);
  EXPECT_FLOAT_EQ(grid.Dx(0, 1), h);
  EXPECT_FLOAT_EQ(grid.Dx(2, 0), h * 4 / 16);
  EXPECT_EQ(grid.Dx(4, 2), 0);
  EXPECT_EQ(grid.sprite.GetPoint(0, 1)->y, grid.sprite.GetPoint(0, 1)->restY);

  tree.Step(1.5f, grid.sprite);  // arg 4: leaning right, by two thirds
  EXPECT_FLOAT_EQ(grid.Dx(0, 0), -first * std::sin(4.0f) / 1.5f);
  EXPECT_EQ(tree.amplitude, first);

  SeedRand(9);
  tree.Step(1.2f, grid.sprite);  // arg 6.4 crosses 2 pi
  SeedRand(9);
  EXPECT_FLOAT_EQ(tree.amplitude, RandomFloat(0, 12));
}

// Mends: a leaf compared the grid's local points with screen positions and rode the wrong point.
TEST(TreeSway, LeavesRideTheNearestPointAndTakeThePhase) {
  Grid grid(2, 4);  // points 50 apart across, 62 or 63 apart down, centred on (300, 400)
  TTreeSway tree;
  tree.Begin(10);
  CVectorHandle leafPos("pos");
  leafPos.SetValue(TVec2(345, 280));  // near the top-right point (350, 275)
  CFloatHandle leafArg("arg");

  TLeafRecord leaf;
  leaf.position = &leafPos;
  leaf.angleHandle = &leafArg;
  leaf.positionOwner = &leafPos;
  leaf.angleOwner = &leafArg;
  tree.AttachLeaf(std::move(leaf), grid.sprite, TVec2(300, 400));
  ASSERT_EQ(tree.leaves.size(), 1u);
  EXPECT_EQ(tree.leaves[0].row, 0);
  EXPECT_EQ(tree.leaves[0].column, 2);
  EXPECT_EQ(leafPos.GetValue().x, 345);  // attaching keeps the leaf where it was

  tree.Step(0.5f, grid.sprite);
  EXPECT_FLOAT_EQ(leafPos.GetValue().x, 345 - tree.amplitude * std::sin(1.0f));
  EXPECT_EQ(leafPos.GetValue().y, 280);
  EXPECT_EQ(leafArg.GetValue(), 1.0f);
}

TEST(PlantWave, TravellingSineWithAFixedBottomRow) {
  Grid grid(3, 4);  // 250 high: step 1
  TPlantWave wave;
  wave.speed = 4 * 0.25f;
  wave.Step(1, grid.sprite);
  EXPECT_EQ(grid.Dx(0, 0), 0);  // not started
  wave.phase = 0;
  wave.Start(250);
  EXPECT_FLOAT_EQ(wave.step, 1);
  wave.Step(1, grid.sprite);  // phase 1: a quarter of the 4 s period
  EXPECT_NEAR(grid.Dx(0, 2), 10, 1e-4);
  EXPECT_NEAR(grid.Dx(1, 0), 0, 1e-4);
  EXPECT_NEAR(grid.Dx(2, 3), -10 * 4.0f / 16, 1e-4);
  for (int k = 0; k < 40; ++k) {
    wave.Step(0.13f, grid.sprite);
    EXPECT_EQ(grid.Dx(4, 1), 0);
    EXPECT_LE(std::fabs(grid.Dx(0, 1)), 10 + 1e-4);
  }
}

TEST(ShineSweep, DarkUntilStartedThenADiagonalBandThatRestarts) {
  Grid grid(10, 3);
  TPlantWave wave;
  TShineSweep shine;
  shine.Reset(wave, grid.sprite);
  shine.Step(wave, 0.25f, grid.sprite);
  for (int j = 0; j <= 3; ++j) {
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(grid.Alpha(j, i), 0);
  }
  EXPECT_EQ(wave.speed, 20);

  wave.Start(250);
  shine.Step(wave, 0.25f, grid.sprite);  // phase 5: the band centre runs through column j + 2 of row j
  EXPECT_EQ(wave.phase, 5);
  for (int j = 0; j <= 3; ++j) {
    EXPECT_EQ(grid.Alpha(j, j + 2), 255) << j;
    EXPECT_EQ(grid.Alpha(j, j + 6), 0) << j;
  }
  shine.Step(wave, 0.7f, grid.sprite);  // 19: not yet past 10 + 8 + 1
  EXPECT_FLOAT_EQ(wave.phase, 19);
  shine.Step(wave, 0.01f, grid.sprite);
  EXPECT_EQ(wave.phase, 0);
}
