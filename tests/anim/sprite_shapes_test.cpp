// Line, cell-grid, flex, progress and fader sprites.

#include <gtest/gtest.h>

#include <cmath>

#include "anim/core/model_factory.h"
#include "anim/models/cell_sprite_model.h"
#include "anim/models/line_sprite.h"
#include "anim/models/sprite_fader.h"
#include "anim/models/sprite_progress.h"
#include "tests/anim/sprite_fixtures.h"

using sprite_test::Edges;
using sprite_test::ModelOf;
using sprite_test::SpriteAssets;

// Mends: a line sprite without a picture divided by a height of 0.
TEST(LineSprite, SpansItsPointsInUnitsOfTheTextureHeight) {
  SpriteAssets assets;
  sprite_test::Picture(assets, "dot", 4, 10);
  auto animator = sprite_test::LoadAnimation(assets, "l.xml", R"(<ANIMATOR>
    <MODEL type="sprite_line" id="l" texture="dot" p1_x="10" p1_y="20" p2_x="40" p2_y="60"/>
    <MODEL type="sprite_line" id="same" texture="dot" p1_x="5" p1_y="5" p2_x="5" p2_y="5"/>
    <MODEL type="sprite_line" id="bare" p2_x="5"/>
  </ANIMATOR>)");
  animator->Update(0);
  auto* l = ModelOf<CLineSprite>(*animator, "l");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->pos.GetValue(), TVec2(25, 40));
  EXPECT_FLOAT_EQ(l->scale.GetVector().x, 5.0f);  // 50 / 10
  EXPECT_FLOAT_EQ(l->scale.GetVector().y, 1.0f);
  EXPECT_FLOAT_EQ(l->angle.GetValue(), Vec2Angle(TVec2(30, 40)));
  EXPECT_EQ(ModelOf<CLineSprite>(*animator, "same")->scale.GetVector().x, 0.0f);
  EXPECT_EQ(ModelOf<CLineSprite>(*animator, "bare")->scale.GetVector().x, 0.0f);  // no texture, no NaN
}

// The mask reads texels through the texture, which needs the device.
using CellSpriteModelOnDevice = anim_test::ReadbackTest;

TEST_F(CellSpriteModelOnDevice, GridWaitsForDeferredLoadingAndCountsDefaultToTwo) {
  const SpriteAssets& assets = Assets();
  // Left half opaque, right half transparent.
  assets.Png("assets/half.png", 30, 30, [](int x, int) { return x < 15 ? sprite_test::kRed : 0u; });
  auto animator = sprite_test::LoadAnimation(assets, "c.xml", R"(<ANIMATOR>
    <MODEL type="cell_sprite" id="later" texture="half" cells_x="" cells_y="1"/>
    <MODEL type="cell_sprite" id="now" texture="half" auto_load="true" cells_x="2" cells_y="-3"/>
    <MODEL type="flex_sprite" id="flex" texture="half" auto_load="true" x="100"/>
  </ANIMATOR>)");
  auto* later = ModelOf<CCellSpriteModel>(*animator, "later");
  ASSERT_NE(later, nullptr);
  EXPECT_FALSE(later->HasGrid());
  EXPECT_EQ(later->GetGridPoint(0, 0), nullptr);
  later->LoadDeferred();
  ASSERT_TRUE(later->HasGrid());
  EXPECT_EQ(later->cells_x, 2);
  EXPECT_EQ(later->cells_y, 1);
  // Samples every 30 / 3 = 10 texels across: columns 0 and 1 opaque, 2 not.
  EXPECT_EQ(later->GetGridPoint(0, 1)->maskColour, 0xFFFFFFFFu);
  EXPECT_EQ(later->GetGridPoint(1, 2)->maskColour, 0x00FFFFFFu);
  later->LoadDeferred();  // only once: nothing left to load

  auto* now = ModelOf<CCellSpriteModel>(*animator, "now");
  EXPECT_TRUE(now->HasGrid());
  EXPECT_EQ(now->cells_y, 1);  // a negative count is taken as 1

  now->LoadFromTable({{"id", "tile"}, {"cells_x", "3"}, {"cells_y", ""}});
  EXPECT_EQ(now->id, "tile");
  EXPECT_EQ(now->cells_x, 3);
  EXPECT_EQ(now->cells_y, 2);
  EXPECT_NE(now->GetGridPoint(2, 3), nullptr);
  EXPECT_EQ(now->GetGridPoint(3, 3), nullptr);

  auto* flex = ModelOf<CFlexSprite>(*animator, "flex");
  ASSERT_NE(flex, nullptr);
  animator->Update(0.1f);
  EXPECT_EQ(flex->pos.GetValue().x, 100.0f);
  EXPECT_EQ(flex->sprite->position.x, 0.0f);  // its update never moves the sprite
}

