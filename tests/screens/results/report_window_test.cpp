// The financial report: its rows, the count, the blinking marks, and what closing it
// pays (and what tearing it down does not).

#include <gtest/gtest.h>

#include <string>

#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/results/report_window.h"
#include "tests/screens/results/stats_dialog_fixture.h"
#include "ui/window_fader.h"

namespace {

// A report shown in a fader of its own, as the openers show it.
CReportWindow* OpenReport(const std::string& name = "joe") {
  auto* fader = new TWindowFader("effects/window.xml", "effects/fade.xml");
  auto* report = new CReportWindow(name);
  report->Show(fader, "popup");
  fader->Show();
  return report;
}

}  // namespace

// Whatever the total, the count reaches it about two seconds after it starts, at any
// frame rate: a small total at 60 updates a second once stood still at "+$0" (or where
// one long frame had left it) while closing paid all of it.
TEST_F(StatsDialogTest, TheCountReachesTheWholeTotalInAboutTwoSecondsWhateverItIs) {
  struct Case {
    int deposit;
    float dt;
  };
  const Case cases[] = {{1, 1.0f / 60.0f},    {100, 1.0f / 60.0f},  {113, 1.0f / 60.0f},
                        {113, 1.0f / 240.0f}, {1000, 1.0f / 60.0f}, {4000, 0.5f}};
  for (const Case& c : cases) {
    Own("joe", 0, 0, 0, 0, c.deposit);
    CReportWindow* report = OpenReport();
    float elapsed = 0.0f;
    while (elapsed < 1.0f + 2.2f && !report->IsCountDone()) {
      report->Update(c.dt);
      elapsed += c.dt;
    }
    EXPECT_TRUE(report->IsCountDone()) << c.deposit << " at " << c.dt << ": counted " << report->GetCounted();
    EXPECT_EQ(report->GetCounted(), c.deposit) << c.dt;
    EXPECT_EQ(TextOf(report->Cells()[0]->GetAnimator(), "profit_text"), "$" + std::to_string(c.deposit)) << c.dt;
    EXPECT_GE(elapsed, 1.0f + 1.5f) << c.deposit << " at " << c.dt << " counted too fast to be seen";
    CloseWindow(report->GetFader());
  }
}

TEST_F(StatsDialogTest, OwnedRestaurantsGetRows72ApartAndTheCountEndsOnTheTotal) {
  Own("joe", 2, 2, 0, 0, 100);
  Own("maldives", 1, 1, 0, 0, 40);
  progress_->mStates["western"] = 0;
  progress_->mBuildInfo["western"].deposit = 500;
  CReportWindow* report = OpenReport();
  ASSERT_EQ(report->Cells().size(), 2u);
  EXPECT_EQ(report->Cells()[0]->GetRestaurant(), "joe");
  EXPECT_EQ(report->Cells()[0]->GetAnimator().GetHandleVector("pivot.h").y, 92.0f);
  EXPECT_EQ(report->Cells()[1]->GetRestaurant(), "maldives");
  EXPECT_EQ(report->Cells()[1]->GetAnimator().GetHandleVector("pivot.h").y, 164.0f);
  EXPECT_EQ(report->GetTotal(), 140);
  EXPECT_EQ(TextOf(report->GetAnimator(), "total_text"), Localize("report_total") + "$0");
  EXPECT_EQ(TextOf(report->Cells()[0]->GetAnimator(), "profit_text"), "+$0");

  // 60 updates a second: nothing in the first second, then a total of 140 moves by
  // trunc(70 / 60) = 1 each update and is done well within four more seconds.
  for (int i = 0; i < 60; ++i) report->Update(1.0f / 60.0f);
  EXPECT_EQ(report->GetCounted(), 0);
  for (int i = 0; i < 240 && !report->IsCountDone(); ++i) report->Update(1.0f / 60.0f);
  EXPECT_TRUE(report->IsCountDone());
  EXPECT_EQ(report->GetCounted(), 140);
  EXPECT_EQ(TextOf(report->GetAnimator(), "total_text"), Localize("report_total") + "$140");
  EXPECT_EQ(TextOf(report->Cells()[0]->GetAnimator(), "profit_text"), "$100");
  CloseWindow(report->GetFader());
}

// A click while the count is under way pays the whole total, not what was counted.
TEST_F(StatsDialogTest, AClickBeforeTheCountEndsPaysTheWholeTotal) {
  Own("joe", 2, 2, 0, 0, 100);
  progress_->mMoney = 5.0f;
  CReportWindow* report = OpenReport();
  for (int i = 0; i < 90; ++i) report->Update(1.0f / 60.0f);
  EXPECT_GT(report->GetCounted(), 0);
  EXPECT_LT(report->GetCounted(), 100);
  EXPECT_FALSE(report->IsCountDone());
  Settle();
  Click(512, 384);
  EXPECT_EQ(progress_->mMoney, 105.0f);
  EXPECT_EQ(progress_->GetDeposit("joe"), 0);
  CloseWindow(report->GetFader());
}

