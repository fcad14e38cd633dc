/*
 * Checks the bubble and blur layers that are kept over a surface being cleaned. The fixture
 * attaches both layers to one texture page, and the tests pass a surface point to UpdatePoint,
 * then read the alpha of the layer points at the same indices. The layers carry state from one
 * update to the next, so the order of calls inside a test matters.
 */
#include "anim/effects/cleaning_layers.h"

#include <gtest/gtest.h>

#include <memory>

#include "anim/effects/cleaning_surface.h"

namespace {

int Alpha(const TCellPoint* p) { return TCleaningSurface::AlphaOf(*p); }

class Layers : public ::testing::Test {
 protected:
  void SetUp() override {
    layers.bubbleLayer.Attach(TSafePointer<TTexture*>(page.get()), TRect(0, 0, 40, 40), 2, 2, TVec2(100, 100));
    layers.blurLayer.Attach(TSafePointer<TTexture*>(page.get()), TRect(40, 0, 80, 40), 2, 2, TVec2(100, 100));
  }
  void Dirt(uint32_t alpha) { point.SetColour(TCleaningSurface::White(alpha)); }

  // Declared before the layers so that it is destroyed after them; they hold pointers to this
  // page.
  std::unique_ptr<TTexture> page = std::make_unique<TTexture>(TTexture::kDynamic, 128, 128);
  TCleaningLayers layers;
  TCellPoint point;  // the surface point (1, 1)
};

}  // namespace

TEST_F(Layers, WithoutAnAtlasThereAreNoLayers) {
  TCleaningLayers none;
  none.Attach(nullptr, "window", 2, 2, TVec2());
  EXPECT_FALSE(none.bubbleLayer.IsPresent());
  EXPECT_FALSE(none.blurLayer.IsPresent());
  EXPECT_FALSE(none.HasTexture());
  none.UpdatePoint(point, 1, 1, true, false, false);  // nothing to update, nothing breaks
  none.FadeBubble(1, 1, 100);
  EXPECT_FALSE(none.BubbleShows(1, 1));
}

TEST_F(Layers, TouchedPointsShowBubbleAndBlurThatOnlyFade) {
  ASSERT_TRUE(layers.bubbleLayer.IsPresent());
  EXPECT_EQ(layers.bubbleLayer.grid->GetWidth(), 40);
  // Untouched: neither shows.
  Dirt(200);
  layers.UpdatePoint(point, 1, 1, false, false, false);
  EXPECT_EQ(Alpha(layers.bubbleLayer.Point(1, 1)), 0);
  EXPECT_EQ(Alpha(layers.blurLayer.Point(1, 1)), 0);

  // Marking forces the full bubble and the blur at the dirt.
  point.marked = 1;
  layers.UpdatePoint(point, 1, 1, true, false, false);
  EXPECT_EQ(Alpha(layers.bubbleLayer.Point(1, 1)), 255);
  EXPECT_EQ(Alpha(layers.blurLayer.Point(1, 1)), 200);

  Dirt(120);
  layers.UpdatePoint(point, 1, 1, false, false, false);
  EXPECT_EQ(Alpha(layers.bubbleLayer.Point(1, 1)), 120);
  EXPECT_EQ(Alpha(layers.blurLayer.Point(1, 1)), 120);
  Dirt(200);
  layers.UpdatePoint(point, 1, 1, false, false, false);
  EXPECT_EQ(Alpha(layers.bubbleLayer.Point(1, 1)), 120);
  EXPECT_EQ(Alpha(layers.blurLayer.Point(1, 1)), 120);

  // Filling ("up") measures from the other end; a marked surface touches every point.
  TCellPoint other;
  other.SetColour(TCleaningSurface::White(55));
  // With "up" the blur takes 255 - 55 = 200, the part still to be filled. The point itself is
  // unmarked.
  layers.UpdatePoint(other, 0, 1, true, true, true);
  EXPECT_EQ(Alpha(layers.blurLayer.Point(0, 1)), 200);
}

TEST_F(Layers, BubbleFadesAndFollowsThePosition) {
  point.marked = 1;
  layers.UpdatePoint(point, 1, 1, true, false, false);
  layers.FadeBubble(1, 1, 100.5f);
  // 255 - 100.5 leaves 154.5, which is stored as 154. The next fade is larger than what is left
  // and must end with the bubble hidden, not wrap round.
  EXPECT_EQ(Alpha(layers.bubbleLayer.Point(1, 1)), 154);
  layers.FadeBubble(1, 1, 500);
  EXPECT_FALSE(layers.BubbleShows(1, 1));

  layers.Follow(TVec2(300, 50));
  // The layer is 40 wide and centred on the followed position, so its first point lies 20 up and
  // left: (300 - 20, 50 - 20).
  const TVec2 at = layers.blurLayer.Point(0, 0)->GetTransformedPosition();
  EXPECT_EQ(at.x, 280);
  EXPECT_EQ(at.y, 30);
}
