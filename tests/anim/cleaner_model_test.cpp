// The cleaning surface as a model: loading from its table, replay onto the drawn grid,
// the bubble and blur layers from the owner's atlas, and a half-cleaned surface drawn.

#include "anim/models/layered_cleaner.h"

#include <gtest/gtest.h>

#include <memory>

#include "anim/core/animator.h"
#include "engine/assets/asset_manager.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/random.h"
#include "tests/anim/readback_fixture.h"

namespace {

using anim_test::AssetFolder;
using TTable = TCleaningSurface::TTable;

constexpr uint32_t kGrime = 0xFF9C8560u, kFoam = 0xFFFFFFFFu, kSmear = 0xFFB59E78u;

// "pane": 64 x 64 of grime. The atlas "spot/" holds the foam and smear layers of the
// surface whose id is "pane".
void WriteSpot(const AssetFolder& assets) {
  assets.Png("assets/pane.png", 64, 64, [](int, int) { return kGrime; });
  assets.Png("assets/spot/page.png", 128, 64, [](int x, int) { return x < 64 ? kFoam : kSmear; });
  assets.Write("assets/spot/batch.xml",
               R"(<BATCH name="page"><ITEM id="pane_bubble" left="0" top="0" right="64" bottom="64"/>)"
               R"(<ITEM id="pane_blur" left="64" top="0" right="128" bottom="64"/></BATCH>)");
}

// A surface as its entity makes it: texture, position, then the table.
template <class Model>
std::unique_ptr<Model> MakeSurface(CAnimator* owner, TVec2 at, const TTable& table) {
  auto model = std::make_unique<Model>(owner, "entity");
  model->SetTexture("pane");
  model->pos.SetValue(at);
  model->LoadFromTable(table);
  return model;
}

TVec2 PointAt(CCleaner& c, int row, int column) { return c.GetGridPoint(row, column)->GetTransformedPosition(); }

void Stroke(CCleaner& c, int kind, int row, int column) {
  const TVec2 at = PointAt(c, row, column);
  c.CleanAt(kind, static_cast<int>(at.x), static_cast<int>(at.y));
}

int Alpha(const TCellPoint* p) { return TCleaningSurface::AlphaOf(*p); }

const TTable kSpot{{"id", "pane"}, {"cells_x", "4"}, {"cells_y", "4"}, {"radius", "5"}};

}  // namespace

// The mask reads the picture's alpha on the device.
class CleanerOnDevice : public anim_test::ReadbackTest {};

TEST_F(CleanerOnDevice, SavedProgressReplaysOntoTheSamePointsAtItsPosition) {
  WriteSpot(Assets());
  SeedRand(11);
  auto played = MakeSurface<CCleaner>(nullptr, TVec2(300, 200), kSpot);
  ASSERT_EQ(played->activeCount, 25);
  EXPECT_EQ(PointAt(*played, 0, 0).x, 268);
  const std::vector<int32_t> walk = played->WalkOrder();
  for (int k = 0; k < 6; ++k) Stroke(*played, 2, walk[k] / 5, walk[k] % 5);
  TTable saved = kSpot;
  played->SaveState(saved);

  SeedRand(11);
  auto loaded = MakeSurface<CCleaner>(nullptr, TVec2(300, 200), saved);
  EXPECT_FLOAT_EQ(loaded->dirtSum, played->dirtSum);
  EXPECT_FLOAT_EQ(loaded->markedTotal, 6);
  for (int i = 0; i <= 4; ++i) {
    for (int j = 0; j <= 4; ++j) {
      EXPECT_EQ(Alpha(loaded->GetGridPoint(i, j)), Alpha(played->GetGridPoint(i, j))) << i << "," << j;
      EXPECT_EQ(loaded->GetGridPoint(i, j)->marked, played->GetGridPoint(i, j)->marked) << i << "," << j;
    }
  }
}

TEST(LayeredCleaner, WithoutTheAtlasItemsItIsAPlainCleaner) {
  AssetFolder assets;
  WriteSpot(assets);
  CAnimator noAtlas;
  auto c = MakeSurface<CLayeredCleaner>(&noAtlas, TVec2(32, 32), kSpot);
  EXPECT_FALSE(c->Layers().bubbleLayer.IsPresent());
  EXPECT_FALSE(c->Layers().blurLayer.IsPresent());
  Stroke(*c, 2, 2, 2);
  EXPECT_EQ(Alpha(c->GetGridPoint(2, 2)), 127);
  EXPECT_EQ(c->markedTotal, 1);
}

