// The appliance pop-up on Joe's content: opened at the hotdog's griddle step, a wrong
// appliance, a click outside, the right one with its streak tip, the icon on the
// cursor, the entry slots and the step's order going while it is open; drawn over the
// cook panel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "anim/core/handle.h"
#include "game/level/game_panel.h"
#include "game/level/ingredient.h"
#include "game/world/effects/money_string.h"
#include "platform/runtime/log.h"
#include "tests/level/orders_day_fixture.h"

namespace {

using level_test::OrdersDay;

class ApplianceChoice : public OrdersDay {
 protected:
  // The panel draws its counters, hat, scale and the day's caption over its order cards:
  // nothing of them may be drawn over the pop-up, which opens next to them at the top
  // card and beside the panel's foot at the bottom one.
  void ExpectThePopupDrawnWhole(CProcPopup& popup) {
    constexpr int kWidth = 1024, kHeight = 768;
    const std::vector<uint32_t> frame = DrawInto(kWidth, kHeight, [&] {
      game_->Draw();
      game_->DrawOver();
    });
    const std::vector<uint32_t> alone = DrawInto(kWidth, kHeight, [&] { popup.Draw(); });
    int opaque = 0, covered = 0;
    for (size_t i = 0; i < alone.size(); ++i) {
      if (alone[i] >> 24 != 0xFF) continue;
      ++opaque;
      covered += frame[i] != alone[i];
    }
    EXPECT_GT(opaque, 19000);  // the bubble and its two narrow entries' plates
    EXPECT_EQ(covered, 0) << "of " << opaque << " pixels of the pop-up";
  }
  // The hotdog (third card, or the top one once the two cards above it have gone) opened
  // with its sausage sent, its griddle step waiting and the pop-up opened at it.
  CProcPopup& OpenAtGriddle(bool onTopCard = false) {
    StartDay(10, 2.6f);
    hotdog_ = Card(2);
    if (onTopCard) {
      ForceState(*Card(0), TOrderState::kFinished);
      ForceState(*Card(1), TOrderState::kFinished);
      Run(0.04f);
      EXPECT_EQ(Card(0), hotdog_);
    }
    ItemsOf<Ingr>(*hotdog_).front()->Fill();
    hotdog_->Open();
    EXPECT_TRUE(RunUntilState(*hotdog_, TOrderState::kCooking));
    step_ = hotdog_->GetCooking();
    EXPECT_NE(step_, nullptr);
    EXPECT_TRUE(hotdog_->OnMouseDown(0, 0));
    CProcPopup& popup = *Orders().GetPopup();
    EXPECT_TRUE(popup.IsOpen());
    Run(0.3f);
    return popup;
  }
  static TVec2 EntryAt(CProcPopup& popup, const std::string& type) {
    for (const auto& entry : popup.GetEntries())
      if (entry->type == type) return entry->animator.GetHandleVector("pos.h");
    return TVec2(-100, -100);
  }

