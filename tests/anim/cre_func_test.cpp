// Creation functions: values and random draws with the run-time generator reseeded.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "anim/particles/cre_func_color.h"
#include "anim/particles/cre_func_texture.h"
#include "engine/assets/texture_pool.h"
#include "engine/sprite/cell_sprite.h"
#include "platform/runtime/random.h"
#include "tests/anim/particle_fixtures.h"
#include "tests/anim/readback_fixture.h"

using particle_test::Xml;

namespace {

// How many numbers of the generator a call takes.
int DrawsTakenBy(const std::function<void()>& call) {
  SeedRand(77);
  call();
  const int next = Rand();
  SeedRand(77);
  for (int k = 0; k < 1000; ++k) {
    if (Rand() == next) return k;
  }
  return -1;
}

std::unique_ptr<TCreFuncF> FloatFunc(const std::string& element) {
  Xml xml(element);
  TXmlNode& node = xml.First();
  auto f = CreateFloatCreFunc(node.GetAttribute("type"), "f");
  if (f) f->Load(node);
  return f;
}

std::unique_ptr<TCreFuncV2> VectorFunc(const std::string& element) {
  Xml xml(element);
  TXmlNode& node = xml.First();
  auto f = CreateVec2CreFunc(node.GetAttribute("type"), "v", nullptr);
  if (f) f->Load(node);
  return f;
}

std::vector<float> Floats(TCreFuncF& f, int n) {
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.push_back(f.Generate());
  return out;
}

std::vector<TVec2> Vectors(TCreFuncV2& f, int n) {
  std::vector<TVec2> out;
  for (int i = 0; i < n; ++i) out.push_back(f.Generate());
  return out;
}

std::vector<TVec2> Points(std::initializer_list<std::pair<float, float>> list) {
  std::vector<TVec2> out;
  for (auto [x, y] : list) out.emplace_back(x, y);
  return out;
}

}  // namespace

TEST(CreationFunctions, FloatKinds) {
  EXPECT_EQ(Floats(*FloatFunc(R"(<F type="value" val="2.5"/>)"), 2), (std::vector<float>{2.5f, 2.5f}));
  EXPECT_EQ(Floats(*FloatFunc(R"(<F type="sequence" min="0" max="1" step_count="2"/>)"), 5),
            (std::vector<float>{0, 0.5f, 1, 0, 0.5f}));
  EXPECT_EQ(Floats(*FloatFunc(R"(<F type="sequence" min="0" max="1" step_count="4"/>)"), 6),
            (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 0}));
  // A step count of 0 would divide by zero: the minimum every time.
  EXPECT_EQ(Floats(*FloatFunc(R"(<F type="sequence" min="3" max="5" step_count="0"/>)"), 3),
            (std::vector<float>{3, 3, 3}));
  EXPECT_EQ(FloatFunc(R"(<F type="ranged"/>)"), nullptr);
  EXPECT_EQ(FloatFunc(R"(<F type="Value"/>)"), nullptr);

  auto range = FloatFunc(R"(<F type="range" min="1" max="3"/>)");
  SeedRand(9);
  const float drawn = range->Generate();
  SeedRand(9);
  EXPECT_EQ(drawn, RandomFloat(1, 3));
  EXPECT_EQ(range->GetValue(), drawn);  // the handle shows the last value
  EXPECT_EQ(DrawsTakenBy([&] { range->Generate(); }), 1);
  // Reachable bounds; min above max gives max without a draw.
  AsFloatHandle(range->FindChild("min"))->SetValue(5);
  EXPECT_EQ(DrawsTakenBy([&] { EXPECT_EQ(range->Generate(), 3.0f); }), 0);
}

TEST(CreationFunctions, ValueAttributesApplyInDocumentOrder) {
  EXPECT_EQ(VectorFunc(R"(<V type="value" value="5" x="3"/>)")->Generate(), TVec2(3, 5));
  EXPECT_EQ(VectorFunc(R"(<V type="point" x="3" value="5"/>)")->Generate(), TVec2(5, 5));
  EXPECT_EQ(VectorFunc(R"(<V type="value" y="-2" val="1" x="4"/>)")->Generate(), TVec2(4, 1));
  EXPECT_EQ(VectorFunc(R"(<V type="rect2"/>)"), nullptr);
}

