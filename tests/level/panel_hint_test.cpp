// The cook panel's hint button on Joe's day: a marker for the first waiting order while
// it is not yet selected, the spectacles once it is, and one hint per click.

#include <gtest/gtest.h>

#include "game/level/effects/hint_flight.h"
#include "game/level/effects/spectacles_effect.h"
#include "game/level/game_panel.h"
#include "tests/level/waiting_order_fixture.h"

namespace {

using level_test::WaitingOrderDay;

class PanelHint : public WaitingOrderDay {
 protected:
  template <class T>
  int Count() const {
    int n = 0;
    for (CBaseEffect* effect : game_->GetEffects().Live()) n += CastByTag<T>(effect) != nullptr;
    return n;
  }
};

TEST_F(PanelHint, AnUnselectedOrderGetsTheMarkerASelectedOneTheSpectacles) {
  ASSERT_EQ(Orders().FindWaitingOrder(), order_);
  game_->GetPanel().OnHint("hint");  // only the button's "_on" command counts
  EXPECT_EQ(Count<CEffectHint>() + Count<CSpectaclesBlurEffect>(), 0);

  game_->GetPanel().OnHint("hint_on");
  EXPECT_EQ(Count<CEffectHint>(), 1);
  EXPECT_EQ(Count<CSpectaclesBlurEffect>(), 0);

  Run(1.1f);  // the marker lands and selects the order
  ASSERT_TRUE(order_->selected);
  game_->GetPanel().OnHint("hint_on");
  EXPECT_EQ(Count<CEffectHint>(), 1);  // still the first one
  EXPECT_EQ(Count<CSpectaclesBlurEffect>(), 1);
}

TEST_F(PanelHint, OneClickOnTheButtonGivesOneHint) {
  CHintButton<CGamePanel>& button = game_->GetPanel().GetHintButton();
  ASSERT_TRUE(button.IsIdle());
  const TVec2 centre = button.GetPos() + button.GetSize() * 0.5f;
  const TPoint at(int(centre.x), int(centre.y));
  game_->OnMouseDown(at);
  game_->OnMouseDown(at);  // the table's input passes each press on twice
  game_->OnMouseUp(at);
  EXPECT_EQ(Count<CEffectHint>(), 1);  // the button nods after the first
  EXPECT_EQ(Count<CSpectaclesBlurEffect>(), 0);
}

}  // namespace
