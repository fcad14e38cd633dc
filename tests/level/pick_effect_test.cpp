// An ingredient's flight to its order on Joe's content: where it starts and aims, the
// delivery on landing, the burst it waits for, and an order that leaves mid-flight.

#include <gtest/gtest.h>

#include "anim/particles/particle_system.h"
#include "game/level/effects/pick_effect.h"
#include "game/level/place.h"
#include "tests/level/waiting_order_fixture.h"

namespace {

using level_test::WaitingOrderDay;

// Checks the flight at two levels: the start point as a plain calculation, then whole effects
// built on a day with an order waiting. The fixture looks up the bread and the order's bread item
// once, and the later tests build their flights from them. Two tests hand the effect to the game
// and step frames until it leaves the live list. The others build it on the stack and read its
// target or particles right after construction, with no update between.
TEST(PickStart, AQuarterOfTheWidthAndHalfTheHeightFromTheCorner) {
  struct Case {
    int32_t x, y;
    TRect image;
    TVec2 expected;
  } cases[] = {
      {300, 500, TRect(0, 0, 120, 60), TVec2(330, 530)},
      {300, 500, TRect(40, 10, 160, 70), TVec2(330, 530)},  // only the size counts
      {0, 0, TRect(0, 0, 7, 5), TVec2(1, 2)},               // whole-number divisions
  };
  for (const Case& c : cases) {
    // The first image is 120 by 60, so the start is 300 + 120 / 4 = 330 and 500 + 60 / 2 = 530.
    const TVec2 got = PickStartPoint(c.x, c.y, c.image);
    EXPECT_EQ(got.x, c.expected.x) << c.image.right;
    EXPECT_EQ(got.y, c.expected.y) << c.image.right;
  }
}

class PickFlight : public WaitingOrderDay {
 protected:
  void SetUp() override {
    WaitingOrderDay::SetUp();
    // A skip or fatal failure in the base set-up only returns from that call, so it is checked
    // here before the game and order are used.
    if (IsSkipped() || HasFatalFailure()) return;
    bread_ = game_->FindPlace("bread")->GetIngredient();
    ASSERT_NE(bread_, nullptr);
    item_ = order_->FindItemForType("bread");
    ASSERT_NE(item_, nullptr);
  }
  // Appends and starts the flight the way the table's click does.
  CPickEffect* Launch() {
    auto* pick = new CPickEffect(bread_, item_, game_.get(), "effects/ingr_fly.xml", 0, nullptr, 0, 0);
    game_->AddEffect(pick);  // starts it
    pick->Update(0.001f);
    return pick;
  }
  // Compares addresses and does not look inside the effect, so it can be asked about one that has
  // already gone.
  bool Alive(CPickEffect* pick) const {
    for (CBaseEffect* effect : game_->GetEffects().Live())
      if (effect == pick) return true;
    return false;
  }

  CIngridient* bread_ = nullptr;
  Ingr* item_ = nullptr;
};

TEST_F(PickFlight, StartsAtThePictureReservesTheItemAndFillsItOnLanding) {
  CPickEffect* pick = Launch();
  EXPECT_EQ(pick->GetStartPoint().x, PickStartPoint(bread_->x, bread_->y, bread_->GetSource()).x);
  EXPECT_TRUE(item_->waiting);
  EXPECT_FALSE(item_->done);
  EXPECT_FALSE(pick->IsHeadingToBurger());
  EXPECT_EQ(pick->GetTargetPoint().x, item_->GetPos().x);
  EXPECT_EQ(pick->GetTargetPoint().y, item_->GetPos().y);

  bool sawBurstWhileWaiting = false;
  // At most 200 frames of 0.02, four seconds, so a flight that never ends fails the test instead
  // of hanging it.
  for (int frame = 0; frame < 200 && Alive(pick); ++frame) {
    game_->Update(0.02f);
    // The update may have ended the effect, so Alive is asked again before anything is read
    // through the pointer.
    if (Alive(pick) && pick->HasArrived() && pick->GetAnimator().HasLiveParticles()) {
      EXPECT_FALSE(pick->IsFinished());
      sawBurstWhileWaiting = true;
    }
  }
  EXPECT_FALSE(Alive(pick));
  EXPECT_TRUE(sawBurstWhileWaiting);
  EXPECT_TRUE(item_->done);
}

TEST_F(PickFlight, AnItemBelowTheThirdSlotSendsTheFlightToTheDish) {
  struct Case {
    float itemY;
    bool burger;
  } cases[] = {{order_->GetItemPos(3).y - 1.0f, false}, {order_->GetItemPos(3).y + 1.0f, true}};
  for (const Case& c : cases) {
    // The item moves before the effect is built, because the target is checked straight after
    // construction. The two cases lie one unit either side of the position at index 3.
    item_->y = c.itemY;
    CPickEffect pick(bread_, item_, game_.get(), "effects/ingr_fly.xml", 0, nullptr, 0, 0);
    EXPECT_EQ(pick.IsHeadingToBurger(), c.burger) << c.itemY;
    const TVec2 aim = c.burger ? order_->GetBurgerPos() : item_->GetPos();
    EXPECT_EQ(pick.GetTargetPoint().x, aim.x);
    EXPECT_EQ(pick.GetTargetPoint().y, aim.y);
  }
}

TEST_F(PickFlight, TheBurstIsMadeOfTheParticlePictureOfTheContentRoot) {
  CPickEffect pick(bread_, item_, game_.get(), "effects/ingr_fly.xml", 0, nullptr, 0, 0);
  TPickSystems systems;
  systems.Find(pick.GetAnimator());
  ASSERT_NE(systems[TPickSystems::kExplosion], nullptr);
  const TSafePointer<TTexture*> burst = systems[TPickSystems::kExplosion]->GetTexture();
  ASSERT_FALSE(burst.IsNull());
  EXPECT_EQ(burst->GetFilePath(), "assets/_particle1.png");
}

TEST_F(PickFlight, AnOrderThatLeavesMidFlightEndsItWithoutADelivery) {
  CPickEffect* pick = Launch();
  game_->Update(0.1f);
  ASSERT_TRUE(Alive(pick));
  ASSERT_FALSE(pick->HasArrived());
  ForceState(*order_, TOrderState::kFinished);  // its cell deletes it
  // The order is gone once its cell drops it, so from here on only the effect's address is used.
  for (int frame = 0; frame < 5 && Alive(pick); ++frame) game_->Update(0.02f);
  EXPECT_FALSE(Alive(pick));
}

TEST_F(PickFlight, WithoutATargetItemTheFlightAimsAtTheGivenOrdersDishOrThePoint) {
  // Both an order and the point (5, 6) are given here, and the order's dish wins.
  CPickEffect toOrder(bread_, nullptr, game_.get(), "effects/ingr_fly.xml", 0, order_, 5, 6);
  EXPECT_TRUE(toOrder.IsHeadingToBurger());
  EXPECT_EQ(toOrder.GetTargetPoint().x, order_->GetBurgerPos().x);
  CPickEffect toPoint(bread_, nullptr, game_.get(), "effects/ingr_fly.xml", 0, nullptr, 5, 6);
  EXPECT_FALSE(toPoint.IsHeadingToBurger());
  EXPECT_EQ(toPoint.GetTargetPoint().x, 5.0f);
  EXPECT_EQ(toPoint.GetTargetPoint().y, 6.0f);
}

}  // namespace
