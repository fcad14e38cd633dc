// The compass on Joe's day: its angle function, pointing at what the waiting order
// needs, spinning without an order, and its 10 s life with 16 blinks.

#include <gtest/gtest.h>

#include <cmath>

#include "game/level/effects/compass.h"
#include "game/level/orders/order_item.h"
#include "game/level/place.h"
#include "tests/level/waiting_order_fixture.h"
#include "ui/cursors.h"

namespace {

using level_test::WaitingOrderDay;

// The expected values span one turn from -pi/2 to 3pi/2, not atan2's -pi to pi: (-1, -1) gives
// 3.926991, where atan2 would give -2.356194. The origin must give 0.
TEST(CompassAngle, QuadrantsAxesAndRange) {
  struct Case {
    float x, y, angle;
  } cases[] = {
      {1, 1, 0.785398f},   {-1, 1, 2.356194f}, {-1, -1, 3.926991f}, {1, -1, -0.785398f},
      {0, 2, 1.5707964f},  {0, -2, 4.712389f}, {0, 0, 0.0f},        {-1, 0, 3.14159265f},
  };
  for (const Case& c : cases) EXPECT_NEAR(CompassAngle(c.x, c.y), c.angle, 1e-5f) << c.x << "," << c.y;
  // Unit vectors right round the circle. The bounds are -pi/2 and 3pi/2 rounded outwards, so float
  // error at the seam does not fail them.
  for (float a = -3.0f; a < 3.2f; a += 0.1f) {
    const float got = CompassAngle(std::cos(a), std::sin(a));
    EXPECT_GE(got, -1.5708f);
    EXPECT_LE(got, 4.7124f);
  }
}

using Compass = WaitingOrderDay;

TEST_F(Compass, PointsAtTheNeededIngredientsAndSkipsReservedOnes) {
  auto* compass = new CCompas(game_.get());
  // Construction alone makes it the current compass, before AddEffect.
  EXPECT_EQ(CCompas::GetCurrent(), compass);
  compass->PlaceExplosion(600, 400);
  game_->AddEffect(compass);
  // The sandwich: bread, cheese, tomato; each gets the first table place of its kind.
  ASSERT_EQ(compass->GetTargets().size(), 3u);
  compass->Update(0.02f);
  ASSERT_NE(compass->GetCurrentTarget(), nullptr);
  Item* first = compass->GetCurrentTarget()->item;
  EXPECT_EQ(first->name, "bread");
  first->waiting = true;  // on its way: the next one
  compass->Update(0.02f);
  EXPECT_EQ(compass->GetCurrentTarget()->item->name, "cheese");
  // Cleared so that only the done flag can account for the list shrinking from three to two.
  first->waiting = false;
  first->done = true;  // done: searched again without it
  compass->Update(0.02f);
  EXPECT_EQ(compass->GetTargets().size(), 2u);
}

TEST_F(Compass, ATargetStraightAboveTurnsTheArrowToMinusHalfPi) {
  auto* compass = new CCompas(game_.get());
  game_->AddEffect(compass);
  // The targets are already found before the first Update, so front() is valid here.
  const TVec2 point = compass->GetTargets().front().point;
  // Screen y grows downwards, so adding 100 puts the compass below its target. The angle table
  // gives 4.712389 for this direction; the handle holds the same angle one turn lower, 4.712389 -
  // 6.283185 = -1.570796.
  compass->PlaceExplosion(int(point.x), int(point.y) + 100);
  compass->Update(0.02f);
  EXPECT_NEAR(compass->GetAnimator().GetHandleFloat("arrow.angle"), -1.5707964f, 1e-4f);
}

TEST_F(Compass, WithoutAnOrderItSpinsThenBlinksSixteenTimesAndGoes) {
  // Every order is closed before the compass is built, so it finds nothing to point at.
  for (const auto& cell : Orders().GetCells())
    if (cell->order) ForceState(*cell->order, TOrderState::kClosed);
  auto* compass = new CCompas(game_.get());
  compass->PlaceExplosion(600, 400);
  compass->Start();
  compass->Update(0.5f);
  EXPECT_EQ(compass->GetCurrentTarget(), nullptr);
  EXPECT_NEAR(compass->GetArrowAngle(), 2.0f, 1e-4f);  // 4 rad/s
  // Starts at the half second already played. The 30 s cap ends the loop if the compass never
  // finishes.
  float t = 0.5f;
  while (!compass->IsFinished() && t < 30.0f) compass->Update(0.02f), t += 0.02f;
  EXPECT_TRUE(compass->IsFinished());
  EXPECT_NEAR(t, 18.0f, 0.1f);  // 10 s, then 16 half-second blinks
  EXPECT_EQ(compass->GetBlinkCount(), 16);
  EXPECT_EQ(GetCursor(), "default");
  // This compass was never passed to AddEffect, so the test deletes it; its destructor must also
  // clear the current pointer.
  delete compass;
  EXPECT_EQ(CCompas::GetCurrent(), nullptr);
}

TEST_F(Compass, TheDaysResultsTakeTheCompassAway) {
  game_->AddEffect(new CCompas(game_.get()));
  ASSERT_NE(CCompas::GetCurrent(), nullptr);
  // No Update follows: the current pointer must be cleared within this call.
  game_->LevelComplete(true);
  EXPECT_EQ(CCompas::GetCurrent(), nullptr);
}

}  // namespace
