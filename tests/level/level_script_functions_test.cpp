// What the level's tutorial scripts do to Joe's day: table places shown and hidden, the
// panel's flashes, the hint button while it is busy, and the helpers closed.

#include <gtest/gtest.h>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "game/level/effects/compass.h"
#include "game/level/effects/hint_flight.h"
#include "game/level/effects/magnifier_effect.h"
#include "game/level/effects/spectacles_effect.h"
#include "game/level/game_panel.h"
#include "tests/level/table_helpers.h"
#include "tests/level/waiting_order_fixture.h"

namespace {

using namespace level_test;

using ScriptFunctions = WaitingOrderDay;

TEST_F(ScriptFunctions, ShowAndHidePlaceTouchOnlyWhatNeedsIt) {
  CPlace& tomato = *game_->FindPlace("tomato");
  CIngridient* steady = tomato.GetIngredient();
  ASSERT_TRUE(steady && steady->fade == CIngridient::kSteady);
  const size_t objects = game_->GetTableObjects().size();
  game_->ShowPlace("tomato");
  EXPECT_TRUE(tomato.shown);
  EXPECT_EQ(tomato.GetIngredient(), steady);
  EXPECT_EQ(game_->GetTableObjects().size(), objects);

  game_->HidePlace("tomato");
  EXPECT_FALSE(tomato.shown);
  EXPECT_EQ(tomato.GetIngredient(), nullptr);
  EXPECT_TRUE(steady->IsFadingOut());

  game_->ShowPlace("tomato");  // an empty place fades a new one in
  ASSERT_NE(tomato.GetIngredient(), nullptr);
  EXPECT_EQ(tomato.GetIngredient()->fade, CIngridient::kFadingIn);

  CPlace& prize = *game_->FindPlace("prize");  // empty: only the flag changes
  prize.shown = true;
  game_->HidePlace("prize");
  EXPECT_FALSE(prize.shown);
  EXPECT_EQ(prize.GetIngredient(), nullptr);

  game_->ShowPlace("no_such_place");
  game_->HidePlace("no_such_place");
}

TEST_F(ScriptFunctions, TheMoneyFlashEndsWithItsCurrentCycle) {
  CGamePanel& panel = game_->GetPanel();
  CAnimFunction* flash = panel.GetAnimator().GetAnimation("money")->GetFunction("flash");
  ASSERT_NE(flash, nullptr);
  panel.FlashMoney(true);
  Run(2.1f);  // 3.5 cycles of 0.6 s
  EXPECT_TRUE(flash->IsRunning());
  panel.FlashMoney(false);
  Run(0.2f);
  EXPECT_TRUE(flash->IsRunning());
  Run(0.2f);
  EXPECT_FALSE(flash->IsRunning());
}

TEST_F(ScriptFunctions, NoHintWhileTheButtonIsBusy) {
  CHintButton<CGamePanel>& button = game_->GetPanel().GetHintButton();
  const TVec2 centre = button.GetPos() + button.GetSize() * 0.5f;
  const TPoint at(int(centre.x), int(centre.y));
  game_->GetPanel().FlashHintButton();
  EXPECT_FALSE(button.IsIdle());
  game_->OnMouseDown(at);
  EXPECT_EQ(CountEffects<CEffectHint>(*game_), 0);

  game_->OnMouseUp(at);  // the press cut the flash short; the release ends it ready
  Run(0.2f);
  ASSERT_TRUE(button.IsIdle());
  game_->OnMouseDown(at);
  EXPECT_EQ(CountEffects<CEffectHint>(*game_), 1);
  EXPECT_FALSE(button.IsIdle());  // nodding after the hint
}

TEST_F(ScriptFunctions, ARightClickEndsTheHelpersAtTheNextUpdateOthersGoOn) {
  game_->AddEffect(new CCompas(game_.get()));
  game_->AddEffect(new CMagnifierEffect(game_.get()));
  game_->AddEffect(new CSpectaclesBlurEffect(game_.get()));
  game_->OnRightDown(TPoint(400, 300));
  game_->Update(0.02f);
  EXPECT_EQ(CountEffects<CCompas>(*game_), 0);
  EXPECT_EQ(CountEffects<CMagnifierEffect>(*game_), 0);
  EXPECT_EQ(CountEffects<CSpectaclesBlurEffect>(*game_), 1);
}

}  // namespace
