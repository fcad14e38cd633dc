// Order items on Joe's content: the counted item's target, a cooking step's time and
// appliance, the processing icon's spiral, the ring of a selected card and the shared
// ingredient label.

#include <gtest/gtest.h>

#include <cmath>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "tests/level/orders_day_fixture.h"

namespace {

using level_test::OrdersDay;

class OrderItems : public OrdersDay {
 protected:
  OrderTemplate* Dish(const std::string& name) {
    for (const auto& dish : Orders().GetTemplates())
      if (dish->name == name) return dish.get();
    return nullptr;
  }
};

TEST_F(OrderItems, ACountedItemCountsTheTableOnceItHasEggs) {
  COrder omelette(&Orders(), Dish("omelette"), 810, 290);  // the table is still empty
  Collector* eggs = ItemsOf<Collector>(omelette).front();
  eggs->Refresh();
  EXPECT_EQ(eggs->target, 0);
  eggs->Fill();
  EXPECT_FALSE(eggs->done);  // nothing to count towards yet

  game_->StartLevel(kAllDishes, 0, 150, 10);  // the table fills
  eggs->Refresh();
  EXPECT_EQ(eggs->target, game_->CountIngredients("egg"));
  ASSERT_EQ(eggs->target, 1);  // Joe has one egg place
  EXPECT_EQ(eggs->count, 1);  // the egg sent before still counts
  eggs->Fill();
  EXPECT_TRUE(eggs->done);
}

// The stack below "ingr_start" sums every item that is not done, a waiting cooking step
// too (the omelette: eggs, the mixer, a tomato).
TEST_F(OrderItems, TheItemStackSumsEveryItemNotDone) {
  COrder omelette(&Orders(), Dish("omelette"), 810, 290);
  Collector* eggs = ItemsOf<Collector>(omelette).front();
  Proc* mixer = ItemsOf<Proc>(omelette).front();
  Ingr* tomato = ItemsOf<Ingr>(omelette).back();
  ASSERT_NE(mixer->h, tomato->h);
  EXPECT_FLOAT_EQ(omelette.GetItemPos(1).y - omelette.GetItemPos(0).y, eggs->h);
  EXPECT_FLOAT_EQ(omelette.GetItemPos(2).y - omelette.GetItemPos(1).y, mixer->h);
  mixer->done = true;
  EXPECT_FLOAT_EQ(omelette.GetItemPos(2).y - omelette.GetItemPos(1).y, tomato->h);
}

TEST_F(OrderItems, AStepCooksOnlyOnItsApplianceAndEndsStrictlyAfterItsTime) {
  game_->StartLevel(kAllDishes, 0, 150, 10);
  COrder omelette(&Orders(), Dish("omelette"), 810, 290);
  Proc* mixer = ItemsOf<Proc>(omelette).front();
  ASSERT_EQ(mixer->time, 3);
  mixer->Show();
  EXPECT_FALSE(mixer->StartCooking("griddle"));
  EXPECT_EQ(mixer->phase, Proc::kNotStarted);
  omelette.patienceRunning = true;
  EXPECT_TRUE(mixer->StartCooking("mixer"));
  EXPECT_FALSE(omelette.patienceRunning);  // the guest waits calmly while it cooks
  game_->GetStreaks().b = 1;
  mixer->Update(1.5f);
  mixer->Update(1.5f);
  EXPECT_FALSE(mixer->done);  // exactly its time
  mixer->Update(0.01f);
  EXPECT_TRUE(mixer->done);
  EXPECT_TRUE(omelette.patienceRunning);
  EXPECT_EQ(game_->GetStreaks().b, 0);
}

TEST_F(OrderItems, AStepWithoutACookingTimeEndsAtItsFirstCookingUpdate) {
  game_->StartLevel(kAllDishes, 0, 150, 10);
  OrderTemplate quick("quick", "omelette", 0);
  auto step = std::make_unique<CTemplate_Proc>("mixer", 0);
  quick.items.push_back(step.get());
  COrder order(&Orders(), &quick, 810, 290);
  Proc* mixer = ItemsOf<Proc>(order).front();
  mixer->Show();
  ASSERT_TRUE(mixer->StartCooking("mixer"));
  mixer->Update(0.0f);
  EXPECT_FALSE(mixer->done);
  mixer->Update(0.02f);
  EXPECT_TRUE(mixer->done);
}

TEST_F(OrderItems, TheProcessingIconLaysItsPicturesOnAnInwardSpiral) {
  const struct {
    std::vector<std::string> types;
    std::vector<float> radii;
  } cases[] = {{{"egg"}, {0}},
               {{"egg", "cheese"}, {10, 5}},
               {{"egg", "cheese", "bread", "tomato"}, {28, 23, 18, 13}},
               {{"a", "b", "c", "d", "e"}, {25, 21, 17, 13, 9}}};
  for (const auto& c : cases) {
    CProcIcon icon(game_->GetTexturePool(), c.types, "mixer", 100, 100, 72, 56);
    EXPECT_EQ(icon.GetRadii(), c.radii);
  }
  CProcIcon icon(game_->GetTexturePool(), {"egg", "cheese"}, "mixer", 100, 100, 72, 56);
  auto* egg = CastByTag<CSpriteAnimModel>(icon.GetAnimator().GetModel("egg"));
  ASSERT_NE(egg, nullptr);
  EXPECT_EQ(egg->pos.GetValue(), TVec2(100, 110));  // the first picture straight below, at r = 10
  // Each picture's place and scale can be driven per type; the second scale and the
  // multipliers start at 1, so the glow alone changes what is drawn.
  for (const char* handle : {"egg_pos.h", "egg_pos.mult", "egg_scale.h", "egg_scale.mult", "egg_scale2.h",
                             "egg_scale2.mult", "egg.pos", "egg.scale"})
    EXPECT_NE(icon.GetAnimator().GetHandle(handle), nullptr) << handle;
  EXPECT_FLOAT_EQ(icon.GetAnimator().GetHandleFloat("egg_pos.mult"), 1.0f);
  EXPECT_FLOAT_EQ(icon.GetAnimator().GetHandleFloat("egg_scale2.mult"), 1.0f);
  icon.GetAnimator().Update(0.1f);
  icon.GetAnimator().Update(0.0f);  // the pictures take the glow's value on the next update
  EXPECT_FLOAT_EQ(egg->scale.GetValue(),
                  icon.GetAnimator().GetHandleFloat("scale.h") * icon.GetAnimator().GetHandleFloat("egg_scale.mult"));
}

TEST_F(OrderItems, ASelectedCardRingsItsItemsInBoxesBySize) {
  game_->StartLevel(kAllDishes, 0, 150, 10);
  CTemplate_Item* tomato = Orders().GetLibrary().at("tomato").get();
  // Boxes of 55 (up to four items), 50 (five or six) and 40, on a ring of radius 30 for
  // two items and 45 for more; a single item stands at the ring's centre.
  const struct {
    size_t n;
    float box, radius;
  } cases[] = {{1, 55, 0}, {2, 55, 30}, {4, 55, 45}, {5, 50, 45}, {6, 50, 45}, {7, 40, 45}};
  for (const auto& c : cases) {
    OrderTemplate ring("ring", "salad", 0);
    ring.items.assign(c.n, tomato);
    COrder order(&Orders(), &ring, 810, 290);
    order.Select();
    Ingr* first = ItemsOf<Ingr>(order).front();
    EXPECT_NEAR(first->GetIconScale(), c.box / 40.0f, 1e-4f) << c.n;  // the tomato icon is 40 wide
    const TVec2 centre = order.GetPos() + order.GetAnimator().GetHandleVector("ingr_hinted");
    // The last item takes the ring's bottom; the first the slot before it, clockwise.
    const TVec2 bottom = order.GetHintedItemPos(static_cast<int>(c.n) - 1);
    EXPECT_NEAR(bottom.x, centre.x, 1e-3f) << c.n;
    EXPECT_NEAR(bottom.y, centre.y + c.radius, 1e-3f) << c.n;
    if (c.n > 1) {
      const float step = 2.0f * 3.14159265f / static_cast<float>(c.n);
      const TVec2 first = order.GetHintedItemPos(0);
      EXPECT_NEAR(first.x, centre.x - c.radius * std::sin(step), 1e-3f) << c.n;
      EXPECT_NEAR(first.y, centre.y + c.radius * std::cos(step), 1e-3f) << c.n;
    }
  }
}

TEST_F(OrderItems, TwoCardsShareOneLabelYetEachShowsItAtItsOwnItem) {
  game_->StartLevel(kAllDishes, 0, 150, 10);
  auto salad = std::make_unique<COrder>(&Orders(), Dish("salad"), 810, 290);
  COrder sandwich(&Orders(), Dish("sandwich"), 810, 406);
  auto tomatoOf = [](COrder& order) {
    for (Ingr* item : ItemsOf<Ingr>(order))
      if (item->name == "tomato") return item;
    return static_cast<Ingr*>(nullptr);
  };
  Ingr* a = tomatoOf(*salad);
  Ingr* b = tomatoOf(sandwich);
  ASSERT_TRUE(a && b);
  CText* label = game_->SetHintText("tomato", "ingr");
  ASSERT_EQ(a->GetAnimator()->GetModel("itext"), label);
  ASSERT_EQ(b->GetAnimator()->GetModel("itext"), label);
  const float rel = a->GetAnimator()->GetHandleVector("text_rel_pos").x;
  a->Draw();
  EXPECT_EQ(label->pos.GetValue(), a->GetAnimator()->GetHandleVector("pos.h") + TVec2(rel, 0));
  b->Draw();
  EXPECT_EQ(label->pos.GetValue(), b->GetAnimator()->GetHandleVector("pos.h") + TVec2(rel, 0));

  salad.reset();  // the label stays with the screen and the other card
  EXPECT_EQ(game_->SetHintText("tomato", "ingr"), label);
  b->Draw();
  EXPECT_EQ(b->GetAnimator()->GetModel("itext"), label);
}

}  // namespace