TEST(CreationFunctions, SwitchHoldsEachSampleOfItsInnerFunction) {
  const char* inner = R"(<CPOS type="sequence_is_float_only"/><CPOS type="strong_line" count="4"/>)";
  testing_support::LogCapture log;
  auto every = VectorFunc(std::string(R"(<V type="switch" switch_count="0">)") + inner + "</V>");
  auto third = VectorFunc(std::string(R"(<V type="switch" switch_count="2">)") + inner + "</V>");
  EXPECT_TRUE(log.Contains("sequence_is_float_only"));
  for (TCreFuncV2* f : {every.get(), third.get()}) {
    auto* line = static_cast<TCreFuncV2_Line*>(f->FindChild("cpos"));
    ASSERT_NE(line, nullptr);
    line->p1.SetValue(TVec2(4, 0));
  }
  EXPECT_EQ(Vectors(*every, 3), Points({{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(Vectors(*third, 5), Points({{1, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}}));
  // Without an inner function: its own value, and a logged error at loading.
  auto empty = VectorFunc(R"(<V type="switch" switch_count="1"/>)");
  EXPECT_EQ(empty->Generate(), TVec2());
}

TEST(CreationFunctions, Lines) {
  auto strong = VectorFunc(R"(<V type="strong_line" count="4" x1="9" y1="9" x2="9" y2="9"/>)");
  EXPECT_EQ(Vectors(*strong, 2), Points({{0, 0}, {0, 0}}));  // the ends are only handles
  auto* line = static_cast<TCreFuncV2_Line*>(strong.get());
  AsVectorHandle(strong->FindChild("p1"))->SetValue(TVec2(8, 4));
  AsVectorHandle(strong->FindChild("p2"))->SetValue(TVec2(0, 0));
  EXPECT_EQ(Vectors(*strong, 6), Points({{6, 3}, {8, 4}, {0, 0}, {2, 1}, {4, 2}, {6, 3}}));
  line->count.SetValue(0);  // would divide by zero: stays at p2
  EXPECT_EQ(strong->Generate(), TVec2(0, 0));
  // A count of 0 or less turns the counter back to 0, so the walk starts again from p2.
  line->count.SetValue(4);
  EXPECT_EQ(strong->Generate(), TVec2(2, 1));

  auto rnd = VectorFunc(R"(<V type="rnd_line" x1="10" y1="0" x2="20" y2="-10"/>)");
  EXPECT_EQ(DrawsTakenBy([&] { rnd->Generate(); }), 1);
  SeedRand(3);
  const int r = Rand() % 10000;
  SeedRand(3);
  const TVec2 p = rnd->Generate();
  EXPECT_NEAR(p.x, 10 + r / 1000.0f, 1e-4);
  EXPECT_NEAR(p.y, -r / 1000.0f, 1e-4);
}

TEST(CreationFunctions, RectangleDrawsHorizontalFirstAndIsSteerable) {
  auto rect = VectorFunc(R"(<V type="rect" x="100" y="50" left="-10" right="10" top="0" bottom="4"/>)");
  SeedRand(11);
  const float dx = RandomFloat(-10, 10), dy = RandomFloat(0, 4);
  SeedRand(11);
  EXPECT_EQ(rect->Generate(), TVec2(100 + dx, 50 + dy));
  AsVectorHandle(rect->FindChild("pos"))->SetValue(TVec2(0, 0));
  AsFloatHandle(rect->FindChild("gor.min"))->SetValue(7);
  AsFloatHandle(rect->FindChild("gor.max"))->SetValue(7);
  AsFloatHandle(rect->FindChild("vert.min"))->SetValue(-1);
  AsFloatHandle(rect->FindChild("vert.max"))->SetValue(-1);
  EXPECT_EQ(rect->Generate(), TVec2(7, -1));
  EXPECT_NE(CastByTag<TCreFuncV2_RNDRect>(rect.get()), nullptr);
}

TEST(CreationFunctions, Circles) {
  auto poor = VectorFunc(R"(<V type="rnd_poor_circle" x="5" y="5" r="10"/>)");
  EXPECT_EQ(DrawsTakenBy([&] { poor->Generate(); }), 2);
  SeedRand(1);
  for (int i = 0; i < 500; ++i) {
    const TVec2 d = poor->Generate() - TVec2(5, 5);
    EXPECT_LE(std::hypot(d.x, d.y), 10.0001f);
  }
  auto full = VectorFunc(R"(<V type="rnd_circle" r="10" r_min="4"/>)");
  EXPECT_EQ(DrawsTakenBy([&] { full->Generate(); }), 3);

  // "circle": directions round (0, 0) whatever pos says, steps of 6.28 / dir_count.
  auto ring = VectorFunc(R"(<V type="poor_circle" x="100" y="100" r="2" dir_count="4"/>)");
  EXPECT_EQ(DrawsTakenBy([&] { ring->Generate(); }), 0);
  auto again = VectorFunc(R"(<V type="poor_circle" x="100" y="100" r="2" dir_count="4"/>)");
  const auto points = Vectors(*again, 3);
  EXPECT_NEAR(points[0].x, 2, 1e-5);
  EXPECT_NEAR(points[0].y, 0, 1e-5);
  EXPECT_NEAR(points[1].x, 2 * std::cos(1.57), 1e-5);
  EXPECT_NEAR(points[1].y, 2 * std::sin(1.57), 1e-5);
  EXPECT_NEAR(points[2].x, 2 * std::cos(3.14), 1e-5);
  // A negative dir_count steps round the other way.
  auto back = VectorFunc(R"(<V type="poor_circle" r="2" dir_count="-4"/>)");
  const auto backPoints = Vectors(*back, 2);
  EXPECT_NEAR(backPoints[1].x, 2 * std::cos(-1.57), 1e-5);
  EXPECT_NEAR(backPoints[1].y, 2 * std::sin(-1.57), 1e-5);
  // Mends: dir_count 0 divided by zero (points that are not numbers); the direction stays at angle 0.
  auto zero = VectorFunc(R"(<V type="circle" r="3" r_min="3" dir_count="0"/>)");
  for (const TVec2& p : Vectors(*zero, 3)) EXPECT_EQ(p, TVec2(3, 0));
}

TEST(CreationFunctions, ParabolaStepsTowardTMax) {
  auto arc = VectorFunc(
      R"(<V type="parabola" vx="10" vy="-20" start_x="1" start_y="2" gravity="8" t_max="2" step_count="4"/>)");
  const auto points = Vectors(*arc, 5);
  auto at = [](float t) { return TVec2(10 * t + 1, 0.5f * 8 * t * t - 20 * t + 2); };
  EXPECT_EQ(points, (std::vector<TVec2>{at(0), at(0.5f), at(1), at(1.5f), at(0)}));
  EXPECT_EQ(AsVectorHandle(arc->FindChild("end_pos"))->GetValue(), at(2));
  EXPECT_EQ(AsFloatHandle(arc->FindChild("t"))->GetValue(), 0.0f);
  // A step_count of 0 or less gives the start and turns the counter back to 0: the next
  // arc starts at t 0 again.
  CFloatHandle* steps = AsFloatHandle(arc->FindChild("step_count"));
  steps->SetValue(0);
  EXPECT_EQ(arc->Generate(), at(0));
  steps->SetValue(4);
  EXPECT_EQ(Vectors(*arc, 2), (std::vector<TVec2>{at(0), at(0.5f)}));
  auto flat = VectorFunc(R"(<V type="parabola" start_x="1" start_y="2" t_max="2" step_count="0"/>)");
  EXPECT_EQ(Vectors(*flat, 2), Points({{1, 2}, {1, 2}}));
}

// A negative step count written into the handle mid-walk divides as any other: one value
// from where the walk stood, then the counter turns back to 0 at once. Only 0 and NaN are
// kept from dividing.
TEST(CreationFunctions, NegativeStepCountDividesLikeAnyOther) {
  auto walk = FloatFunc(R"(<F type="sequence" min="0" max="1" step_count="4"/>)");
  Floats(*walk, 3);
  AsFloatHandle(walk->FindChild("step_count"))->SetValue(-1);
  EXPECT_EQ(Floats(*walk, 2), (std::vector<float>{-3, 0}));
  AsFloatHandle(walk->FindChild("step_count"))->SetValue(4);
  EXPECT_EQ(Floats(*walk, 2), (std::vector<float>{0, 0.25f}));

  auto arc = VectorFunc(R"(<V type="parabola" vx="1" t_max="2" step_count="4"/>)");
  Vectors(*arc, 3);
  AsFloatHandle(arc->FindChild("step_count"))->SetValue(-1);
  EXPECT_EQ(arc->Generate(), TVec2(-6, 0));  // t = 2 / -1 * 3
  EXPECT_EQ(AsFloatHandle(arc->FindChild("t"))->GetValue(), -6.0f);
  EXPECT_EQ(arc->Generate(), TVec2(0, 0));
}

TEST(CreationFunctions, CellRectangleBeforeItsGridGivesTheDrawnCell) {
  auto cells = VectorFunc(R"(<V type="tex_cell_rect" x="10" y="10"/>)");
  EXPECT_EQ(Vectors(*cells, 2), Points({{0, 0}, {0, 0}}));
  auto* f = static_cast<TCreFuncV2_RNDCellTex*>(cells.get());
  EXPECT_NE(CastByTag<TCreFuncV2_RNDTex>(static_cast<CHandle*>(f)), nullptr);
  f->SetCells(nullptr, 3, 5);
  SeedRand(4);
  const int c = RandomInt(0, 5), r = RandomInt(0, 3);
  SeedRand(4);
  EXPECT_EQ(f->Generate(), TVec2(static_cast<float>(c), static_cast<float>(r)));
}

// Pictures need the device: the opaque-pixel test reads the decoded alpha.
using TextureFunctionTest = anim_test::ReadbackTest;

// Mends: texels read as fractions of the picture, and a spot's sparkles born in the screen's corner.
TEST_F(TextureFunctionTest, TexRectSamplesOnlyOpaquePixelsAndGivesUpOnAnEmptyPicture) {
  // 4 x 4: only the texel (2, 1) is opaque; also the one (0, 0) of the second picture.
  Assets().Png("assets/dot.png", 4, 4, [](int x, int y) { return x == 2 && y == 1 ? 0xFFFFFFFFu : 0u; });
  Assets().Png("assets/corner.png", 4, 4, [](int x, int y) { return x == 0 && y == 0 ? 0xFFFFFFFFu : 0u; });
  Assets().Png("assets/clear.png", 8, 8, [](int, int) { return 0u; });
  TTexturePool* pool = GetAssetManager()->GetGlobalPool();
  TCreFuncV2_RNDTex f("cpos", nullptr);
  f.pos.SetValue(TVec2(100, 100));
  f.texture = pool->GetTexture("dot");
  f.SetRect(0, 0, 4, 4);
  SeedRand(5);
  for (int i = 0; i < 50; ++i) {
    const TVec2 p = f.Generate();  // the picture's corner lands at (98, 98)
    EXPECT_EQ(static_cast<int>(p.x), 100);
    EXPECT_EQ(static_cast<int>(p.y), 99);
  }
  // Texels near the corner are texels, not fractions of the picture.
  f.texture = pool->GetTexture("corner");
  for (int i = 0; i < 50; ++i) {
    const TVec2 p = f.Generate();
    EXPECT_EQ(static_cast<int>(p.x), 98);
    EXPECT_EQ(static_cast<int>(p.y), 98);
  }
  f.texture = pool->GetTexture("clear");
  EXPECT_EQ(DrawsTakenBy([&] { EXPECT_EQ(f.Generate(), TVec2()); }), 2 * TCreFuncV2_RNDTex::kMaxAttempts);
}

TEST_F(TextureFunctionTest, TexCellRectPicksFinishedMarkedCells) {
  // 8 x 4 picture, opaque everywhere; 4 columns and 2 rows of cells.
  Assets().Png("assets/wall.png", 8, 4, [](int, int) { return 0xFF808080u; });
  TCellSprite grid;
  grid.SetCells(4, 2);
  grid.Rebuild();
  ASSERT_NE(grid.GetPoint(1, 2), nullptr);
  grid.GetPoint(1, 2)->state = 4;
  grid.GetPoint(1, 2)->marked = 1;
  grid.GetPoint(0, 0)->state = 4;  // finished but not marked
  TCreFuncV2_RNDCellTex f("cpos", nullptr);
  f.pos.SetValue(TVec2(4, 2));  // the picture covers (0, 0) to (8, 4)
  f.texture = GetAssetManager()->GetGlobalPool()->GetTexture("wall");
  f.SetRect(0, 0, 8, 4);
  f.SetCells(&grid, 2, 4);
  SeedRand(8);
  for (int i = 0; i < 20; ++i) {
    const TVec2 p = f.Generate();
    EXPECT_TRUE(f.FoundPlace());
    // Cell (2, 1) has its corner at (4, 2); the ranges, one cell wide, span its corner.
    EXPECT_GE(p.x, 3.0f);
    EXPECT_LT(p.x, 5.0f);
    EXPECT_GE(p.y, 1.0f);
    EXPECT_LT(p.y, 3.0f);
  }
  // The sample is handed out, not kept as the function's own value.
  EXPECT_EQ(f.GetValue(), TVec2());
  // Without a finished and marked cell there is no place for a sparkle: the creator
  // makes none, rather than one in the screen's corner.
  grid.GetPoint(1, 2)->marked = 0;
  EXPECT_EQ(f.Generate(), TVec2());
  EXPECT_FALSE(f.FoundPlace());
  // A grid said to have no cells picks nothing (and divides by nothing).
  f.SetCells(&grid, 0, 0);
  EXPECT_EQ(f.Generate(), TVec2());
  EXPECT_FALSE(f.FoundPlace());
}

TEST(CreationFunctions, RandomColourComesFromTheLastColourList) {
  Xml xml(R"(<E><CCOLOR><COLOR r="1"/></CCOLOR>
      <CCOLOR><COLOR r="255" g="200" b="0"/><OTHER/><COLOR g="160" b="150"/></CCOLOR></E>)");
  TCreFuncColor_Rnd colours;
  colours.Load(xml.First());
  EXPECT_EQ(colours.colours, (std::vector<uint32_t>{0xFFC800u, 0x00A096u}));
  SeedRand(6);
  const int pick = Rand() % 2;
  SeedRand(6);
  EXPECT_EQ(colours.Generate(), colours.colours[pick]);
  TCreFuncColor_Rnd empty;
  EXPECT_EQ(DrawsTakenBy([&] { EXPECT_EQ(empty.Generate(), 0u); }), 0);
}
