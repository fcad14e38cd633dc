#include "engine/sprite/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/assets/batch.h"
#include "engine/sprite/back_sprite.h"
#include "engine/sprite/cell_sprite.h"

namespace {

// A texture of a size, without a device (sprites only read its size).
std::unique_ptr<TTexture> Texture(int w, int h) { return std::make_unique<TTexture>(TTexture::kDynamic, w, h); }

struct Corners {
  float left, top, right, bottom;
};

Corners BaseCorners(const TSprite& s) {
  const auto& v = s.BaseVertices();  // left-bottom, left-top, right-bottom, right-top
  return {v[1].x, v[1].y, v[2].x, v[2].y};
}

}  // namespace

TEST(Sprite, NewSpriteIsAWhiteQuadAtTheOrigin) {
  TSprite sprite;
  ASSERT_EQ(sprite.BaseVertices().size(), 4u);
  const float us[4] = {0, 0, 1, 1}, vs[4] = {1, 0, 1, 0};
  for (int i = 0; i < 4; ++i) {
    const TVertex& v = sprite.BufferVertices()[i];
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    EXPECT_EQ(v.u, us[i]);
    EXPECT_EQ(v.v, vs[i]);
  }
}

TEST(Sprite, RebuildPlacesCornersAndTextureCoordinates) {
  auto odd = Texture(101, 50);
  auto wide = Texture(256, 128);
  auto page = Texture(1024, 1024);

  TSprite plain;
  plain.SetTexture(TSafePointer<TTexture*>(odd.get()));
  Corners c = BaseCorners(plain);
  EXPECT_EQ(c.left, -50);  // odd width loses one texel
  EXPECT_EQ(c.right, 50);
  EXPECT_EQ(c.top, -25);
  EXPECT_EQ(c.bottom, 25);

  TSprite pinned;
  pinned.position = {300, 200, 0};
  pinned.SetTexture(TSafePointer<TTexture*>(wide.get()));
  pinned.SetCentre(0, 0);  // the top-left corner sits on the position
  EXPECT_EQ(pinned.BufferVertices()[1].x, 300);
  EXPECT_EQ(pinned.BufferVertices()[1].y, 200);
  EXPECT_EQ(pinned.BufferVertices()[2].x, 556);
  EXPECT_EQ(pinned.BufferVertices()[2].y, 328);

  TSprite region;
  region.SetTexture(TSafePointer<TTexture*>(wide.get()));
  region.SetSourceRect(10, 20, 60, 40);
  EXPECT_EQ(region.GetWidth(), 50);
  const TVertex& lt = region.BaseVertices()[1];
  const TVertex& rb = region.BaseVertices()[2];
  EXPECT_FLOAT_EQ(lt.u, 10.0f / 256);
  EXPECT_FLOAT_EQ(lt.v, 20.0f / 128);
  EXPECT_FLOAT_EQ(rb.u, 60.0f / 256);
  EXPECT_FLOAT_EQ(rb.v, 40.0f / 128);

  // On an atlas image the source rectangle is inside the item.
  const TRect item(512, 0, 768, 128);
  TSafePointer<TTexture*> inAtlas(page.get());
  SetAtlasRect(inAtlas, &item);
  TSprite atlasSprite;
  atlasSprite.SetTexture(inAtlas);
  EXPECT_EQ(atlasSprite.GetWidth(), 256);
  EXPECT_FLOAT_EQ(atlasSprite.BaseVertices()[1].u, 512.0f / 1024);
  EXPECT_FLOAT_EQ(atlasSprite.BaseVertices()[2].u, 768.0f / 1024);
  atlasSprite.SetSourceRect(10, 20, 60, 40);
  EXPECT_FLOAT_EQ(atlasSprite.BaseVertices()[1].u, (512.0f + 10) / 1024);
  EXPECT_FLOAT_EQ(atlasSprite.BaseVertices()[2].u, (512.0f + 60) / 1024);
}

