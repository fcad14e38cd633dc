#include "anim/effects/cleaning_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/sprite/cell_sprite.h"
#include "engine/xml/xml_node.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/random.h"

namespace {

// A 100 x 100 picture cut into cells, centred on (200, 100), every point active and
// dirty: points sit 100 / cells apart, the grid spans (150, 50) to (250, 150).
class Surface {
 public:
  explicit Surface(int cellsX = 4, int cellsY = 4, TCleaningSurface::TTable table = {{"mode", "circle"}}) {
    sprite.SetCells(cellsX, cellsY);
    sprite.SetTexture(TSafePointer<TTexture*>(texture.get()));
    sprite.position = TVec3(200, 100, 0);
    sprite.Rebuild();
    sprite.UpdateTransform();
    ForEach([](TCellPoint& p) { p.maskColour = TCleaningSurface::White(255); });
    surface.ReadTable(table);
    surface.ResetPoints();
  }

  template <class F>
  void ForEach(F f) {
    const TVec2 cells = sprite.GetCells();
    for (int i = 0; i <= cells.y; ++i) {
      for (int j = 0; j <= cells.x; ++j) f(*sprite.GetPoint(i, j));
    }
  }
  int Alpha(int row, int column) { return TCleaningSurface::AlphaOf(*sprite.GetPoint(row, column)); }
  void SetAlpha(int row, int column, uint32_t a) { sprite.GetPoint(row, column)->SetColour(TCleaningSurface::White(a)); }
  // The sums as a rebuild would count them from the grid.
  float DirtRecount() {
    float sum = 0;
    ForEach([&](TCellPoint& p) { sum += TCleaningSurface::AlphaOf(p) / 255.0f; });
    return sum;
  }
  float StageRecount() {
    float sum = 0;
    const float stage = static_cast<float>(surface.taskTrans);
    ForEach([&](TCellPoint& p) {
      const float a = static_cast<float>(TCleaningSurface::AlphaOf(p));
      sum += (surface.up ? std::min(a, stage) : std::max(a, stage)) / 255.0f;
    });
    return sum;
  }

  std::unique_ptr<TTexture> texture = std::make_unique<TTexture>(TTexture::kDynamic, 100, 100);
  TCellSprite sprite;
  TCleaningSurface surface{&sprite};
};

}  // namespace

TEST(CleaningSurface, TableAndElementDefaults) {
  Surface s;
  TCleaningSurface& c = s.surface;
  EXPECT_FLOAT_EQ(c.prec, 0.85f);
  EXPECT_EQ(c.taskTrans, 128);
  EXPECT_FLOAT_EQ(c.taskPrec, 127.0f / 255.0f * 0.85f);
  EXPECT_EQ(c.radius, 20);
  EXPECT_EQ(c.mode, "circle");
  EXPECT_TRUE(c.autoFade);
  EXPECT_EQ(c.activeCount, 25);
  EXPECT_FLOAT_EQ(c.dirtSum, 25);

  c.ReadTable({{"up", "true"}, {"task_trans", "51.7"}, {"prec", "0.5"}, {"radius", "7.9"}, {"auto", "false"},
               {"staged", "yes"}, {"done", "true"}});
  EXPECT_TRUE(c.up);
  EXPECT_FALSE(c.staged);
  EXPECT_TRUE(c.done);
  EXPECT_EQ(c.taskTrans, 51);
  EXPECT_FLOAT_EQ(c.taskPrec, 51.0f / 255.0f * 0.5f);
  EXPECT_EQ(c.radius, 7);
  EXPECT_FALSE(c.autoFade);

  // The element form: its own defaults, and a brush that works without a "mode" key.
  TCleaningSurface fromElement(&s.sprite);
  fromElement.autoFade = false;
  TXmlNode node("MODEL");
  node.SetAttribute("radius", "12.7");
  node.SetAttribute("auto", "true");
  fromElement.ReadElement(node);
  EXPECT_FLOAT_EQ(fromElement.prec, 0.8f);
  EXPECT_EQ(fromElement.radius, 12);
  EXPECT_TRUE(fromElement.autoFade);
  EXPECT_FALSE(fromElement.up);
  EXPECT_TRUE(fromElement.CleanAt(1, 200, 100));
}

