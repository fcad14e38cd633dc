/*
 * Exercises CTalkBubble, which cuts one picture into nine pieces and lays them around an inner
 * area. A test writes the picture into an asset folder, or leaves it out, loads the bubble from a
 * node of border attributes, sets its handles and calls Update, which turns them into vertices.
 * The first three tests look at those vertices and at GetPoint; the last draws the bubble and
 * reads the pixels back. The vertices are read after an Update, whereas GetPoint answers for a new
 * size before it.
 */
#include "anim/models/talk_bubble.h"

#include <gtest/gtest.h>

#include <cmath>

#include "anim/core/animator.h"
#include "engine/xml/xml_node.h"
#include "tests/anim/readback_fixture.h"

namespace {

using anim_test::AssetFolder;

// A 64 x 64 picture with 16-pixel borders on every side; the left edge's strip ends
// at 40.
void LoadSquareBubble(CTalkBubble& bubble, const char* tex = "bubble", const char* trans = nullptr) {
  TXmlNode node("MODEL");
  node.SetAttribute("tex", tex);
  if (trans) node.SetAttribute("trans", trans);
  const std::pair<const char*, const char*> borders[] = {
      {"left_out", "0"},  {"left_cent", "16"},   {"right_cent", "48"}, {"right_out", "64"}, {"top_out", "0"},
      {"top_cent", "16"}, {"bottom_cent", "48"}, {"bottom_out", "64"}, {"angle_top", "40"}};
  for (auto [name, value] : borders) node.SetAttribute(name, value);
  bubble.Load(node);
}

}  // namespace

TEST(TalkBubble, NinePiecesAndTheOuterSizeComeFromTheBorders) {
  AssetFolder folder;
  folder.Png("assets/bubble.png", 64, 64, [](int, int) { return 0xFFFFF3D6u; });
  CAnimator animator;
  CTalkBubble bubble(&animator, "bubble");
  LoadSquareBubble(bubble);
  ASSERT_TRUE(bubble.Texture().IsSet());
  EXPECT_EQ(bubble.GetTypeName(), "CAnimModel");  // a bubble has no type name of its own

  // u and v are a piece's top-left corner, width and height its extent, as fractions of the
  // 64-pixel picture: 16 / 64 = 0.25 and 48 / 64 = 0.75. The left piece is 0.375 high because its
  // strip runs from 16 to 40, which is 24 / 64.
  struct Piece {
    int index;
    float u, v, width, height;
  } pieces[] = {
      {CTalkBubble::kTopLeft, 0, 0, 0.25f, 0.25f},      {CTalkBubble::kTopRight, 0.75f, 0, 0.25f, 0.25f},
      {CTalkBubble::kBottomRight, 0.75f, 0.75f, 0.25f, 0.25f}, {CTalkBubble::kTop, 0.25f, 0, 0.5f, 0.25f},
      {CTalkBubble::kLeft, 0, 0.25f, 0.25f, 0.375f},   {CTalkBubble::kCentre, 0.25f, 0.25f, 0.5f, 0.5f},
  };
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.index);
    EXPECT_FLOAT_EQ(bubble.Piece(p.index).u, p.u);
    EXPECT_FLOAT_EQ(bubble.Piece(p.index).v, p.v);
    EXPECT_FLOAT_EQ(bubble.Piece(p.index).width, p.width);
    EXPECT_FLOAT_EQ(bubble.Piece(p.index).height, p.height);
  }

  bubble.size.SetValue(TVec2(100, 40));
  // Two 16-pixel borders add 32 to each dimension.
  EXPECT_EQ(bubble.GetPoint(), TVec2(132, 72));

  // The first quad, the top-left corner: two triangles around (334, 264)-(350, 280).
  bubble.Update(0);
  // The bubble is centred on (400, 300), so its inner area begins at (350, 280) and the corner
  // piece 16 pixels further out.
  const TVertex* v = bubble.Vertices();
  const float expected[6][4] = {{334, 280, 0, 0.25f}, {334, 264, 0, 0},     {350, 264, 0.25f, 0},
                                {350, 264, 0.25f, 0}, {350, 280, 0.25f, 0.25f}, {334, 280, 0, 0.25f}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(v[i].x, expected[i][0]);
    EXPECT_FLOAT_EQ(v[i].y, expected[i][1]);
    EXPECT_FLOAT_EQ(v[i].u, expected[i][2]);
    EXPECT_FLOAT_EQ(v[i].v, expected[i][3]);
    EXPECT_EQ(v[i].z, 0.0f);
  }
  // The centre quad spans the inner area.
  const TVertex* centre = v + CTalkBubble::kCentre * 6;
  // A quad has six vertices; vertex 1 is its top-left and vertex 4 its bottom-right, so these two
  // pin down the whole rectangle.
  EXPECT_EQ(centre[1].x, 350);
  EXPECT_EQ(centre[1].y, 280);
  EXPECT_EQ(centre[4].x, 450);
  EXPECT_EQ(centre[4].y, 320);
}