TEST(Sprite, TransformAlphaFlipAndHitTest) {
  auto texture = Texture(100, 40);
  TSprite sprite;
  sprite.SetTexture(TSafePointer<TTexture*>(texture.get()));
  sprite.position = {500, 300, 0};
  sprite.angle = 1.57079632679f;  // a quarter turn: the quad stands upright
  sprite.UpdateTransform();
  EXPECT_TRUE(sprite.HitTest(500, 340));
  EXPECT_FALSE(sprite.HitTest(540, 300));

  // Only the upper limit applies to the stored alpha; the colour byte is held to 0..255
  // so that a negative alpha does not wrap to a nearly opaque one.
  struct AlphaCase {
    float alpha;
    float stored;
    uint32_t colour;
  };
  for (AlphaCase c : {AlphaCase{1.5f, 1.0f, 0xFFFFFFFFu}, AlphaCase{0.5f, 0.5f, 0x7FFFFFFFu},
                      AlphaCase{-0.2f, -0.2f, 0x00FFFFFFu}, AlphaCase{NAN, 0.0f, 0x00FFFFFFu}}) {
    sprite.SetAlpha(c.alpha);
    EXPECT_EQ(sprite.GetAlpha(), c.stored) << c.alpha;
    EXPECT_EQ(sprite.BufferVertices()[0].colour, c.colour) << c.alpha;
    EXPECT_EQ(sprite.BaseVertices()[3].colour, c.colour) << c.alpha;
  }

  const float leftU = sprite.BufferVertices()[1].u;
  sprite.SetFlipX(true);
  sprite.SetFlipX(true);  // mirrors once
  EXPECT_EQ(sprite.BufferVertices()[1].u, 1.0f);
  EXPECT_EQ(sprite.BufferVertices()[3].u, leftU);
  sprite.UpdateTransform();  // keeps the mirror
  EXPECT_EQ(sprite.BufferVertices()[1].u, 1.0f);
  sprite.Rebuild();  // restores the picture, the flag stays
  EXPECT_EQ(sprite.BufferVertices()[1].u, leftU);
  EXPECT_TRUE(sprite.GetFlags() & TSprite::kFlippedX);
}

TEST(BackSprite, TwoImagesMakeA1280WideBackground) {
  auto pageA = Texture(1024, 1024);
  auto pageB = Texture(1024, 1024);
  TBatch atlas;
  TBatchImage a(nullptr, "_a", 0, 0, 0, 0), b(nullptr, "_b", 0, 0, 0, 0);
  a.texture = pageA.get();
  a.source = TRect(0, 0, 1024, 768);
  b.texture = pageB.get();
  b.source = TRect(0, 0, 768, 256);  // stored turned: 256 wide and 768 tall on screen

  TBackSprite back(a, b);
  back.position = {640, 384, 0};
  back.UpdateTransform();
  const auto& v = back.BufferVertices();
  EXPECT_EQ(v[1].x, 0);     // first quad from 0 ...
  EXPECT_EQ(v[3].x, 1024);  // ... to 1024
  EXPECT_EQ(v[5].x, 1024);  // second from 1024 ...
  EXPECT_EQ(v[7].x, 1280);  // ... to 1280
  EXPECT_EQ(v[5].y, 0);
  EXPECT_EQ(v[4].y, 768);
  EXPECT_FLOAT_EQ(v[3].u, 1.0f - 0.5f / 1024);
  // The screen's top-left of the second picture is the stored top-right texel.
  EXPECT_FLOAT_EQ(v[5].u, 768.0f / 1024);
  EXPECT_FLOAT_EQ(v[5].v, 0.0f);
  EXPECT_FLOAT_EQ(v[6].u, 0.0f);
  EXPECT_FLOAT_EQ(v[6].v, 256.0f / 1024);

  // The background's alpha has no upper limit; its colour byte still stops at 255
  // instead of wrapping to a half-transparent one.
  back.SetAlpha(1.5f);
  EXPECT_EQ(back.GetAlpha(), 1.5f);
  for (const TVertex& vertex : back.BufferVertices()) EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
  back.SetAlpha(0.5f);
  EXPECT_EQ(back.BaseVertices()[7].colour, 0x7FFFFFFFu);

  TBackSprite overlapping;  // default shape: two 1024-wide quads 256 apart
  overlapping.SetTextures(TSafePointer<TTexture*>(pageA.get()), TSafePointer<TTexture*>(pageB.get()));
  overlapping.UpdateTransform();
  EXPECT_TRUE(overlapping.HitTest(-600, 0));   // first only
  EXPECT_FALSE(overlapping.HitTest(0, 0));     // both
  EXPECT_TRUE(overlapping.HitTest(600, 0));    // second only
  EXPECT_FALSE(overlapping.HitTest(700, 0));   // neither
}

// Mends: a grid-less cell sprite would draw two triangles from empty storage and its
// alpha setter would read grid points that do not exist.
TEST(CellSprite, WithoutAGridItHasNoVerticesAndOnlyStoresItsAlpha) {
  auto texture = Texture(64, 32);
  TCellSprite cells;
  cells.SetTexture(TSafePointer<TTexture*>(texture.get()));
  cells.SetAlpha(0.5f);
  EXPECT_EQ(cells.GetAlpha(), 0.5f);
  EXPECT_TRUE(cells.BaseVertices().empty());
  EXPECT_TRUE(cells.BufferVertices().empty());
  EXPECT_EQ(cells.GetPoint(0, 0), nullptr);
  EXPECT_FALSE(cells.HitTest(0, 0));
  cells.Draw();  // nothing to draw
}

