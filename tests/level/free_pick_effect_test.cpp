// A coin picked on Joe's table flies to the money counter and bursts in its own picture.

#include <gtest/gtest.h>

#include <memory>

#include "anim/core/anim_function.h"
#include "game/level/effects/free_pick_effect.h"
#include "game/level/effects/pick_bonus_effect.h"
#include "game/level/place.h"
#include "tests/level/waiting_order_fixture.h"

namespace {

using MoneyPick = level_test::WaitingOrderDay;

TEST_F(MoneyPick, FliesFromTheCoinsLeftFrameToTheCounterAndEndsOnceTheBurstIsOver) {
  CIngridient* coin = game_->FindPlace("coin_left")->GetIngredient();
  ASSERT_NE(coin, nullptr);
  std::unique_ptr<CFreePickEffect> pick(NewMoneyPick(*game_, *coin));
  EXPECT_FALSE(pick->IsFinished());

  const auto keys = FindFlightPath(pick->GetAnimator())->spline.Keys();
  ASSERT_GE(keys.size(), 3u);
  const TVec2 start = PickStartPoint(coin->x, coin->y, coin->GetSource());
  EXPECT_EQ(keys[0].val, start);
  EXPECT_EQ(keys[1].val, start);
  EXPECT_EQ(keys[2].val, TVec2(838.0f, 57.0f));

  // Both textures are the square made of the coin's right frame.
  const TFrameSquare square = RightFrameSquare(coin->GetSource());
  TTexture* burst = pick->GetExplosionTexture().Get();
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(pick->GetPickedTexture().Get(), burst);
  EXPECT_EQ(burst->GetWidth(), square.side);
  EXPECT_EQ(burst->GetHeight(), square.side);
  EXPECT_EQ(pick->GetAnimator().GetHandleVector("hollows.csize"), TVec2(float(square.side), float(square.side)));

  pick->Start();
  TPickSystems systems;
  systems.Find(pick->GetAnimator());
  bool burstSeen = false;
  float t = 0.0f;
  for (; t < 5.0f && !pick->IsFinished(); t += 0.02f) {
    pick->Update(0.02f);
    EXPECT_TRUE(pick->HasArrived() || !pick->IsFinished());
    burstSeen = burstSeen || !systems.Empty();
  }
  EXPECT_TRUE(pick->HasArrived());
  EXPECT_TRUE(pick->IsFinished());
  EXPECT_TRUE(burstSeen);
  EXPECT_GT(t, 0.8f);  // the flight takes 0.8 s, then the sparks fade
}

}  // namespace