TEST(LayeredCleaner, TouchedPointsShowFoamAndSmearThatOnlyFade) {
  AssetFolder assets;
  WriteSpot(assets);
  CAnimator animator;
  animator.SetAtlas(GetAssetManager()->GetBatch("spot/"));
  auto c = MakeSurface<CLayeredCleaner>(&animator, TVec2(32, 32), kSpot);
  const TCleaningLayers& layers = c->Layers();
  ASSERT_TRUE(layers.bubbleLayer.IsPresent());
  ASSERT_TRUE(layers.blurLayer.IsPresent());
  EXPECT_EQ(Alpha(layers.bubbleLayer.Point(2, 2)), 0);  // untouched: nothing shows
  EXPECT_EQ(Alpha(layers.blurLayer.Point(2, 2)), 0);

  Stroke(*c, 3, 2, 2);  // marking alone: the full foam at once, the smear at the dirt
  EXPECT_EQ(Alpha(layers.bubbleLayer.Point(2, 2)), 255);
  EXPECT_EQ(Alpha(layers.blurLayer.Point(2, 2)), 255);
  Stroke(*c, 1, 2, 2);
  EXPECT_EQ(Alpha(c->GetGridPoint(2, 2)), 127);
  EXPECT_EQ(Alpha(layers.bubbleLayer.Point(2, 2)), 127);
  EXPECT_EQ(Alpha(layers.blurLayer.Point(2, 2)), 127);
  c->SetCellColour(2, 2, TCleaningSurface::White(200));  // more dirt does not bring them back
  EXPECT_EQ(Alpha(layers.bubbleLayer.Point(2, 2)), 127);
  EXPECT_EQ(Alpha(layers.blurLayer.Point(2, 2)), 127);

  // The automatic fade clears the dirt, then fades the foam of points already clean.
  uint32_t now = 1000;
  SetClockOverride([&now] { return now; });
  c->SetCellColour(2, 2, TCleaningSurface::White(0));
  c->Mark(1, 1);
  c->SetCellColour(1, 1, TCleaningSurface::White(0));
  c->Mark(1, 1);
  ASSERT_EQ(Alpha(layers.bubbleLayer.Point(2, 2)), 0);
  ASSERT_EQ(Alpha(layers.bubbleLayer.Point(1, 1)), 255);
  c->Start();
  now += 100;
  c->Update(0.1f);
  EXPECT_EQ(Alpha(layers.bubbleLayer.Point(1, 1)), 205);
  EXPECT_EQ(Alpha(c->GetGridPoint(0, 0)), 205);
  SetClockOverride({});

  c->pos.SetValue(TVec2(40, 30));
  c->Update(0);
  EXPECT_EQ(layers.blurLayer.grid->GetPosition().x, 40);
  EXPECT_EQ(layers.bubbleLayer.grid->GetPosition().y, 30);
}

TEST_F(CleanerOnDevice, HalfCleanedSurfaceShowsDirtOnlyOnTheRight) {
  WriteSpot(Assets());
  auto c = MakeSurface<CCleaner>(nullptr, TVec2(32, 32), {{"cells_x", "8"}, {"cells_y", "8"}, {"radius", "4"}});
  c->strength = 255;
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 3; ++j) Stroke(*c, 1, i, j);
  }
  float f = 0;
  EXPECT_FALSE(c->CheckProgress(f, -1));
  EXPECT_NEAR(f, 1 - (45 - 0.15f * 81) / (81 - 0.15f * 81), 1e-4);

  const std::vector<uint32_t> pixels = DrawInto(64, 64, [&] { c->Draw(); });
  for (int y : {4, 30, 60}) {
    for (int x : {2, 12, 22}) EXPECT_EQ(pixels[y * 64 + x] >> 24, 0u) << x << "," << y;
    for (int x : {34, 48, 62}) EXPECT_EQ(pixels[y * 64 + x], kGrime) << x << "," << y;
  }
  // Between the last clean and the first dirty column the dirt fades in.
  const uint32_t edge = pixels[30 * 64 + 28] >> 24;
  EXPECT_GT(edge, 64u);
  EXPECT_LT(edge, 192u);

  // The shine pass brightens the surface and leaves the points as they were.
  c->shine.SetValue(1);
  const std::vector<uint32_t> lit = DrawInto(64, 64, [&] { c->Draw(); });
  EXPECT_GT(lit[30 * 64 + 48] & 0xFF, kGrime & 0xFF);
  EXPECT_EQ(Alpha(c->GetGridPoint(4, 6)), 255);
  EXPECT_EQ(Alpha(c->GetGridPoint(4, 1)), 0);
}
