// The map's restaurant card, brought up by the pointer over Joe's button on the location
// chooser and read back from the screen: each of its pictures (the restaurant, the stars,
// the hats) stands on the card's cream with cream all round it, so none is drawn over
// another or cut by the card's edge; the stars count out of six in whole stars; the hats
// are golden.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/models/sprite_anim_model.h"
#include "engine/app/input_event.h"
#include "engine/assets/texture.h"
#include "engine/settings/game_progress.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/loc_stats.h"
#include "game/screens/map/location_panel.h"
#include "tests/support/game/card_pictures.h"
#include "tests/support/game/map_play_fixture.h"
#include "tests/support/test_support.h"
#include "tests/ui/screen_snapshot.h"

namespace {

constexpr uint32_t kCream = 0xFFFFF3D6u;
constexpr uint32_t kGold = 0xFFF3A712u;
// Cream shows this far outside a picture's rectangle on every side.
constexpr int kMargin = 3;

struct TScreenRect {
  int left, top, right, bottom;
};

// The whole picture of a model on the screen: a bar's full texture, not only its shown part.
TScreenRect PictureRect(CLocStats& card, const char* model) {
  auto* sprite = CastByTag<CSpriteAnimModel>(card.GetAnimator().GetModel(model));
  if (!sprite || !sprite->GetSprite() || !sprite->GetSprite()->GetTexture().Get()) return {0, 0, 0, 0};
  TTexture* texture = sprite->GetSprite()->GetTexture().Get();
  const bool bar = model != std::string("pic");
  const int w = bar ? texture->GetWidth() : sprite->GetWidth();
  const int h = bar ? texture->GetHeight() : sprite->GetHeight();
  const TRect& at = card.GetAbsRect();
  const int cx = at.left + static_cast<int>(sprite->pos.GetValue().x);
  const int cy = at.top + static_cast<int>(sprite->pos.GetValue().y);
  return {cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
}

// The pixels of the ring kMargin outside the rectangle that are not the card's cream.
int NotCreamAround(const std::vector<uint32_t>& frame, const TScreenRect& r) {
  int wrong = 0;
  auto check = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= 1024 || y >= 768 || !screen_input::Near(frame[y * 1024 + x], kCream)) ++wrong;
  };
  for (int x = r.left - kMargin; x <= r.right + kMargin; ++x) {
    check(x, r.top - kMargin);
    check(x, r.bottom + kMargin);
  }
  for (int y = r.top - kMargin; y <= r.bottom + kMargin; ++y) {
    check(r.left - kMargin, y);
    check(r.right + kMargin, y);
  }
  return wrong;
}

// The widths of the golden runs along the picture's middle row.
std::vector<int> GoldRuns(const std::vector<uint32_t>& frame, const TScreenRect& r) {
  std::vector<int> runs;
  const int y = (r.top + r.bottom) / 2;
  int run = 0;
  for (int x = r.left; x <= r.right; ++x) {
    if (screen_input::Near(frame[y * 1024 + x], kGold)) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}

int WhitePixels(const std::vector<uint32_t>& frame, const TScreenRect& r) {
  int white = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) white += screen_input::Near(frame[y * 1024 + x], 0xFFFFFFFFu) ? 1 : 0;
  return white;
}

class MapRestaurantCardDrawn : public MapPlayStart {};

TEST_F(MapRestaurantCardDrawn, EveryPictureStandsOnTheCardStarsCountOutOfSixAndHatsAreGolden) {
  ASSERT_NE(CurrentGameMap, nullptr);
  Dismiss(0, "the map's welcome");
  Dismiss(kEscape, "the tutorial question");
  RunFramesUntil([] { return !TopFader(); });
  TGameProgress* progress = GetGameProgress();
  ASSERT_NE(progress, nullptr);
  progress->mCScores["joe"] = TScoreRecord(3, 3, 6);
  progress->mBScores["joe"] = TScoreRecord(2, 2, 5);

  // The chooser along the map's bottom edge, as the map has it once the player came back
  // from a restaurant.
  if (!CurrentLocationPanel) {
    auto* chooser = new CLocationPanel;
    CurrentGameMap->AddChild(chooser);
    chooser->UpdateRect();
    chooser->MoveIn();
    RunFramesUntil([chooser] { return !chooser->IsMoving(); });
  }
  ASSERT_NE(CurrentLocationPanel, nullptr);
  const TLocationButton* joe = nullptr;
  for (const auto& button : CurrentLocationPanel->LocationButtons())
    if (button->GetName() == "joe") joe = button.get();
  ASSERT_NE(joe, nullptr);
  const TRect& panel = CurrentLocationPanel->GetAbsRect();
  screen_input::Send(TInputEvent::MouseMove, panel.left + joe->x + joe->width / 2,
                     panel.top + joe->y + joe->height / 2);
  RunFramesUntil([] { return CastByTag<CLocStats>(CurrentGameMap->FindChild("stats")) != nullptr; });
  auto* card = CastByTag<CLocStats>(CurrentGameMap->FindChild("stats"));
  ASSERT_NE(card, nullptr);
  for (int i = 0; i < 5; ++i) RunEngineFrame();

  const std::vector<uint32_t> frame = ui_test::ReadBackScreen("map_restaurant_card");
  for (const char* model : {"pic", "stars", "hats"}) {
    SCOPED_TRACE(model);
    const TScreenRect rect = PictureRect(*card, model);
    ASSERT_GT(rect.right, rect.left) << "the card has no picture " << model;
    EXPECT_EQ(NotCreamAround(frame, rect), 0) << "the picture touches another one or the card's edge";
  }
  // Joe's three stars of six: three whole stars, the fourth place empty.
  const std::vector<int> stars = GoldRuns(frame, PictureRect(*card, "stars"));
  ASSERT_EQ(stars.size(), 3u);
  for (int width : stars) EXPECT_NEAR(width, stars.front(), 2) << "a star is cut";
  // Two golden hats of five.
  const TScreenRect hats = PictureRect(*card, "hats");
  EXPECT_EQ(GoldRuns(frame, hats).size(), 2u);
  EXPECT_EQ(WhitePixels(frame, hats), 0) << "the hats are drawn white";
}

// Every restaurant's card with full scores (every star and hat drawn): each picture lies
// on the card's face and none crosses another.
TEST_F(MapRestaurantCardDrawn, EveryPictureOfEveryRestaurantsCardLiesOnItsFace) {
  TGameProgress* progress = GetGameProgress();
  ASSERT_NE(progress, nullptr);
  TImage back;
  ASSERT_TRUE(DecodeImageFile((testing_support::SourceDir() / "assets/effects/popup_stats.png").string(), &back));
  for (const char* restaurant : {"joe", "western"}) {
    SCOPED_TRACE(restaurant);
    progress->mCScores[restaurant] = TScoreRecord(6, 6, 6);
    progress->mBScores[restaurant] = TScoreRecord(5, 5, 5);
    CLocStats card(restaurant, "brooklin");
    card.Show("stats");
    const std::vector<card_pictures::TPicture> pictures = card_pictures::DrawnPictures(card.GetAnimator());
    EXPECT_GE(pictures.size(), 3u) << "the picture, the stars and the hats";
    EXPECT_EQ(card_pictures::OffTheFace(pictures, back), std::vector<std::string>{});
    EXPECT_EQ(card_pictures::Crossing(pictures), std::vector<std::string>{});
  }
}

}  // namespace