  COrder* hotdog_ = nullptr;
  Proc* step_ = nullptr;
};

TEST_F(ApplianceChoice, HidingBeforeAnyShowingIsHarmless) {
  CProcPopup popup(&Orders());
  popup.Hide();
  popup.Update(0.1f);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_FALSE(popup.OnMouseDown(10, 10));
}

TEST_F(ApplianceChoice, AWrongApplianceOnlyClosesThePopup) {
  CProcPopup& popup = OpenAtGriddle();
  EXPECT_FALSE(step_->iconVisible);  // the icon hangs on the cursor instead
  const int money = game_->GetMoney();
  const TVec2 mixer = EntryAt(popup, "mixer");
  Orders().OnMouseDown(mixer.x, mixer.y);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_FALSE(step_->IsStarted());
  EXPECT_TRUE(step_->iconVisible);
  EXPECT_EQ(game_->GetMoney(), money);
  EXPECT_EQ(game_->GetStreaks().b, 0);
  EXPECT_FALSE(game_->IsEffective("griddle_active"));
}

TEST_F(ApplianceChoice, AClickOutsideClosesItAndStillReachesTheCards) {
  CProcPopup& popup = OpenAtGriddle();
  COrder* omelette = Card(1);
  ASSERT_EQ(omelette->GetStateValue(), TOrderState::kClosed);
  const TVec2 at = omelette->GetPos() + TVec2(20, 20);
  EXPECT_TRUE(Orders().OnMouseDown(at.x, at.y));
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_EQ(omelette->GetStateValue(), TOrderState::kOpening);  // the click opened the omelette
}

TEST_F(ApplianceChoice, TheRightApplianceStartsCookingPaysTheStreakAndPlaysItsSound) {
  CProcPopup& popup = OpenAtGriddle();
  game_->GetStreaks().b = 1;  // another step is cooking: this one makes B = 2
  const int money = game_->GetMoney();
  const TVec2 griddle = EntryAt(popup, "griddle");
  game_->GetRandom().Script({0});
  Orders().OnMouseDown(griddle.x, griddle.y);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_TRUE(step_->IsStarted());
  EXPECT_EQ(game_->GetStreaks().b, 2);
  EXPECT_EQ(game_->GetMoney() - money, 50);
  EXPECT_TRUE(game_->IsEffective("griddle_active"));
  EXPECT_EQ(popup.GetAnimator().GetHandleFloat("fry_snd.state"), 1.0f);
  EXPECT_EQ(hotdog_->GetAnimator().GetCurrentAnimationName(), "cook_proc");
  bool label = false;
  for (CBaseEffect* effect : game_->GetEffects().Live()) label = label || CastByTag<CMoneyString>(effect);
  EXPECT_TRUE(label);
}

TEST_F(ApplianceChoice, AClickOnAnEntryReachesNothingUnderThePopup) {
  CProcPopup& popup = OpenAtGriddle();
  const TVec2 griddle = EntryAt(popup, "griddle");
  // A table ingredient lying under the griddle's entry, its picture's middle at the click.
  CIngridient* under = nullptr;
  for (const auto& object : game_->GetTableObjects())
    if ((under = CastByTag<CIngridient>(object.get()))) break;
  ASSERT_NE(under, nullptr);
  const TRect& source = under->GetSource();
  under->x = static_cast<int32_t>(griddle.x) - (source.right - source.left) / 4;
  under->y = static_cast<int32_t>(griddle.y) - (source.bottom - source.top) / 2;
  ASSERT_TRUE(under->HitTest(static_cast<int32_t>(griddle.x), static_cast<int32_t>(griddle.y)));
  const std::string type = under->GetType();

  game_->OnMouseDown(TPoint{static_cast<int32_t>(griddle.x), static_cast<int32_t>(griddle.y)});
  EXPECT_TRUE(step_->IsStarted());
  bool stillThere = false;
  for (const auto& object : game_->GetTableObjects()) stillThere = stillThere || object.get() == under;
  ASSERT_TRUE(stillThere) << "the click on the griddle also picked the " << type << " under it";
  EXPECT_FALSE(under->hintShown) << "the click on the griddle also named the " << type << " under it";
}

TEST_F(ApplianceChoice, AThirdRunningStepGlowsTheScaleInsteadOfPaying) {
  CProcPopup& popup = OpenAtGriddle();
  game_->GetStreaks().b = 2;
  const int money = game_->GetMoney();
  const TVec2 griddle = EntryAt(popup, "griddle");
  game_->GetRandom().Script({0});
  Orders().OnMouseDown(griddle.x, griddle.y);
  EXPECT_TRUE(step_->IsStarted());
  EXPECT_EQ(game_->GetMoney(), money);
  EXPECT_FLOAT_EQ(game_->GetPanel().GetScaleSpeed(), 0.3f);
}

TEST_F(ApplianceChoice, TheIconHangsAtTheCursorAndGoesBackWhenItCloses) {
  CProcPopup& popup = OpenAtGriddle();
  CProcIcon& icon = *step_->GetIcon();
  Orders().OnMouseMove(300, 200);
  Run(0.02f);
  EXPECT_EQ(icon.GetAnimator().GetHandleVector("pos.h"), TVec2(325, 225) + icon.GetHangOffset());
  popup.Hide();
  EXPECT_EQ(icon.GetAnimator().GetHandleVector("pos.h"), icon.GetStoredPos());
}

TEST_F(ApplianceChoice, ThePopupClosesWhenItsStepsOrderGoes) {
  CProcPopup& popup = OpenAtGriddle();
  ForceState(*hotdog_, TOrderState::kFinished);
  Run(0.04f);
  EXPECT_EQ(Card(2), nullptr);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_EQ(popup.GetStep(), nullptr);
  popup.Draw();
  Orders().OnMouseDown(500, 500);
}

TEST_F(ApplianceChoice, EntriesTakeTheirSlotsAllButTheLastShuffledOutsideTutorials) {
  StartDay(10, 2.6f);
  auto slot = [&](int i) { return Orders().GetPopup()->GetAnimator().GetHandleVector("item" + std::to_string(i + 1) + "_pos"); };
  CProcPopup popup(&Orders());
  for (const char* type : {"griddle", "mixer", "griddle", "mixer"}) popup.AddEntry(type);
  bool shuffled = false;
  for (int round = 0; round < 10; ++round) {
    popup.Show(500, 500);
    popup.Hide();
    popup.Update(0.02f);
    const auto& entries = popup.GetEntries();
    EXPECT_EQ(entries[3]->slot, slot(3));  // the last entry keeps its place
    for (int i = 0; i < 3; ++i) shuffled = shuffled || entries[size_t(i)]->slot != slot(i);
  }
  EXPECT_TRUE(shuffled);

  Orders().SetTutorialRunning([] { return true; });
  std::vector<std::string> errors;
  SetLogSink([&](LogLevel level, const std::string& text) {
    if (level == LogLevel::Error) errors.push_back(text);
  });
  popup.AddEntry("griddle");
  SetLogSink(nullptr);
  EXPECT_EQ(errors.size(), 1u);  // a fifth appliance has no slot
  popup.Show(500, 500);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(popup.GetEntries()[size_t(i)]->slot, slot(i));  // file order in a tutorial
  EXPECT_EQ(popup.GetEntries()[4]->slot, TVec2(0, 0));  // at the pop-up's position
  EXPECT_EQ(popup.GetEntries()[4]->animator.GetHandleVector("pos.h"), popup.GetPos());
  popup.Hide();
  popup.Update(0.02f);

  // Joe's two appliances never move.
  Orders().SetTutorialRunning(nullptr);
  CProcPopup& joe = *Orders().GetPopup();
  for (int round = 0; round < 5; ++round) {
    joe.Show(500, 500);
    EXPECT_EQ(joe.GetEntries()[0]->slot, slot(0));
    EXPECT_EQ(joe.GetEntries()[1]->slot, slot(1));
    joe.Hide();
    joe.Update(0.02f);
  }
}

TEST_F(ApplianceChoice, AtTheTopCardThePopupIsDrawnWhole) {
  CProcPopup& popup = OpenAtGriddle(true);
  ExpectThePopupDrawnWhole(popup);
}

TEST_F(ApplianceChoice, AtTheBottomCardThePopupIsDrawnWhole) {
  CProcPopup& popup = OpenAtGriddle();
  ExpectThePopupDrawnWhole(popup);
}

}  // namespace