// Mends: an empty or nearly empty bar turned its rectangle inside out.
TEST(SpriteProgress, ShowsTheLeftPartOfItsTexture) {
  SpriteAssets assets;
  sprite_test::Picture(assets, "bar", 200, 20);
  auto animator = sprite_test::LoadAnimation(assets, "p.xml", R"(<ANIMATOR>
    <MODEL type="sprite_progress" id="p" texture="bar" x="300" y="50" degree="0.5"/></ANIMATOR>)");
  auto* p = ModelOf<CSpriteProgress>(*animator, "p");
  ASSERT_NE(p, nullptr);
  animator->Update(0);  // loading updated before it read the degree
  EXPECT_EQ(p->sprite->GetFilterMode(), 1);
  EXPECT_EQ(Edges(p->sprite->GetSourceRect()), (std::array<int32_t, 4>{1, 1, 100, 20}));
  EXPECT_EQ(p->sprite->position.x, 250.0f);  // left edge at 300 - 100, grown by 50
  EXPECT_EQ(p->sprite->position.y, 50.0f);

  // Empty and nearly empty bars have no width; they never turn inside out.
  for (float degree : {0.0f, 0.004f, -0.5f, NAN}) {
    p->degree.SetValue(degree);
    p->Update(0);
    EXPECT_EQ(p->GetWidth(), 0) << degree;
  }
  p->degree.SetValue(1);
  p->Update(0);
  EXPECT_EQ(Edges(p->sprite->GetSourceRect()), (std::array<int32_t, 4>{1, 1, 200, 20}));
  // A degree far past full stays a number of columns an int holds.
  for (float degree : {1e30f, INFINITY}) {
    p->degree.SetValue(degree);
    p->Update(0);
    EXPECT_EQ(p->sprite->GetSourceRect().right, 1 << 30) << degree;
  }

  CAnimator bare;
  CSpriteProgress untextured(&bare, "u");
  untextured.degree.SetValue(0.5f);
  untextured.Update(0.1f);
  EXPECT_EQ(untextured.GetWidth(), 0);
}

TEST(SpriteFader, FadesDiagonalByDiagonalUntilTheLastCornerIsGone) {
  SpriteAssets assets;
  sprite_test::Picture(assets, "wall", 40, 20);
  auto animator = sprite_test::LoadAnimation(assets, "f.xml", R"(<ANIMATOR>
    <MODEL type="sprite_fader" id="f" texture="wall" auto_load="true" cells_x="2" cells_y="1"
           speed_fade="1000" speed_move="10"/>
    <MODEL type="sprite_fader" id="lazy" texture="wall" speed_fade="1000" speed_move="10"/>
  </ANIMATOR>)");
  auto* f = ModelOf<CSpriteFader>(*animator, "f");
  ASSERT_NE(f, nullptr);
  std::vector<size_t> sizes;
  for (const auto& d : f->diagonals) sizes.push_back(d.entries.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{1, 2, 2, 1}));
  EXPECT_EQ(f->diagonals[1].entries[0].row, 0);
  EXPECT_EQ(f->diagonals[1].entries[0].column, 1);
  EXPECT_EQ(f->diagonals[1].entries[1].row, 1);

  f->Start();
  f->Update(0.05f);
  f->Update(0.05f);
  EXPECT_FALSE(f->diagonals[0].active);  // move is 1 only after these two
  f->Update(0.01f);
  EXPECT_TRUE(f->diagonals[0].active);
  EXPECT_FLOAT_EQ(f->move, 0.1f);  // restarted from 0, not from the remainder
  EXPECT_EQ(f->GetGridPoint(0, 0)->colour >> 24, 245u);
  int updates = 0;
  while (!f->finished && updates < 1000) {
    f->Update(0.05f);
    ++updates;
  }
  EXPECT_TRUE(f->finished);
  EXPECT_FALSE(f->active);
  EXPECT_EQ(f->diagonals.back().entries.back().value, 0.0f);
  EXPECT_EQ(f->GetGridPoint(1, 2)->colour >> 24, 0u);

  // Without auto_load the fader has no grid; it still runs, touching no points.
  auto* lazy = ModelOf<CSpriteFader>(*animator, "lazy");
  EXPECT_FALSE(lazy->HasGrid());
  lazy->Start();
  for (int i = 0; i < 100 && !lazy->finished; ++i) lazy->Update(0.1f);
  EXPECT_TRUE(lazy->finished);
  // Rebuilding the grid afterwards leaves no stale points behind.
  lazy->LoadFromTable({{"cells_x", "1"}, {"cells_y", "1"}});
  lazy->BuildDiagonals();
  lazy->Start();
  lazy->move = 1;
  lazy->Update(0.1f);
  EXPECT_EQ(lazy->GetGridPoint(0, 0)->colour >> 24, 155u);
}

// Mends: a fade speed from a file that is no number, or far below zero, left a
// point's alpha a float no 32-bit integer holds (an undefined conversion).
TEST(SpriteFader, PointAlphaStaysAByteWhateverTheFadeSpeed) {
  SpriteAssets assets;
  sprite_test::Picture(assets, "wall", 40, 20);
  const struct {
    const char* file;
    const char* speedFade;
    uint32_t alpha;
  } cases[] = {{"f1.xml", "100", 245u}, {"f2.xml", "nan", 0u}, {"f3.xml", "-1e30", 255u}, {"f4.xml", "-inf", 255u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speedFade);
    auto animator = sprite_test::LoadAnimation(
        assets, c.file,
        std::string(R"(<ANIMATOR><MODEL type="sprite_fader" id="f" texture="wall" auto_load="true" cells_x="1"
                       cells_y="1" speed_move="10" speed_fade=")") +
            c.speedFade + R"("/></ANIMATOR>)");
    auto* f = ModelOf<CSpriteFader>(*animator, "f");
    ASSERT_NE(f, nullptr);
    f->Start();
    f->move = 1.0f;
    f->Update(0.1f);
    EXPECT_EQ(f->GetGridPoint(0, 0)->colour >> 24, c.alpha);
  }
}
