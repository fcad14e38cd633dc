// The map's restaurant card, brought up by the pointer over Joe's button on the location
// chooser and read back from the screen: each of its pictures (the restaurant, the stars,
// the hats) stands on the card's cream with cream all round it, so none is drawn over
// another or cut by the card's edge; the stars count out of six in whole stars; the hats
// are golden.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
#include "ui/buttons/button.h"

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

class MapRestaurantCardDrawn : public MapPlayStart {
 protected:
  // The map as the player has it: welcome and tutorial question answered, the chooser
  // along its bottom edge as after coming back from a restaurant.
  void OpenChooser() {
    Dismiss(0, "the map's welcome");
    Dismiss(kEscape, "the tutorial question");
    RunFramesUntil([] { return !TopFader(); });
    ShowChooser();
  }

  // The chooser along the map's bottom edge, as the map has it once the player came back
  // from a restaurant.
  void ShowChooser() {
    if (CurrentLocationPanel) return;
    auto* chooser = new CLocationPanel;
    CurrentGameMap->AddChild(chooser);
    chooser->UpdateRect();
    chooser->MoveIn();
    RunFramesUntil([chooser] { return !chooser->IsMoving(); });
  }
  // The middle of a restaurant's button on the screen.
  static TPoint LocationButtonCentre(const char* name) {
    const TRect& panel = CurrentLocationPanel->GetAbsRect();
    for (const auto& button : CurrentLocationPanel->LocationButtons())
      if (button->GetName() == name)
        return TPoint(panel.left + button->x + button->width / 2, panel.top + button->y + button->height / 2);
    ADD_FAILURE() << "no button " << name;
    return TPoint(0, 0);
  }
  // The middle of one of the chooser's own buttons ("map", "menu") on the screen.
  static TPoint PanelButtonCentre(const char* name) {
    const TRect& panel = CurrentLocationPanel->GetAbsRect();
    for (const auto& button : CurrentLocationPanel->Buttons())
      if (auto* shown = CastByTag<CButton<IPanel>>(button.get()); shown && button->GetName() == name)
        return TPoint(panel.left + static_cast<int32_t>(shown->GetPos().x + shown->GetSize().x / 2),
                      panel.top + static_cast<int32_t>(shown->GetPos().y + shown->GetSize().y / 2));
    ADD_FAILURE() << "no button " << name;
    return TPoint(0, 0);
  }
  // The pointer glides from one point to another in steps of a few pixels, a frame each.
  static void Glide(TPoint from, TPoint to) {
    const int steps = std::max(1, std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 6);
    for (int i = 1; i <= steps; ++i)
      screen_input::Send(TInputEvent::MouseMove, from.x + (to.x - from.x) * i / steps,
                         from.y + (to.y - from.y) * i / steps);
  }
  static CLocStats* Card() { return CastByTag<CLocStats>(CurrentGameMap->FindChild("stats")); }
};

TEST_F(MapRestaurantCardDrawn, EveryPictureStandsOnTheCardStarsCountOutOfSixAndHatsAreGolden) {
  ASSERT_NE(CurrentGameMap, nullptr);
  Dismiss(0, "the map's welcome");
  Dismiss(kEscape, "the tutorial question");
  RunFramesUntil([] { return !TopFader(); });
  TGameProgress* progress = GetGameProgress();
  ASSERT_NE(progress, nullptr);
  progress->mCScores["joe"] = TScoreRecord(3, 3, 6);
  progress->mBScores["joe"] = TScoreRecord(2, 2, 5);

  ShowChooser();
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

// The card shows while the pointer is over Joe's button and is gone once it has moved off
// it: to the chooser's other buttons, its empty strip or the map above it.
TEST_F(MapRestaurantCardDrawn, TheCardGoesOnceThePointerLeavesItsButton) {
  ASSERT_NE(CurrentGameMap, nullptr);
  OpenChooser();
  ASSERT_NE(CurrentLocationPanel, nullptr);
  const TPoint joe = LocationButtonCentre("joe");
  const TRect& panel = CurrentLocationPanel->GetAbsRect();
  const struct {
    const char* what;
    TPoint to;
  } places[] = {
      {"the chooser's Menu button", PanelButtonCentre("menu")},
      {"the chooser's journey button", PanelButtonCentre("map")},
      {"the chooser's strip left of the restaurants", TPoint(panel.left + 120, panel.top + 60)},
      {"the chooser's strip right of the restaurants", TPoint(panel.left + 860, panel.top + 100)},
      {"the map above the chooser", TPoint(joe.x, panel.top - 120)},
  };
  TPoint at = joe;
  for (const auto& place : places) {
    SCOPED_TRACE(place.what);
    Glide(at, joe);
    RunFramesUntil([] { return Card() != nullptr; });
    ASSERT_NE(Card(), nullptr) << "no card over Joe's button";
    Glide(joe, place.to);
    for (int i = 0; i < 3; ++i) RunEngineFrame();
    EXPECT_EQ(Card(), nullptr) << "the card stays after the pointer left Joe's button";
    at = place.to;
  }
}

// No dialog opens with the card on the map: neither the pause menu reached over the
// chooser's Menu button nor a report the map's script opens while the pointer rests on
// Joe's button.
TEST_F(MapRestaurantCardDrawn, NoDialogShowsOverTheCard) {
  ASSERT_NE(CurrentGameMap, nullptr);
  OpenChooser();
  ASSERT_NE(CurrentLocationPanel, nullptr);
  const TPoint joe = LocationButtonCentre("joe");
  auto cardWhileTheDialogIsUp = [] {
    RunFramesUntil([] { return TopFader() != nullptr; });
    EXPECT_NE(TopFader(), nullptr) << "no dialog opened";
    // Frame by frame, as each is drawn.
    bool seen = false;
    for (int i = 0; i < 40 && TopFader(); ++i) {
      RunEngineFrame();
      seen = seen || Card() != nullptr;
    }
    return seen;
  };
  {
    SCOPED_TRACE("the pause menu");
    Glide(TPoint(joe.x, joe.y - 150), joe);
    RunFramesUntil([] { return Card() != nullptr; });
    ASSERT_NE(Card(), nullptr);
    const TPoint menu = PanelButtonCentre("menu");
    Glide(joe, menu);
    screen_input::Send(TInputEvent::LeftDown, menu.x, menu.y);
    screen_input::Send(TInputEvent::LeftUp, menu.x, menu.y);
    EXPECT_FALSE(cardWhileTheDialogIsUp()) << "the card is on the map under the pause menu";
    if (TopFader()) TopFader()->RequestHide();  // as its "resume" does
    RunFramesUntil([] { return !TopFader(); });
  }
  {
    SCOPED_TRACE("the financial report");
    Glide(PanelButtonCentre("menu"), joe);
    RunFramesUntil([] { return Card() != nullptr; });
    ASSERT_NE(Card(), nullptr);
    CurrentGameMap->ShowResult("joe", "");
    EXPECT_FALSE(cardWhileTheDialogIsUp()) << "the card is on the map under the report";
  }
}

}  // namespace
