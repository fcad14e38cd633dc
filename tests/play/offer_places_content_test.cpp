// Where the demo's build rooms set their offers out: in both rooms, with every object of
// the room on offer at once, each offer's picture lies clear of the furniture painted
// into the room's background and of every other offer's picture, and each offer's price
// tag keeps a little room from the painted furniture and from every offer's picture, its
// own included (a tag touching its object reads as stuck on it).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/batch.h"
#include "engine/assets/image_file.h"
#include "game/world/buy_entity.h"
#include "game/world/effects/pricer.h"
#include "game/world/view.h"
#include "tests/play/build_room_start.h"
#include "tests/play/text_fit.h"

namespace {

using text_fit::TBox;

// The room a price tag keeps from furniture and pictures, in pixels.
constexpr int kTagGap = 4;
// A pixel of a picture counts where its alpha is over this.
constexpr int kInkAlpha = 64;
// The room's wall and floor repeat every this many pixels across (the plank pattern);
// furniture is painted elsewhere than in the first such stripe at the left.
constexpr int kPatternWidth = 64;

// A picture of the room placed where its layer draws it, in the view's coordinates.
struct TPlaced {
  std::string id;
  int x = 0, y = 0;
  TImage image;
  bool InkAt(int vx, int vy) const {
    const int px = vx - x, py = vy - y;
    if (px < 0 || py < 0 || px >= image.width || py >= image.height) return false;
    return image.rgba[(static_cast<size_t>(py) * image.width + px) * 4 + 3] > kInkAlpha;
  }
};

bool Place(CBuild* build, const std::string& id, TPlaced* placed) {
  const TBatchImage* layer = build->GetLayer("room." + id);
  if (!layer || !layer->texture.IsSet()) return false;
  placed->id = id, placed->x = layer->x, placed->y = layer->y;
  return text_fit::PictureCell(layer->texture->GetName(), layer->source, &placed->image);
}

// Whether the background shows painted furniture at (x, y): a colour other than the one
// the wall or floor shows at the same height in the stripe at the room's left.
bool FurnitureAt(const TImage& back, int x, int y) {
  if (x < 0 || y < 0 || x >= back.width || y >= back.height) return false;
  const uint8_t* here = &back.rgba[(static_cast<size_t>(y) * back.width + x) * 4];
  const uint8_t* plain = &back.rgba[(static_cast<size_t>(y) * back.width + x % kPatternWidth) * 4];
  return std::abs(here[0] - plain[0]) + std::abs(here[1] - plain[1]) + std::abs(here[2] - plain[2]) > 24;
}

// Grows a box of pixels hit by a test to show where the hits lie.
void Grow(TBox& hits, int x, int y) {
  hits = {std::min(hits.left, float(x)), std::min(hits.top, float(y)), std::max(hits.right, x + 1.0f),
          std::max(hits.bottom, y + 1.0f)};
}
constexpr TBox kNoHits{1e9f, 1e9f, -1e9f, -1e9f};

class OfferPlaces : public BuildRoomStart, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { OpenBuildRoom(GetParam()); }
};

TEST_P(OfferPlaces, EveryOfferAndItsPriceTagLieClearOfTheFurnitureAndOfTheOtherOffers) {
  CView* view = build_->GetCurrentView();
  ASSERT_NE(view, nullptr);
  TPlaced back;
  ASSERT_TRUE(Place(build_, "back", &back));
  std::vector<TPlaced> offers;
  std::vector<TBox> tags;
  const TPoint origin = view->ToScreenPoint(TPoint(0, 0));
  for (CBaseEntity* entity : view->Entities()) {
    auto* offer = CastByTag<CBuyEntity>(entity);
    if (!offer || offer->GetValue("placed") == "true") continue;
    offers.emplace_back();
    ASSERT_TRUE(Place(build_, offer->GetId(), &offers.back())) << offer->GetId();
    const CPricer label(offer);
    const TBox tag = text_fit::DrawnBounds(label.GetAnimator()->GetModel("price"));
    ASSERT_FALSE(tag.Empty()) << offer->GetId() << " shows no price tag";
    tags.push_back({tag.left - origin.x, tag.top - origin.y, tag.right - origin.x, tag.bottom - origin.y});
  }
  ASSERT_GE(offers.size(), 2u);

  for (size_t i = 0; i < offers.size(); ++i) {
    const TPlaced& offer = offers[i];
    SCOPED_TRACE(std::string(GetParam()) + " " + offer.id);
    TBox overFurniture = kNoHits, overOffer = kNoHits;
    std::string other;
    for (int y = offer.y; y < offer.y + offer.image.height; ++y)
      for (int x = offer.x; x < offer.x + offer.image.width; ++x) {
        if (!offer.InkAt(x, y)) continue;
        if (FurnitureAt(back.image, x, y)) Grow(overFurniture, x, y);
        for (size_t j = 0; j < offers.size(); ++j)
          if (j != i && offers[j].InkAt(x, y)) Grow(overOffer, x, y), other = offers[j].id;
      }
    EXPECT_TRUE(overFurniture.Empty()) << "the picture at (" << offer.x << ", " << offer.y
                                       << ") covers the painted furniture in " << overFurniture.Describe();
    EXPECT_TRUE(overOffer.Empty()) << "the picture at (" << offer.x << ", " << offer.y << ") covers " << other << " in "
                                   << overOffer.Describe();

    const TBox room = tags[i].Inset(-kTagGap, -kTagGap);
    TBox tagOverFurniture = kNoHits, tagOverOffer = kNoHits;
    for (int y = static_cast<int>(room.top); y < static_cast<int>(std::ceil(room.bottom)); ++y)
      for (int x = static_cast<int>(room.left); x < static_cast<int>(std::ceil(room.right)); ++x) {
        if (FurnitureAt(back.image, x, y)) Grow(tagOverFurniture, x, y);
        for (const TPlaced& any : offers)
          if (any.InkAt(x, y)) Grow(tagOverOffer, x, y), other = any.id;
      }
    EXPECT_TRUE(tagOverFurniture.Empty()) << "the price tag at " << tags[i].Describe() << " comes within " << kTagGap
                                          << " pixels of the painted furniture in " << tagOverFurniture.Describe();
    EXPECT_TRUE(tagOverOffer.Empty()) << "the price tag at " << tags[i].Describe() << " comes within " << kTagGap
                                      << " pixels of the picture of " << other << " in " << tagOverOffer.Describe();
  }
}

INSTANTIATE_TEST_SUITE_P(Restaurants, OfferPlaces, testing::Values("joe", "western"));

}  // namespace