TEST(CellSprite, GridSizesPositionsAndColours) {
  auto texture = Texture(101, 60);
  TCellSprite cells;
  cells.SetCells(4, 3);
  EXPECT_EQ(cells.BaseVertices().size(), 72u);
  EXPECT_EQ(cells.GetCells(), TVec2(4, 3));
  EXPECT_NE(cells.GetPoint(3, 4), nullptr);  // 4 rows and 5 columns of points
  EXPECT_EQ(cells.GetPoint(4, 0), nullptr);
  EXPECT_EQ(cells.GetPoint(0, 5), nullptr);

  cells.SetTexture(TSafePointer<TTexture*>(texture.get()));
  // x = 101 / -2 + trunc(25.25 * column), y = 60 / -2 + trunc(20 * row)
  EXPECT_EQ(cells.GetPoint(0, 0)->x, -50);
  EXPECT_EQ(cells.GetPoint(0, 1)->x, -25);
  EXPECT_EQ(cells.GetPoint(0, 4)->x, 51);
  EXPECT_EQ(cells.GetPoint(3, 0)->y, 30);
  // Cell 5 (row 1, column 1) vertex 5 is its right-top: point (row 1, column 2).
  const TVertex& v = cells.BaseVertices()[5 * 6 + 5];
  EXPECT_EQ(v.x, cells.GetPoint(1, 2)->x);
  EXPECT_EQ(v.y, cells.GetPoint(1, 2)->y);
  EXPECT_FLOAT_EQ(v.u, 50.0f / 101);
  EXPECT_FLOAT_EQ(v.v, 20.0f / 60);

  TCellPoint* p = cells.GetPoint(1, 1);
  EXPECT_EQ(p->baseVertices.size(), 6u);  // an inner point carries six vertices
  cells.position = {100, 0, 0};
  cells.UpdateTransform();
  p->Offset(3, 0);
  EXPECT_EQ(p->GetTransformedPosition(), TVec2(100 + p->restX + 3, p->restY));
  EXPECT_EQ(cells.BufferVertices()[5 * 6 + 1].x, 100 + p->restX + 3);

  p->SetColours(0xF0112233u);
  p->AddAlpha(0x20);  // wraps modulo 256
  EXPECT_EQ(p->colour, 0x10112233u);
  p->Highlight(true, 2.0f);
  EXPECT_EQ(p->colour >> 24, 192u);
  p->RestoreAlpha();
  EXPECT_EQ(p->colour >> 24, 0x10u);

  cells.SetAlpha(0.5f);
  EXPECT_EQ(cells.GetPoint(0, 0)->colour, 0x7FFFFFFFu);
  EXPECT_EQ(cells.GetPoint(3, 4)->colour, 0xFFFFFFFFu);  // last row and column untouched
}

// The highlight factor comes from an animation value: one that is too large, negative
// or not a number still leaves an alpha byte (too large wrapped to a faint alpha; not a
// number had no byte at all).
TEST(CellSprite, HighlightAlphaStaysAByte) {
  struct Case {
    bool on;
    float factor;
    uint32_t alpha;
  };
  const Case cases[] = {
      {true, 2.0f, 192u},
      {false, 1.5f, 240u},  // the larger of 0x10 and 160, times 1.5
      {true, 10.0f, 255u},
      {true, -1.0f, 0u},
      {true, std::nanf(""), 0u},
  };
  for (const Case& c : cases) {
    TCellPoint point;
    point.colour = 0x10112233u;
    point.Highlight(c.on, c.factor);
    EXPECT_EQ(point.colour >> 24, c.alpha) << "factor " << c.factor;
    EXPECT_EQ(point.colour & 0xFFFFFFu, 0x112233u);
    EXPECT_EQ(point.savedAlpha, 0x10u);
  }
}

// Mends: a count of 0 divided by zero in the rebuild, and a damaged count asked for a
// grid of billions of vertices.
TEST(CellSprite, CellCountsAreHeldToOneTo256) {
  TCellSprite cells;
  cells.SetCells(0, 100000);
  EXPECT_EQ(cells.GetCells(), TVec2(1, 256));
  EXPECT_EQ(cells.BaseVertices().size(), 256u * 6);
}
