// A food or a coin clicked on Joe's table, drawn on the real device while its flight
// bursts: the sparks and the copies of its picture are drawn where the flight is, and the
// wall in the picture's top-left corner stays as it was before the click.

#include <gtest/gtest.h>

#include <cmath>

#include "game/level/effects/free_pick_effect.h"
#include "game/level/effects/pick_effect.h"
#include "tests/level/table_helpers.h"
#include "tests/level/waiting_order_fixture.h"

namespace {

using level_test::WaitingOrderDay;

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kCorner = 150;        // the wall's corner, far from every food, coin and card
constexpr float kBurstReach = 140;  // how far a spark or a copy flies before it fades

// A flight the click started and the animator it draws with.
struct TFlight {
  CBaseEffect* effect = nullptr;
  CAnimator* animator = nullptr;
};

template <class T>
TFlight LastFlight(CGame& game) {
  T* effect = level_test::LastEffect<T>(game);
  return {effect, effect ? &effect->GetAnimator() : nullptr};
}

class PickBurstsDrawn : public WaitingOrderDay {
 protected:
  std::vector<uint32_t> DrawFrame() {
    return DrawInto(kWidth, kHeight, [&] {
      game_->Draw();
      game_->DrawOver();
    });
  }
  bool Alive(CBaseEffect* effect) const {
    for (CBaseEffect* live : game_->GetEffects().Live())
      if (live == effect) return true;
    return false;
  }
};

TEST_F(PickBurstsDrawn, TheBurstIsDrawnWhereTheFlightIsAndTheCornerStaysBare) {
  struct Case {
    const char* place;
    TFlight (*flight)(CGame&);
  } cases[] = {
      {.place = "bread", .flight = &LastFlight<CPickEffect>},
      {.place = "coin_left", .flight = &LastFlight<CFreePickEffect>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    CIngridient& picked = level_test::Shown(*game_->FindPlace(c.place));
    Run(0.5f);  // what was just shown has faded in
    const std::optional<TPoint> at = level_test::PointOn(picked);
    ASSERT_TRUE(at.has_value());
    const std::vector<uint32_t> before = DrawFrame();

    game_->OnMouseDown(*at);
    const TFlight flight = c.flight(*game_);
    ASSERT_NE(flight.effect, nullptr);
    int burstFrames = 0;
    for (int frame = 0; frame < 100 && Alive(flight.effect) && burstFrames < 4; ++frame) {
      game_->Update(0.02f);
      if (Alive(flight.effect) && flight.animator->HasLiveParticles()) ++burstFrames;
    }
    ASSERT_TRUE(Alive(flight.effect));
    ASSERT_EQ(burstFrames, 4);

    const std::vector<uint32_t> during = DrawFrame();
    int changed = 0;
    for (int y = 0; y < kCorner; ++y)
      for (int x = 0; x < kCorner; ++x) changed += during[y * kWidth + x] != before[y * kWidth + x];
    EXPECT_EQ(changed, 0) << "pixels of the wall's corner changed";

    const TVec2 flying = flight.animator->GetHandleVector("pos.h");
    const std::vector<uint32_t> alone = DrawInto(kWidth, kHeight, [&] { flight.effect->Draw(); });
    int drawn = 0, far = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if ((alone[y * kWidth + x] & 0xFFFFFF) == 0) continue;
        ++drawn;
        far += std::hypot(x - flying.x, y - flying.y) > kBurstReach;
      }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(far, 0) << "of " << drawn << " drawn pixels, away from the flight at " << flying.x << ", " << flying.y;
  }
}

}  // namespace