TEST(TalkBubble, RebuildsOnlyForSizePositionAndOpacity) {
  AssetFolder folder;
  folder.Png("assets/bubble.png", 64, 64, [](int, int) { return 0xFFFFF3D6u; });
  CTalkBubble bubble(nullptr, "bubble");
  LoadSquareBubble(bubble);
  bubble.Update(0);
  EXPECT_EQ(bubble.Vertices()[0].colour, 0x00FFFFFFu);  // "trans" absent: invisible

  bubble.trans.SetValue(0.5f);
  // 0.5 * 255 = 127.5 is cut to 127, the 0x7F in the top byte.
  bubble.Update(0);
  EXPECT_EQ(bubble.Vertices()[0].colour, 0x7FFFFFFFu);
  bubble.trans.SetValue(3.0f);  // beyond 1 stays opaque instead of wrapping
  bubble.Update(0);
  EXPECT_EQ(bubble.Vertices()[0].colour, 0xFFFFFFFFu);

  const float before = bubble.Vertices()[0].x;
  // These two handles must not move the vertices, nor must a position that is changed and put back
  // before the Update.
  bubble.dir.SetValue(1.0f);
  bubble.angleYPers.SetValue(0.2f);
  bubble.pos.SetValue(TVec2(0, 0));
  bubble.pos.SetValue(TVec2(400, 300));  // back where it was drawn
  bubble.Update(0);
  EXPECT_EQ(bubble.Vertices()[0].x, before);

  bubble.size.SetValue(TVec2(-10, 20));
  // Update raises the negative width to 0 and writes it back into the handle.
  bubble.Update(0);
  EXPECT_EQ(bubble.size.GetValue(), TVec2(0, 20));
  EXPECT_EQ(bubble.Vertices()[CTalkBubble::kCentre * 6 + 1].x, 400);  // no inner width
  EXPECT_EQ(bubble.GetPoint(), TVec2(32, 52));
}

TEST(TalkBubble, WithoutAPictureItIsOnlyItsInnerArea) {
  AssetFolder folder;
  // The capture must exist before the load, which is when the missing picture is reported.
  testing_support::LogCapture log;
  CTalkBubble bubble(nullptr, "bubble");
  LoadSquareBubble(bubble, "no_such_picture", "1");
  EXPECT_TRUE(log.Contains("no_such_picture"));
  EXPECT_FALSE(bubble.Texture().IsSet());
  bubble.size.SetValue(TVec2(100, 40));
  // The border attributes were given, but without a texture they add nothing to the size.
  EXPECT_EQ(bubble.GetPoint(), TVec2(100, 40));
  bubble.Update(0);
  bubble.Draw();
  // Texture coordinates are fractions of the picture's size, and dividing by the size of an absent
  // picture would give infinities or NaN.
  for (int i = 0; i < CTalkBubble::kVertexCount; ++i) EXPECT_TRUE(std::isfinite(bubble.Vertices()[i].u));
}

using TalkBubbleDrawing = anim_test::ReadbackTest;

TEST_F(TalkBubbleDrawing, CornersKeepTheirPixelsWhileTheMiddleStretches) {
  // Corners tomato, edges teal, centre cream.
  constexpr uint32_t kCorner = 0xFFE4572Eu, kEdge = 0xFF29A19Cu, kMiddle = 0xFFFFF3D6u;
  Assets().Png("assets/bubble.png", 64, 64, [&](int x, int y) {
    // Each kind of piece has one flat colour, so a quad that samples the wrong part of the picture
    // shows up as a wrong colour.
    const bool midX = x >= 16 && x < 48, midY = y >= 16 && y < 48;
    return midX && midY ? kMiddle : (midX || midY ? kEdge : kCorner);
  });
  CAnimator animator;
  CTalkBubble bubble(&animator, "bubble");
  LoadSquareBubble(bubble, "bubble", "1");
  bubble.pos.SetValue(TVec2(100, 60));
  bubble.size.SetValue(TVec2(120, 40));  // inner (40, 40)-(160, 80), outer (24, 24)-(176, 96)
  bubble.Update(0);
  const auto pixels = DrawInto(200, 120, [&] { bubble.Draw(); });
  auto at = [&](int x, int y) { return pixels[y * 200 + x]; };
  // The samples sit on both sides of the seams: column 24 is the first of the corner, 39 its last,
  // 40 to 159 belong to the top edge. Right limits are exclusive, so column 175 is drawn and 176
  // stays empty.
  EXPECT_EQ(at(23, 30), 0u);
  EXPECT_EQ(at(24, 24), kCorner);
  EXPECT_EQ(at(39, 39), kCorner);
  EXPECT_EQ(at(40, 30), kEdge);
  EXPECT_EQ(at(159, 30), kEdge);
  EXPECT_EQ(at(160, 39), kCorner);
  EXPECT_EQ(at(175, 95), kCorner);
  EXPECT_EQ(at(176, 95), 0u);
  EXPECT_EQ(at(30, 60), kEdge);
  EXPECT_EQ(at(100, 60), kMiddle);
  EXPECT_EQ(at(100, 90), kEdge);
}
