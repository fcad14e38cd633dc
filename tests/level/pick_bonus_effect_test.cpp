// Bonuses flying to an order on Joe's content: what each kind applies on landing, the
// order and money kinds giving up on an order that left the row, and the burst texture
// made from the bonus's own picture.

#include <gtest/gtest.h>

#include "engine/assets/texture.h"
#include "platform/render/gpu_texture.h"
#include "game/level/effects/pick_bonus_effect.h"
#include "game/level/place.h"
#include "tests/level/waiting_order_fixture.h"

namespace {

using level_test::WaitingOrderDay;

TEST(BonusBurst, TheRightFrameSitsCentredInASquare) {
  struct Case {
    TRect strip;
    int32_t side, atX, atY, frameLeft;
  } cases[] = {
      {TRect(0, 0, 80, 80), 80, 20, 0, 40},    // two frames of 40x80
      {TRect(10, 0, 110, 30), 50, 0, 10, 60},  // wide frames: centred down
      {TRect(0, 0, 7, 4), 4, 0, 0, 3},         // whole-number halving
  };
  for (const Case& c : cases) {
    const TFrameSquare square = RightFrameSquare(c.strip);
    EXPECT_EQ(square.side, c.side) << c.strip.right;
    EXPECT_EQ(square.atX, c.atX) << c.strip.right;
    EXPECT_EQ(square.atY, c.atY) << c.strip.right;
    EXPECT_EQ(square.frame.left, c.frameLeft) << c.strip.right;
    EXPECT_EQ(square.frame.right, c.strip.right) << c.strip.right;
  }
}

class BonusFlight : public WaitingOrderDay {
 protected:
  void SetUp() override {
    WaitingOrderDay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    prize_ = game_->FindPlace("bread")->GetIngredient();  // any two-frame picture will do
    ASSERT_NE(prize_, nullptr);
  }
  // Runs the effect alone (the card does not react to a forced state meanwhile).
  static void Fly(CPickBonusEffect& pick, float seconds = 3.0f) {
    for (float t = 0; t < seconds && !pick.IsFinished(); t += 0.02f) pick.Update(0.02f);
  }
  bool AllItemsDone() const {
    for (const auto& item : order_->GetItems())
      if (!item->done) return false;
    return true;
  }

  CIngridient* prize_ = nullptr;
};

TEST_F(BonusFlight, TheOrderBonusFillsTheOrderOnlyWhileItIsInTheRow) {
  struct Case {
    TOrderState state;
    bool fills;
  } cases[] = {
      {.state = TOrderState::kOpen, .fills = true},        {.state = TOrderState::kMoneyDropped, .fills = false},
      {.state = TOrderState::kMoneyShown, .fills = false}, {.state = TOrderState::kTransition, .fills = false},
      {.state = TOrderState::kFinished, .fills = false},   {.state = TOrderState::kClosed, .fills = true},
  };
  for (const Case& c : cases) {
    for (const auto& item : order_->GetItems()) item->done = false;
    CPickOrderEffect pick(game_.get(), prize_, order_);
    EXPECT_TRUE(order_->bonusFilled);
    pick.Start();
    ForceState(*order_, c.state);
    Fly(pick);
    EXPECT_TRUE(pick.IsFinished()) << c.state;
    EXPECT_EQ(pick.HasArrived(), c.fills) << c.state;
    EXPECT_EQ(AllItemsDone(), c.fills) << c.state;
  }
}

TEST_F(BonusFlight, ThePrizeFillsTheIngredientsEvenOfAnOrderThatLeftTheRow) {
  CPickPrizeEffect pick(game_.get(), prize_, order_);
  pick.Start();
  ForceState(*order_, TOrderState::kMoneyShown);
  Fly(pick);
  EXPECT_TRUE(pick.HasArrived());
  for (const auto& item : order_->GetItems())
    if (CastByTag<Ingr>(item.get())) {
      EXPECT_TRUE(item->done);
    }
}

TEST_F(BonusFlight, TheCandyRestoresTheCustomersPatienceOnLanding) {
  order_->timed = true;  // the guest loses patience while waiting
  Run(4.0f);
  const float waited = order_->GetDegree();
  ASSERT_LT(waited, 0.97f);
  auto* candy = new CPickCandyEffect(game_.get(), prize_, order_);
  game_->AddEffect(candy);
  float t = 0.0f;
  for (; t < 3.0f && !candy->HasArrived(); t += 0.02f) game_->Update(0.02f);
  ASSERT_TRUE(candy->HasArrived());
  EXPECT_LT(order_->GetDegree(), waited);  // nothing restored before landing
  Run(0.7f);
  EXPECT_GT(order_->GetDegree(), 0.99f);
  for (const auto& item : order_->GetItems()) EXPECT_FALSE(item->done);  // the order is not filled
}

TEST_F(BonusFlight, TheMoneyFliesFromItsLeftFrameToTheCounterAndBurstsInItsPicture) {
  CPickMoneyEffect pick(game_.get(), prize_);
  EXPECT_EQ(pick.GetAnimator().GetFileName(), "effects/pick_order.xml");  // the bonus kinds' one flight
  EXPECT_EQ(pick.GetStartPoint().x, PickStartPoint(prize_->x, prize_->y, prize_->GetSource()).x);
  EXPECT_EQ(pick.GetTargetPoint().x, 838.0f);
  EXPECT_EQ(pick.GetTargetPoint().y, 57.0f);
  pick.Start();
  const TFrameSquare square = RightFrameSquare(prize_->GetSource());
  TTexture* burst = pick.GetExplosionTexture().Get();
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->GetWidth(), square.side);
  EXPECT_EQ(burst->GetHeight(), square.side);
  // Another bonus of the same size gets a texture of its own.
  CPickMoneyEffect second(game_.get(), prize_);
  second.Start();
  EXPECT_NE(second.GetExplosionTexture().Get(), burst);

  std::vector<uint32_t> pixels(size_t(square.side) * square.side);
  ASSERT_TRUE(GpuReadTexture(burst->GetDeviceTexture(), 0, 0, square.side, square.side, pixels.data()));
  int outside = 0, inside = 0;
  for (int y = 0; y < square.side; ++y)
    for (int x = 0; x < square.side; ++x) {
      const bool opaque = (pixels[size_t(y) * square.side + x] >> 24) != 0;
      const bool inFrame = x >= square.atX && x < square.side - square.atX && y >= square.atY &&
                           y < square.side - square.atY;
      (inFrame ? inside : outside) += opaque;
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
  // Without an order it ends at its first update.
  pick.Update(0.02f);
  EXPECT_TRUE(pick.IsFinished());
}

}  // namespace