// Deposits from a damaged profile are held to the money range, and the rows are summed
// without overflow: two deposits of 2,000,000,000 pay 2,000,000,000, not a negative sum.
TEST_F(StatsDialogTest, DamagedDepositsAreHeldToTheMoneyRangeAndSummedWithoutOverflow) {
  Own("joe", 2, 2, 0, 0, 2000000000);
  Own("maldives", 2, 2, 0, 0, 2000000000);
  progress_->mMoney = 1000.0f;
  CReportWindow* report = OpenReport();
  ASSERT_EQ(report->Cells().size(), 2u);
  EXPECT_EQ(report->Cells()[0]->GetProfit(), 1000000000);
  EXPECT_EQ(report->GetTotal(), int64_t{2000000000});
  Settle();
  Click(512, 384);
  EXPECT_FLOAT_EQ(progress_->mMoney, 1000.0f + 2.0e9f);
  CloseWindow(report->GetFader());
}

// The click settles the report: a quit during its fade-out finds it paid, and the
// fade-out's end pays nothing more.
TEST_F(StatsDialogTest, AClickInTheFirstSecondPaysTheWholeTotalAtOnceAndOnlyOnce) {
  Own("joe", 3, 1, 1, 0, 250);
  Own("maldives", 2, 2, 0, 0, -50);
  progress_->mMoney = 10.0f;
  CReportWindow* report = OpenReport();
  TWindowFader* fader = report->GetFader();
  EXPECT_EQ(report->GetTotal(), 250) << "a deposit below 1 adds nothing";
  EXPECT_EQ(TextOf(report->Cells()[1]->GetAnimator(), "profit_text"), "$-50") << "shown at once, without a sign";
  Settle();
  Click(512, 384);
  EXPECT_TRUE(fader->IsHideRequested());
  EXPECT_TRUE(report->IsSettled());
  EXPECT_EQ(progress_->mMoney, 260.0f) << "paid as the player closes the report";
  RunFramesUntil([fader] { return fader->IsFinished(); });
  ASSERT_TRUE(fader->IsFinished());
  CloseWindow(fader);
  RunFrames(1);  // closed windows go at the next update
  EXPECT_EQ(progress_->mMoney, 260.0f);
  EXPECT_EQ(progress_->GetDeposit("joe"), 0);
  EXPECT_EQ(progress_->GetDeposit("maldives"), 0) << "a negative deposit is dropped, not charged";
  EXPECT_EQ(progress_->GetLastCScore("joe"), 3.0f);
  EXPECT_EQ(progress_->GetLastBScore("joe"), 1.0f);
}

// Torn down while it is the top dialog, a report leaves the money alone; torn down
// from under another dialog it pays, once; shutdown and the crash path settle nothing.
TEST_F(StatsDialogTest, ATornDownReportPaysOnlyFromUnderAnotherDialog) {
  Own("joe", 2, 2, 0, 0, 300);
  {
    SCOPED_TRACE("open on top");
    CReportWindow* report = OpenReport();
    Settle();
    CloseWindow(report->GetFader());
    RunFrames(1);
    EXPECT_EQ(progress_->mMoney, 0.0f);
    EXPECT_EQ(progress_->GetDeposit("joe"), 300);
  }
  {
    SCOPED_TRACE("under a confirmation");
    CReportWindow* report = OpenReport();
    Settle();
    TWindowFader* reportFader = report->GetFader();
    OpenQuitConfirmation();
    Settle();
    CloseWindow(reportFader);
    CloseWindow(reportFader);
    RunFrames(1);
    EXPECT_EQ(FaderCount(), 1) << "the confirmation is still open";
    EXPECT_EQ(progress_->mMoney, 300.0f);
    EXPECT_EQ(progress_->GetDeposit("joe"), 0);
  }
  {
    SCOPED_TRACE("under a confirmation when every window goes");
    Own("joe", 2, 2, 0, 0, 200);
    OpenReport();
    Settle();
    OpenQuitConfirmation();
    Settle();
    DiscardWindows();
    EXPECT_EQ(progress_->mMoney, 300.0f);
    EXPECT_EQ(progress_->GetDeposit("joe"), 200);
  }
}

TEST_F(StatsDialogTest, NewStarsBlinkTwiceAndStayWhileOldOnesStandStill) {
  Own("joe", 4, 2, 0, 0, 10);
  CReportCell cell("joe", 303, 92);
  const std::vector<ScoreMark>& stars = cell.StarMarks();
  ASSERT_EQ(stars.size(), 6u);
  const bool blinking[] = {false, false, true, true, false, false};
  const bool shown[] = {true, true, true, true, false, false};
  for (size_t j = 0; j < stars.size(); ++j) {
    EXPECT_EQ(stars[j].IsBlinking(), blinking[j]) << j;
    EXPECT_EQ(stars[j].IsShown(), shown[j]) << j;
  }
  for (const ScoreMark& hat : cell.HatMarks()) EXPECT_FALSE(hat.IsShown());
  EXPECT_EQ(FloatOf(cell.GetAnimator(), "stats_head_1.trans"), 0.0f);

  bool wentOut = false;
  for (int i = 0; i < 40; ++i) {
    cell.Update(0.05f);
    wentOut = wentOut || !stars[2].IsShown();
  }
  EXPECT_TRUE(wentOut);
  for (size_t j = 2; j < 4; ++j) {
    EXPECT_FALSE(stars[j].IsBlinking()) << j;
    EXPECT_TRUE(stars[j].IsShown()) << j;
    EXPECT_EQ(stars[j].GetBlinkCount(), 2) << j;
  }
  EXPECT_EQ(FloatOf(cell.GetAnimator(), "stats_star_3.trans"), 1.0f);
  EXPECT_EQ(FloatOf(cell.GetAnimator(), "stats_star_5.trans"), 0.0f);
}
