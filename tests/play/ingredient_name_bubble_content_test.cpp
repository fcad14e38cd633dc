// An ingredient's name bubble, opened by a click on a table ingredient no order wants,
// leaves the table's foods in sight: on each restaurant's table, for every food a dish
// can need and wherever on its picture the click falls, the bubble drawn with the name
// lies clear of the picture of every such food, the one clicked and its neighbours, and
// on the screen. A bubble stays two seconds, long enough to hide the next food wanted.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "anim/models/talk_bubble.h"
#include "game/level/game.h"
#include "game/level/ingr_hint.h"
#include "game/level/ingredient.h"
#include "game/level/place.h"
#include "tests/level/fake_day_host.h"
#include "tests/play/text_fit.h"
#include "tests/support/game/game_start_fixture.h"

namespace {

using text_fit::TBox;

// The opaque part of an ingredient's picture on the screen, and the points a click on it
// can fall on: its middle and the lowest opaque pixel of every fourth column.
struct TPicture {
  TBox opaque{1e9f, 1e9f, -1e9f, -1e9f};
  std::vector<TPoint> clicks;
};

TPicture PictureOf(const CIngridient& ingredient) {
  TPicture picture;
  const TRect& source = ingredient.GetSource();
  const int width = (source.right - source.left) / 2, height = source.bottom - source.top;
  for (int px = ingredient.x; px < ingredient.x + width; ++px) {
    int lowest = -1;
    for (int py = ingredient.y; py < ingredient.y + height; ++py) {
      if (!ingredient.HitTest(px, py)) continue;
      picture.opaque = {std::min(picture.opaque.left, float(px)), std::min(picture.opaque.top, float(py)),
                        std::max(picture.opaque.right, px + 1.0f), std::max(picture.opaque.bottom, py + 1.0f)};
      lowest = py;
    }
    if (lowest >= 0 && (px - ingredient.x) % 4 == 0) picture.clicks.emplace_back(px, lowest);
  }
  if (!picture.opaque.Empty())
    picture.clicks.emplace_back(int((picture.opaque.left + picture.opaque.right) / 2),
                                int((picture.opaque.top + picture.opaque.bottom) / 2));
  return picture;
}

// The bubble as drawn once it has opened.
TBox DrawnBubble(CIngrHint& hint) {
  for (int frame = 0; frame < 30; ++frame) hint.Update(1.0f / 60);
  const auto* bubble = CastByTag<CTalkBubble>(hint.GetAnimator().GetModel("bubble"));
  if (!bubble) return {};
  TBox box{1e9f, 1e9f, -1e9f, -1e9f};
  for (int i = 0; i < CTalkBubble::kVertexCount; ++i) {
    const TVertex& v = bubble->Vertices()[i];
    box = {std::min(box.left, v.x), std::min(box.top, v.y), std::max(box.right, v.x), std::max(box.bottom, v.y)};
  }
  return box;
}

class IngredientNameBubble : public GameStart, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { Start(1920, 1080); }  // windowed 1024×768
};

TEST_P(IngredientNameBubble, LeavesEveryFoodOfTheTableInSight) {
  const std::string restaurant = GetParam();
  level_test::FakeDayHost host;
  host.location = restaurant;
  CGame game;
  game.LoadLevel(restaurant, &host);
  ASSERT_FALSE(game.GetPlaces().empty());
  // Every food a dish of the day can need, on its place of the table.
  struct TFood {
    std::string place;
    CIngridient* ingredient;
    TPicture picture;
  };
  std::vector<TFood> foods;
  for (const auto& place : game.GetPlaces()) {
    CIngridient* ingredient = place->SpawnIngredient();
    ASSERT_NE(ingredient, nullptr) << place->GetId();
    const auto& dishes = game.GetOrderManager().GetTemplates();
    if (std::none_of(dishes.begin(), dishes.end(),
                     [ingredient](const auto& dish) { return dish->UsesType(ingredient->GetType()); }))
      continue;
    foods.push_back({place->GetId(), ingredient, PictureOf(*ingredient)});
    ASSERT_FALSE(foods.back().picture.opaque.Empty()) << place->GetId();
  }
  ASSERT_GT(foods.size(), 1u);
  for (const TFood& clicked : foods) {
    int covered = 0;
    std::string first;
    for (const TPoint& click : clicked.picture.clicks) {
      game.ClearEffects();
      game.OnMouseMove(click);
      clicked.ingredient->hintShown = false;
      game.ShowIngredientHint(clicked.ingredient);
      const std::vector<CBaseEffect*> effects = game.GetEffects().Live();
      auto* hint = effects.empty() ? nullptr : CastByTag<CIngrHint>(effects.back());
      ASSERT_NE(hint, nullptr) << clicked.place;
      const TBox bubble = DrawnBubble(*hint);

      ASSERT_FALSE(bubble.Empty());
      const TBox screen{0, 0, 1024, 768};
      EXPECT_TRUE(screen.Contains(bubble))
          << clicked.place << ": the bubble " << bubble.Describe() << " leaves the screen";
      for (const TFood& food : foods)
        if (bubble.Overlaps(food.picture.opaque) && covered++ == 0)
          first = "a click at (" + std::to_string(click.x) + ", " + std::to_string(click.y) + ") puts the bubble " +
                  bubble.Describe() + " over the " + food.place + " at " + food.picture.opaque.Describe();
    }
    EXPECT_EQ(covered, 0) << restaurant << "'s " << clicked.place << ": " << first << " (" << covered
                          << " covered foods over " << clicked.picture.clicks.size() << " clicks)";
  }
  game.ClearEffects();
}

INSTANTIATE_TEST_SUITE_P(Restaurants, IngredientNameBubble, testing::Values("joe", "western"));

}  // namespace
