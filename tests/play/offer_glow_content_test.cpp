// The glow of every offer of the demo's build rooms, as its picture lies over the room: it
// covers the whole of the object it is drawn with (a part left out reads as not on
// offer), and it fades out before its own picture's edges (a glow cut at its edges shows
// a lighter rectangle round the object).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/assets/batch.h"
#include "engine/assets/image_file.h"
#include "game/world/buy_entity.h"
#include "game/world/view.h"
#include "tests/play/build_room_start.h"
#include "tests/play/text_fit.h"
#include "tests/support/test_support.h"

namespace {

// The least glow over any visible pixel of its object (alpha out of 255): fainter, the
// part reads as left out of the glow.
constexpr int kLeastGlow = 24;
// The most alpha along a glow picture's outermost rows and columns: any more shows its
// edge as a line.
constexpr int kMostEdgeAlpha = 2;

// A layer's picture: its cell of its atlas page.
bool LayerPicture(const TBatchImage& layer, TImage* image) {
  return layer.texture.IsSet() && text_fit::PictureCell(layer.texture->GetName(), layer.source, image);
}

int AlphaAt(const TImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
  return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

class OfferGlow : public BuildRoomStart, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { OpenBuildRoom(GetParam()); }
};

TEST_P(OfferGlow, EveryOffersGlowCoversItsObjectAndFadesOutBeforeItsEdges) {
  int glows = 0;
  for (CBaseEntity* entity : build_->GetCurrentView()->Entities()) {
    auto* offer = CastByTag<CBuyEntity>(entity);
    if (!offer) continue;
    SCOPED_TRACE(offer->GetId());
    const TBatchImage* object = build_->GetLayer("room." + offer->GetId());
    const TBatchImage* glow = build_->GetLayer("room." + offer->GetId() + "_shine");
    ASSERT_NE(object, nullptr);
    if (!glow) continue;  // an offer without a glow picture shows stars alone
    TImage objectPicture, glowPicture;
    ASSERT_TRUE(LayerPicture(*object, &objectPicture));
    ASSERT_TRUE(LayerPicture(*glow, &glowPicture));
    ++glows;
    int edge = 0;
    for (int x = 0; x < glowPicture.width; ++x)
      edge = std::max({edge, AlphaAt(glowPicture, x, 0), AlphaAt(glowPicture, x, glowPicture.height - 1)});
    for (int y = 0; y < glowPicture.height; ++y)
      edge = std::max({edge, AlphaAt(glowPicture, 0, y), AlphaAt(glowPicture, glowPicture.width - 1, y)});
    EXPECT_LE(edge, kMostEdgeAlpha) << "the glow's picture is cut at its edges (alpha " << edge << ")";
    // Both pictures where the room draws them.
    int uncovered = 0, firstX = 0, firstY = 0;
    for (int y = 0; y < objectPicture.height; ++y)
      for (int x = 0; x < objectPicture.width; ++x) {
        if (AlphaAt(objectPicture, x, y) <= 64) continue;
        if (AlphaAt(glowPicture, object->x + x - glow->x, object->y + y - glow->y) >= kLeastGlow) continue;
        if (uncovered++ == 0) firstX = object->x + x, firstY = object->y + y;
      }
    EXPECT_EQ(uncovered, 0) << "the glow leaves " << uncovered << " visible pixels of its object out, the first at ("
                            << firstX << ", " << firstY << ")";
  }
  EXPECT_GT(glows, 0);
}

INSTANTIATE_TEST_SUITE_P(Rooms, OfferGlow, testing::Values("joe", "western"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
