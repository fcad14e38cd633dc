// The build mode's statistics panel: its scores and money texts, the slide in and out
// that drops a request made while a slide still plays, and the build's report opener.

#include <gtest/gtest.h>

#include <cmath>

#include "anim/core/animation.h"
#include "game/screens/results/build_stats_dialogs.h"
#include "game/screens/results/mini_stats.h"
#include "game/screens/results/report_window.h"
#include "tests/screens/results/stats_dialog_fixture.h"

namespace {

// The panel as the build mode sets it up.
std::unique_ptr<CMiniStats> NewPanel() {
  auto panel = std::make_unique<CMiniStats>();
  panel->SetCaptions("stats");
  return panel;
}

void Slide(CMiniStats& panel, float seconds) {
  // Steps of 0.05 s, so a slide of 0.1 s is two updates and can be stopped part way through an
  // animation.
  for (float t = 0.0f; t < seconds; t += 0.05f) panel.Update(0.05f);
}

}  // namespace

TEST_F(StatsDialogTest, ThePanelShowsWholeStarsAndHatsAndKeepsADailyOfZeroOut) {
  progress_->mStates["joe"] = 1;
  // A fraction that would round up to 3, so that the star check below can tell rounding down from
  // rounding to nearest.
  progress_->mCScores["joe"].value = 2.9f;
  progress_->mCScores["joe"].maximum = 6.0f;
  progress_->mBScores["joe"] = TScoreRecord(5, 5, 5);
  auto panel = NewPanel();
  CAnimator& look = panel->GetAnimator();
  EXPECT_EQ(panel->GetName(), "stats");
  EXPECT_EQ(TextOf(look, "daily_t"), Localize("Daily_profit"));

  panel->SetValues("joe", 120, 300, 15);
  // 2.9 lights stars 1 and 2 only; the other four stay at 0, since a started star doesn't count.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(FloatOf(look, "star_" + std::to_string(i) + ".trans"), i <= 2 ? 1.0f : 0.0f) << i;
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(FloatOf(look, "shapka_" + std::to_string(i) + ".trans"), 1.0f) << i;
  EXPECT_EQ(TextOf(look, "2daily_t"), "<b>$120</b>");
  EXPECT_EQ(TextOf(look, "2max_t"), "<b>$300</b>");
  EXPECT_EQ(TextOf(look, "2order_t"), "<b>$15</b>");

  panel->SetValues("joe", 0, 310, 20);
  EXPECT_EQ(TextOf(look, "2daily_t"), "<b>$120</b>") << "a daily of 0 leaves the text";
  EXPECT_EQ(TextOf(look, "2max_t"), "<b>$310</b>");
  // Only a daily of exactly 0 is passed over. A loss is written, with the minus sign after the
  // dollar sign.
  panel->SetValues("joe", -10, 310, 20);
  EXPECT_EQ(TextOf(look, "2daily_t"), "<b>$-10</b>");

  // A name with no scores in the progress must put the marks out, or the panel would go on showing
  // those of "joe".
  panel->SetValues("nowhere", 5, 5, 5);
  EXPECT_EQ(FloatOf(look, "star_1.trans"), 0.0f);
  EXPECT_EQ(FloatOf(look, "shapka_1.trans"), 0.0f);
}

TEST_F(StatsDialogTest, ThePanelSlidesOnceAndDropsRequestsWhileSliding) {
  auto panel = NewPanel();
  CAnimator& move = *panel->GetMoveAnimator();
  // Read before any slide, as the place that Hide has to bring the panel back to at the end.
  const TVec2 hidden = move.GetHandleVector("pos");
  EXPECT_EQ(panel->GetRect().left, static_cast<int32_t>(std::trunc(hidden.x))) << "it starts where \"pos\" puts it";
  EXPECT_FALSE(panel->IsShown());

  panel->Show();
  Slide(*panel, 0.1f);
  // Taken in the middle of the slide: had the second Show started the animation again, its time
  // would have dropped back from this value.
  const float slid = move.GetCurrentAnimation()->GetTime();
  panel->Show();
  EXPECT_EQ(move.GetCurrentAnimation()->GetTime(), slid) << "a second Show does not start \"move\" again";
  Slide(*panel, 1.0f);
  EXPECT_TRUE(panel->IsShown());
  const TVec2 shown = move.GetHandleVector("pos");
  EXPECT_GT(shown.x, hidden.x);
  EXPECT_EQ(panel->GetRect().left, static_cast<int32_t>(std::trunc(shown.x)));
  EXPECT_EQ(panel->GetRect().top, static_cast<int32_t>(std::trunc(shown.y)));

  panel->Hide();
  Slide(*panel, 0.1f);
  // This Show comes during the hide and is lost, not kept for later: after another second the
  // panel stands at its hidden place.
  panel->Show();
  EXPECT_EQ(move.GetCurrentAnimationName(), "hide");
  EXPECT_FALSE(panel->IsShown());
  Slide(*panel, 1.0f);
  EXPECT_EQ(panel->GetRect().left, static_cast<int32_t>(std::trunc(hidden.x)));

  // The window follows "pos" on every update, with no slide playing too.
  AsVectorHandle(move.GetHandle("pos"))->SetValue(TVec2(100.7f, 200.2f));
  // A step of zero time moves no animation on, so only the copying of "pos" to the window is
  // tested. 100.7 and 200.2 become 100 and 200, as fractions are cut off.
  panel->Update(0.0f);
  EXPECT_EQ(panel->GetRect().left, 100);
  EXPECT_EQ(panel->GetRect().top, 200);
}

TEST_F(StatsDialogTest, TheBuildsReportStandsLowerThanTheMaps) {
  Own("joe", 2, 2, 0, 0, 40);
  CReportWindow* report = OpenBuildReport("joe_stats_daily");
  EXPECT_EQ(report->GetPopupId(), "joe_stats_daily");
  // 384 less half the sheet is 229, 50 higher is 179, and the 40 that sets this report lower makes
  // the top 219.
  EXPECT_EQ(report->GetRect().top, 384 - 155 - 50 + 40);  // the sheet is 310 high
  EXPECT_EQ(report->GetTotal(), 40);
  // The report is closed through its fader, and the frame after it lets the closed window go
  // before the test ends.
  CloseWindow(report->GetFader());
  RunFrames(1);
}
