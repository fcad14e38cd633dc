// The cook panel on Joe's level: its counters and caption, the expert scale's glow, its
// full-scale pay and hearts, and the menu button that follows the tutorial stage.

#include <gtest/gtest.h>

#include <algorithm>

#include "anim/models/text_model.h"
#include "game/level/game_panel.h"
#include "game/world/effects/expert_complete_effect.h"
#include "game/world/effects/heart_to_money.h"
#include "game/world/effects/money_string.h"
#include "tests/level/cook_day_fixture.h"
#include "ui/model_bridge.h"

namespace {

using level_test::CookDay;

// A lookup that yields no CText returns "(no model)", so the caller's comparison fails with
// readable text instead of dereferencing null.
std::string TextOf(CGamePanel& panel, const char* model) {
  auto* text = CastByTag<CText>(panel.GetAnimator().GetModel(model));
  return text ? text->GetText() : "(no model)";
}

// Counts the live effects that cast to T at the moment of the call, so the number falls again once
// an effect has ended and left the list.
template <class T>
int CountEffects(CGame& game) {
  const auto live = game.GetEffects().Live();
  return static_cast<int>(std::count_if(live.begin(), live.end(), [](CBaseEffect* e) { return CastByTag<T>(e) != nullptr; }));
}

class CookPanel : public CookDay {};

TEST_F(CookPanel, CountersCaptionBonusAndStrip) {
  game_->StartLevel(0, 0, 100, 10);
  CGamePanel& panel = game_->GetPanel();
  // Three customers of ten and 35 money against a goal of 100 give each counter its own number, so
  // a mixed-up field shows. No frame runs before the reads: the texts must be current without an
  // Update.
  for (int i = 0; i < 3; ++i) game_->CountCustomer();
  game_->AddMoney(35);
  EXPECT_EQ(TextOf(panel, "people"), "<b>3</b>/<b>10</b>");
  EXPECT_EQ(TextOf(panel, "money"), "<b>35</b>");
  EXPECT_EQ(TextOf(panel, "goal"), "<b>100</b>");
  EXPECT_EQ(TextOf(panel, "level"), "<b>Day 1</b>");
  // Only the tail of the bonus text is matched; the whole string is streamed so a failure shows
  // what was there.
  EXPECT_NE(TextOf(panel, "bonus_text").find("> 10</font>"), std::string::npos) << TextOf(panel, "bonus_text");
  EXPECT_EQ(panel.GetStrip().left, 798);  // the table ends where the strip begins
  EXPECT_EQ(panel.GetStrip().right, 1024);
  EXPECT_FALSE(game_->GetOrderManager().GetTemplates().empty());  // Joe's dishes
  EXPECT_EQ(panel.GetMenuButton().GetCaption(), "Menu");
}

TEST_F(CookPanel, AGlowOf03PeaksNear009ThenSinksSlowly) {
  game_->StartLevel(0, 0, 1000, 10);
  CGamePanel& panel = game_->GetPanel();
  panel.GlowScale(0.3f);
  float peak = 0.0f;
  // One second in steps of 0.01 s, fine enough to catch the top of the rise. Sampling only at the
  // end would miss it, as the scale is already sinking by then.
  for (int i = 0; i < 100; ++i) {
    game_->Update(0.01f);
    peak = std::max(peak, panel.GetScaleValue());
  }
  EXPECT_NEAR(peak, 0.09f, 0.003f);
  EXPECT_FLOAT_EQ(panel.GetScaleSpeed(), -0.001f);  // settled, whatever the frame length
  const float before = panel.GetScaleValue();
  // Ten seconds at -0.001 per second should lose 0.01. The tolerance of 0.0005 leaves room for
  // accumulated float error but not for a different rate.
  Run(10.0f);
  EXPECT_NEAR(before - panel.GetScaleValue(), 0.01f, 0.0005f);  // 0.001 per second
  // The picture is driven by this handle, so it must carry the same number the panel reports.
  EXPECT_FLOAT_EQ(panel.GetAnimator().GetHandleFloat("respect.h"), panel.GetScaleValue());
}

TEST_F(CookPanel, AFullScalePays200OnceThenTheHeartsPay15After27Seconds) {
  // A goal of 10000 stays far above the 215 earned here, so reaching the goal cannot mix its own
  // effects into this test.
  game_->StartLevel(0, 0, 10000, 10);
  CGamePanel& panel = game_->GetPanel();
  panel.GlowScale(2.0f);
  float t = 0.0f;
  // Stops on the first frame that pays, which fixes the moment of the top to within 0.01 s for the
  // timings below. The 3 s limit turns a scale that never fills into a failed assertion instead of
  // an endless loop.
  while (game_->GetMoney() == 0 && t < 3.0f) {
    game_->Update(0.01f);
    t += 0.01f;
  }
  ASSERT_EQ(game_->GetMoney(), 200);
  EXPECT_EQ(CountEffects<CMoneyString>(*game_), 1);  // "+$200" rises from the scale
  EXPECT_FLOAT_EQ(panel.GetScaleValue(), 0.98f);
  EXPECT_TRUE(panel.IsFull());
  panel.GlowScale(2.0f);  // a glow while full raises nothing and pays nothing
  // The runs add up from the top: at 1.6 s there is no heart yet, at 1.8 s one is flying and the
  // scale drains, at 2.6 s the money is still 200, and at 2.8 s it is 215. Changing one run shifts
  // all the later checks.
  Run(1.6f, 0.01f);
  EXPECT_EQ(game_->GetMoney(), 200);
  EXPECT_FLOAT_EQ(panel.GetScaleValue(), 0.98f);
  EXPECT_EQ(CountEffects<CHeartToMoney>(*game_), 0);
  Run(0.2f, 0.01f);
  EXPECT_TRUE(panel.IsDraining());
  EXPECT_EQ(CountEffects<CHeartToMoney>(*game_), 1);
  Run(0.8f, 0.01f);
  EXPECT_EQ(game_->GetMoney(), 200);
  Run(0.2f, 0.01f);  // 2.7 s after the top
  EXPECT_EQ(game_->GetMoney(), 215);
  EXPECT_FALSE(panel.IsDraining());
  EXPECT_LT(panel.GetScaleValue(), 0.1f);  // emptied, rising again with the second glow
  EXPECT_EQ(TextOf(panel, "money"), "<b>215</b>");
}

TEST_F(CookPanel, TheMenuButtonFollowsTheTutorialStage) {
  bool stage = false;
  int menus = 0;
  TDayMakers makers;
  // The lambdas capture the locals by reference, so setting stage later changes the answer without
  // installing the makers again. The other one counts its calls and returns true each time.
  makers.isTutorialStageCurrent = [&] { return stage; };
  makers.openPauseMenu = [&] { return ++menus > 0; };
  InstallDayMakers(makers);
  game_->StartLevel(0, 0, 100, 10);
  CGamePanel& panel = game_->GetPanel();
  auto& button = panel.GetMenuButton();
  // The click goes through the game at the button's middle, so the game's own mouse routing is
  // tested along with the button.
  const TPoint centre(static_cast<int>(button.GetPos().x) + button.GetWidth() / 2,
                      static_cast<int>(button.GetPos().y) + button.GetHeight() / 2);
  auto click = [&] {
    game_->OnMouseDown(centre);
    game_->OnMouseUp(centre);
  };

  click();
  EXPECT_EQ(menus, 1);
  stage = true;
  // One frame lets the panel notice the changed stage before its mode and caption are read.
  game_->Update(0.02f);
  EXPECT_EQ(panel.GetMenuMode(), "skip");
  EXPECT_EQ(button.GetCaption(), "Skip");
  click();  // switches the tutorials off instead of opening the menu
  EXPECT_EQ(menus, 1);
  stage = false;
  game_->Update(0.02f);
  EXPECT_EQ(panel.GetMenuMode(), "menu");
  EXPECT_EQ(button.GetCaption(), "Menu");
}

TEST_F(CookPanel, ItsButtonsSitOnTheStripClearOfEachOtherTheScaleAndTheOrderCards) {
  game_->StartLevel(0, 0, 100, 10);
  CGamePanel& panel = game_->GetPanel();
  game_->GetOrderManager().RefillOrders();
  Run(4.0f);  // the three cards have come in and settled
  ASSERT_EQ(game_->GetOrderManager().CountBusyCells(), 3);
  // Truncates the far edge after adding the size, not the size itself: a left of 10.6 and a width
  // of 20.6 give 10 to 31, where truncating both first would give 30.
  auto box = [](TVec2 topLeft, TVec2 size) {
    return TRect(static_cast<int>(topLeft.x), static_cast<int>(topLeft.y), static_cast<int>(topLeft.x + size.x),
                 static_cast<int>(topLeft.y + size.y));
  };
  // Two boxes are apart when one ends before the other begins on either axis. Touching counts as
  // apart: a right edge of 100 and a left edge of 100 pass.
  auto apart = [](const TRect& a, const TRect& b) {
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
  };
  const TRect menu = box(panel.GetMenuButton().GetPos(), panel.GetMenuButton().GetSize());
  const TRect hint = box(panel.GetHintButton().GetPos(), panel.GetHintButton().GetSize());
  // The expert handle holds the scale's centre, while box wants a top left corner, hence the half
  // size taken off: a scale 100 wide centred at x 900 starts at 850.
  const TVec2 scaleSize = SpriteModelSize(panel.GetAnimator().GetModel("expert"));
  const TRect scale = box(panel.GetAnimator().GetHandleVector("expert.pos") - scaleSize * 0.5f, scaleSize);
  const TRect& strip = panel.GetStrip();
  for (const TRect& button : {menu, hint}) {
    EXPECT_TRUE(button.left >= strip.left && button.right <= strip.right && button.top >= strip.top &&
                button.bottom <= strip.bottom)
        << button.left << "," << button.top << ".." << button.right << "," << button.bottom;
    EXPECT_TRUE(apart(button, scale)) << button.left << "," << button.top;
    for (const auto& cell : game_->GetOrderManager().GetCells())
      EXPECT_TRUE(apart(button, box(cell->GetLayoutPos(), cell->GetLayoutSize()))) << button.left << "," << button.top;
  }
  EXPECT_TRUE(apart(menu, hint));
}

TEST_F(CookPanel, TheHintButtonFlashesAfterTwentyQuietSeconds) {
  game_->StartLevel(0, 0, 100, 10);
  CGamePanel& panel = game_->GetPanel();
  Run(1.0f);
  ASSERT_TRUE(panel.IsHintButtonIdle());
  // 1.0 + 18.5 makes 19.5 s of quiet, still idle; one more second makes 20.5. The flash must
  // therefore begin between those two times.
  Run(18.5f);
  EXPECT_TRUE(panel.IsHintButtonIdle());
  Run(1.0f);
  EXPECT_FALSE(panel.IsHintButtonIdle());  // charging its flash
}

TEST_F(CookPanel, TheGoalCelebratesOnceAndNeverOnAGoldenTile) {
  game_->StartLevel(0, 0, 100, 10);
  // 99 is one short of the goal, and the next 1 meets it exactly, so the celebration starts at
  // equality. The further 50 shows that money past the goal does not start another.
  game_->AddMoney(99);
  EXPECT_EQ(CountEffects<CExpertCompleteEffect>(*game_), 0);
  game_->AddMoney(1);
  EXPECT_EQ(CountEffects<CExpertCompleteEffect>(*game_), 1);
  game_->AddMoney(50);
  EXPECT_EQ(CountEffects<CExpertCompleteEffect>(*game_), 1);
  Run(4.1f);
  EXPECT_EQ(CountEffects<CExpertCompleteEffect>(*game_), 0);  // four seconds
  EXPECT_EQ(CExpertCompleteEffect::GetCurrent(), nullptr);

  // The state must be set before StartLevel, which settles for the whole day whether the goal may
  // still celebrate; 150 then passes the goal of 100 silently.
  host_.tile.state = 3;
  game_->StartLevel(0, 0, 100, 10);
  game_->AddMoney(150);
  EXPECT_EQ(CountEffects<CExpertCompleteEffect>(*game_), 0);
}

}  // namespace