TEST(CleaningSurface, CircleBrushCases) {
  struct Case {
    const char* what;
    int kind, x, y;
    int row, column, alpha;  // the point checked and its alpha afterwards
    bool marked;
  };
  const Case cases[] = {
      {"centre of the brush takes the full strength", 1, 200, 100, 2, 2, 255 - 128, false},
      {"a point beyond the radius keeps its dirt", 1, 200, 100, 2, 3, 255, false},
      {"a point at exactly the radius gets no power but is marked", 2, 220, 100, 2, 2, 255, true},
      {"inside the radius the power falls with the square", 1, 220, 100, 2, 3, 255 - 72, false},
      {"mark-only changes no alpha", 3, 200, 100, 2, 2, 255, true},
      {"top-left corner of the grid", 1, 150, 50, 0, 0, 127, false},
      {"bottom-right corner of the grid", 1, 250, 150, 4, 4, 127, false},
      {"far outside the grid", 2, -100000, 100000, 4, 0, 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s;
    EXPECT_TRUE(s.surface.CleanAt(c.kind, c.x, c.y));
    EXPECT_EQ(s.Alpha(c.row, c.column), c.alpha);
    EXPECT_EQ(s.sprite.GetPoint(c.row, c.column)->marked != 0, c.marked);
    EXPECT_NEAR(s.surface.dirtSum, s.DirtRecount(), 1e-4);
  }

  Surface unknown(4, 4, {{"mode", "scrub"}});
  EXPECT_FALSE(unknown.surface.CleanAt(1, 200, 100));
  EXPECT_EQ(unknown.Alpha(2, 2), 255);
}

TEST(CleaningSurface, LimitCountsAMarkedPointOnce) {
  Surface s;
  s.surface.Mark(2, 2);
  s.SetAlpha(2, 2, 4);  // below 5: already at the limit
  s.surface.CleanAt(1, 200, 100);
  s.surface.CleanAt(1, 200, 100);
  EXPECT_EQ(s.surface.doneCount, 1);
  EXPECT_EQ(s.sprite.GetPoint(2, 2)->state, TCleaningSurface::kStateFinished);

  // A marked point brought past the limit by the stroke counts as well.
  s.surface.strength = 255;
  s.surface.Mark(2, 3);
  s.surface.CleanAt(1, 225, 100);
  EXPECT_EQ(s.Alpha(2, 3), 0);
  EXPECT_EQ(s.surface.doneCount, 2);
}

// Mends: a stage stroke put dirt back on a point already cleaned past the stage alpha.
TEST(CleaningSurface, StageStrokesStopAtTheStageAlpha) {
  Surface s(4, 4, {{"staged", "true"}});
  s.surface.strength = 200;
  ASSERT_EQ(s.sprite.GetPoint(2, 2)->state, TCleaningSurface::kStatePending);
  s.surface.CleanAt(0, 200, 100);
  EXPECT_EQ(s.Alpha(2, 2), 128);
  s.surface.CleanAt(0, 200, 100);
  EXPECT_EQ(s.Alpha(2, 2), 128);
  s.surface.strength = 100;
  s.surface.CleanAt(1, 200, 100);
  EXPECT_EQ(s.Alpha(2, 2), 28);
  // A stage stroke never puts dirt back on a point already past the stage alpha.
  s.surface.strength = 10;
  s.surface.CleanAt(0, 200, 100);
  EXPECT_EQ(s.Alpha(2, 2), 28);
  s.surface.strength = 200;
  s.surface.CleanAt(1, 200, 100);
  EXPECT_EQ(s.Alpha(2, 2), 0);
  // A marked pending point is cleaned through by a stage stroke.
  s.surface.Mark(1, 1);
  s.surface.CleanAt(0, 175, 75);
  EXPECT_EQ(s.Alpha(1, 1), 55);
}

// Mends: a stage alpha outside 0..255 (a damaged value) took a stage stroke below 0.
TEST(CleaningSurface, StageAlphaIsHeldToTheAlphaRange) {
  Surface s(4, 4, {{"mode", "circle"}, {"staged", "true"}, {"task_trans", "-50"}});
  EXPECT_EQ(s.surface.taskTrans, 0);
  s.surface.strength = 200;
  s.surface.CleanAt(0, 200, 100);
  EXPECT_EQ(s.Alpha(2, 2), 55);
  s.surface.CleanAt(0, 200, 100);
  EXPECT_EQ(s.Alpha(2, 2), 0);
  EXPECT_NEAR(s.surface.dirtSum, s.DirtRecount(), 1e-4);
}

TEST(CleaningSurface, FlatBrushBand) {
  // Five rows of points 25 apart; a radius of 10 around y = 100 makes the band rows 1..2.
  struct Case {
    const char* what;
    int cleanRow, cleanColumn;  // a point cleaned before the stroke, or -1
    int strokeY;
    std::set<int> cleanRows;  // rows of column 1 clean afterwards
  };
  const Case cases[] = {
      {"dirt above and below the band keeps it", -1, -1, 100, {}},
      {"a clean point below the band clears up its column", 4, 1, 100, {2, 4}},
      {"a clean point above the band clears its column downwards", 0, 1, 100, {0, 1, 2}},
      {"the top of the grid counts as clean", -1, -1, 50, {0}},
      {"the bottom of the grid counts as clean", -1, -1, 150, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s(4, 4, {{"mode", "flat"}, {"radius", "10"}});
    if (c.cleanRow >= 0) {
      s.SetAlpha(c.cleanRow, c.cleanColumn, 0);
      s.surface.dirtSum = s.DirtRecount();
      s.surface.stageSum = s.StageRecount();
    }
    EXPECT_TRUE(s.surface.CleanAt(1, 0, c.strokeY));
    for (int row = 0; row <= 4; ++row) EXPECT_EQ(s.Alpha(row, 1) == 0, c.cleanRows.count(row) == 1) << row;
    EXPECT_NEAR(s.surface.dirtSum, s.DirtRecount(), 1e-4);
    EXPECT_NEAR(s.surface.stageSum, s.StageRecount(), 1e-4);
    EXPECT_FALSE(s.sprite.GetPoint(2, 1)->marked);
  }
}

TEST(CleaningSurface, AlphaQueryCoversTheGridOnly) {
  Surface s(4, 2);
  s.SetAlpha(2, 4, 77);
  s.SetAlpha(0, 0, 11);
  s.SetAlpha(1, 3, 33);
  struct Case {
    int x, y, alpha;
  };
  const Case cases[] = {
      {150, 50, 11}, {249, 120, 33}, {274, 150, 77}, {275, 150, 0},
      {274, 200, 0}, {149, 50, 11},  {150, 49, 11}, {125, 50, 0},
      {150, 0, 0},   {200, 100, 255},
  };
  for (const Case& c : cases) EXPECT_EQ(s.surface.GetAlphaAt(c.x, c.y), c.alpha) << c.x << "," << c.y;
}

// An atlas picture without a source rectangle: the grid is cut from the whole texture,
// so the brush and the alpha query measure that span too, not the item's.
TEST(CleaningSurface, AnAtlasPictureWithoutASourceRectangleIsMeasuredOnItsTexture) {
  Surface s(4, 4, {{"mode", "circle"}, {"radius", "5"}});
  const TRect item(0, 0, 50, 50);
  TSafePointer<TTexture*> page(s.texture.get());
  SetAtlasRect(page, &item);
  s.sprite.SetTexture(page);  // rebuilt over the 100 x 100 texture: (150, 50) to (250, 150)
  s.SetAlpha(4, 4, 77);
  EXPECT_EQ(s.surface.GetAlphaAt(250, 150), 77);
  s.surface.CleanAt(1, 250, 150);
  EXPECT_EQ(s.Alpha(4, 4), 0);
}

TEST(CleaningSurface, ProgressGoalsAreStrict) {
  Surface s;  // 25 active points
  TCleaningSurface& c = s.surface;
  c.prec = 0.8f;
  float f = -1;
  EXPECT_FALSE(c.CheckProgress(f, 5.0f));  // goal (1 - 0.8) x 25 = 5
  EXPECT_FLOAT_EQ(f, 1.0f);
  EXPECT_FALSE(c.done);
  EXPECT_FALSE(c.CheckProgress(f, -1));  // dirtSum 25
  EXPECT_FLOAT_EQ(f, 0.0f);
  EXPECT_TRUE(c.CheckProgress(f, 4.9f));
  EXPECT_TRUE(c.done);

  c.done = false;
  c.up = true;  // goal 0.8 x 25 = 20
  EXPECT_FALSE(c.CheckProgress(f, 20.0f));
  EXPECT_TRUE(c.CheckProgress(f, 20.5f));
  EXPECT_FLOAT_EQ(f, 1.025f);  // not clamped
}

// Mends: a surface with nothing to clean divided by 0 and was never done.
TEST(CleaningSurface, ProgressWithoutActivePointsIsReachedNotNaN) {
  Surface s(4, 4, {{"staged", "true"}});
  s.ForEach([](TCellPoint& p) { p.maskColour = 0; });
  s.surface.ResetPoints();
  ASSERT_EQ(s.surface.activeCount, 0);
  float f = -1;
  EXPECT_TRUE(s.surface.CheckProgress(f, -1));
  EXPECT_EQ(f, 1.0f);
  s.surface.done = false;
  EXPECT_TRUE(s.surface.CheckStageProgress(f));
  EXPECT_TRUE(s.surface.CheckMarkProgress(f));
  EXPECT_TRUE(s.surface.IsMarkDone());
  EXPECT_TRUE(s.surface.IsClean());

  // Goals at the very end of the range stay reachable.
  Surface full;
  full.surface.prec = 1.0f;
  full.surface.strength = 255;
  full.surface.radius = 1;
  EXPECT_FALSE(full.surface.CheckProgress(f, -1));
  full.ForEach([&](TCellPoint& p) {
    const TVec2 at = p.GetTransformedPosition();
    full.surface.CleanAt(1, static_cast<int>(at.x), static_cast<int>(at.y));
  });
  EXPECT_TRUE(full.surface.CheckProgress(f, -1));
  EXPECT_FALSE(std::isnan(f));
}

TEST(CleaningSurface, StagedTaskRunsThroughBothStages) {
  // A stage alpha away from the middle: the rebuild and the brush keep one stage sum.
  Surface s(4, 4, {{"staged", "true"}, {"task_trans", "100"}, {"radius", "30"}});
  TCleaningSurface& c = s.surface;
  EXPECT_NEAR(c.stageSum, s.StageRecount(), 1e-4);
  auto scrub = [&](int kind) {
    for (int y = 50; y <= 150; y += 10) {
      for (int x = 150; x <= 250; x += 10) c.CleanAt(kind, x, y);
    }
  };
  float f = 0;
  EXPECT_FALSE(c.CheckStageProgress(f));
  scrub(0);
  EXPECT_EQ(s.Alpha(2, 2), 100);
  EXPECT_NEAR(c.stageSum, s.StageRecount(), 1e-4);
  EXPECT_NEAR(c.dirtSum, s.DirtRecount(), 1e-4);
  EXPECT_TRUE(c.CheckStageProgress(f));
  EXPECT_TRUE(c.done);
  EXPECT_FALSE(c.CheckProgress(f, -1));
  // Loading the surface again after the first stage counts the same stage sum.
  c.ResetPoints();
  EXPECT_EQ(s.Alpha(4, 0), 100);
  EXPECT_NEAR(c.stageSum, s.StageRecount(), 1e-4);
  EXPECT_TRUE(c.CheckStageProgress(f));

  c.Start();  // the first stage lies behind
  EXPECT_TRUE(c.clear);
  scrub(1);
  EXPECT_NEAR(c.stageSum, s.StageRecount(), 1e-4);
  EXPECT_TRUE(c.CheckProgress(f, -1));
  EXPECT_EQ(s.Alpha(2, 2), 0);
}

TEST(CleaningSurface, SaveWritesTheTwoNumbers) {
  Surface s(2, 1);
  s.surface.markedTotal = 12.7f;
  s.surface.dirtSum = 3.25f;
  TCleaningSurface::TTable table{{"mark", "old"}, {"other", "kept"}};
  s.surface.SaveState(table);
  EXPECT_EQ(table, (TCleaningSurface::TTable{{"mark", "12"}, {"sum", "3.250000"}, {"other", "kept"}}));
}

TEST(CleaningSurface, ReplayCleansTheSamePointsTheStrokesCleaned) {
  // A brush smaller than the point spacing cleans one point per stroke; the player
  // strokes the first points of the walk that the reseeded generator gives.
  const TCleaningSurface::TTable settings{{"mode", "circle"}, {"radius", "5"}};
  SeedRand(7);
  Surface played(4, 4, settings);
  const std::vector<int32_t> walk = played.surface.WalkOrder();
  ASSERT_EQ(walk.size(), 25u);
  for (int k = 0; k < 9; ++k) {
    const TVec2 at = played.sprite.GetPoint(walk[k] / 5, walk[k] % 5)->GetTransformedPosition();
    played.surface.CleanAt(2, static_cast<int>(at.x), static_cast<int>(at.y));
  }
  TCleaningSurface::TTable saved = settings;
  played.surface.SaveState(saved);
  EXPECT_EQ(saved["mark"], "9");
  // Keys an older save may hold besides the two numbers are passed over.
  saved["cells"] = std::string(100, 'f');
  saved["fade_ms"] = "300";

  SeedRand(7);
  Surface loaded(4, 4, saved);
  EXPECT_FLOAT_EQ(loaded.surface.dirtSum, played.surface.dirtSum);
  EXPECT_FLOAT_EQ(loaded.surface.markedTotal, 9);
  EXPECT_FALSE(loaded.surface.fading);
  for (int i = 0; i <= 4; ++i) {
    for (int j = 0; j <= 4; ++j) {
      EXPECT_EQ(loaded.Alpha(i, j), played.Alpha(i, j)) << i << "," << j;
      EXPECT_EQ(loaded.sprite.GetPoint(i, j)->marked, played.sprite.GetPoint(i, j)->marked) << i << "," << j;
    }
  }
}

TEST(CleaningSurface, ReplayReachesTheSavedSum) {
  Surface played;
  for (int x = 150; x <= 250; x += 20) played.surface.CleanAt(1, x, 90);
  TCleaningSurface::TTable saved{{"mode", "circle"}};
  played.surface.SaveState(saved);
  Surface loaded(4, 4, saved);
  EXPECT_LE(loaded.surface.dirtSum, played.surface.dirtSum + 1e-4f);
  EXPECT_GT(loaded.surface.dirtSum, played.surface.dirtSum - 1.0f);  // stops after the stroke that got there
  EXPECT_NEAR(loaded.surface.dirtSum, loaded.DirtRecount(), 1e-4);
}

// Mends: full strokes took the top rows of a staged surface past the stage alpha before
// its stage was reached; a reload whose stage strokes stop every point at the stage
// alpha brought back more dirt than was saved.
TEST(CleaningSurface, ReplayReachesASavedSumBelowTheStageAlpha) {
  const TCleaningSurface::TTable settings{{"mode", "circle"}, {"staged", "true"}, {"radius", "10"}};
  Surface played(4, 4, settings);
  played.surface.strength = 255;
  for (int y : {50, 75, 100})
    for (int x = 150; x <= 250; x += 25) played.surface.CleanAt(1, x, y);
  float stage = 0;
  ASSERT_FALSE(played.surface.CheckStageProgress(stage)) << "the stage is not reached";
  ASSERT_LT(played.surface.dirtSum, 25 * 128 / 255.0f) << "below what stage strokes can reach";
  TCleaningSurface::TTable saved = settings;
  played.surface.SaveState(saved);

  Surface loaded(4, 4, saved);
  EXPECT_LE(loaded.surface.dirtSum, played.surface.dirtSum + 1e-3f);
  EXPECT_GT(loaded.surface.dirtSum, played.surface.dirtSum - 1.0f);
  EXPECT_NEAR(loaded.surface.dirtSum, loaded.DirtRecount(), 1e-4);
}

TEST(CleaningSurface, StartHalvesTheRadiusOnceAndFadesForASecond) {
  uint32_t now = 5000;
  SetClockOverride([&now] { return now; });
  Surface s;
  s.surface.Start();
  s.surface.Start();
  EXPECT_EQ(s.surface.radius, 10);
  EXPECT_TRUE(s.surface.fading);

  now += 400;
  s.surface.RunFade();
  EXPECT_EQ(s.Alpha(0, 0), 55);
  EXPECT_TRUE(s.surface.fading);
  now += 600;  // exactly 1000 ms: still fading
  s.surface.RunFade();
  EXPECT_EQ(s.Alpha(0, 0), 0);
  EXPECT_TRUE(s.surface.fading);
  s.SetAlpha(1, 1, 255);
  now += 1;
  s.surface.RunFade();  // the points of this pass still fade
  EXPECT_FALSE(s.surface.fading);
  EXPECT_EQ(s.Alpha(1, 1), 0);
  s.SetAlpha(1, 1, 255);
  s.surface.RunFade();
  EXPECT_EQ(s.Alpha(1, 1), 255);
  SetClockOverride({});
}
