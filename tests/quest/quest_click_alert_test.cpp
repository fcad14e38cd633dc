// The quest's alert against clicking on nothing: quick misses use up the click budget,
// then the ring wanders and the mouse is held until the alert's time is up, or until a
// dialog comes over the quest or the quest leaves.

#include <gtest/gtest.h>

#include "tests/quest/quest_fixture.h"
#include "ui/cursors.h"
#include "ui/window_manager.h"

namespace {

using quest_test::QuestTest;

class QuestClickAlert : public QuestTest {
 protected:
  void SetUp() override {
    QuestTest::SetUp();
    if (IsSkipped()) return;
    Assets().Write("assets/effects/multiclickalert.xml",
                   testing_support::ReadFile(testing_support::SourceDir() / "assets/effects/multiclickalert.xml"));
    LoadLocation("test", R"(<VIEW name="room" type="base" tex="back"><ENTITY id="box"/></VIEW>)");
    Open();
    StoreCursorPosition(700, 600);
  }
  void TearDown() override {
    UnblockMouse();
    QuestTest::TearDown();
  }
  // A press on the empty floor of the room, then a frame of that length.
  void Miss(float seconds) {
    Quest().GetCurrentView()->OnMouseDown(TPoint(700, 600));
    Quest().UpdateTree(seconds);
  }
};

}  // namespace

// The ring is loaded with the quest, so the first miss needs no file read.
TEST_F(QuestClickAlert, TheRingIsReadyBeforeTheFirstMiss) {
  ASSERT_NE(Quest().GetClickAlert(), nullptr);
  EXPECT_FALSE(Quest().GetClickAlert()->IsRunning());
  EXPECT_FLOAT_EQ(Quest().GetClickAlert()->GetBudget(), 1.0f);
}

TEST_F(QuestClickAlert, FourQuickMissesHoldTheMouseUntilTheAlertsTimeIsUp) {
  for (int miss = 0; miss < 3; ++miss) Miss(0.35f);
  EXPECT_FALSE(IsMouseBlocked());  // 1 - 3 × 0.3, with a little refilled
  Miss(0.35f);
  ASSERT_NE(Quest().GetClickAlert(), nullptr);
  EXPECT_TRUE(Quest().GetClickAlert()->IsRunning());
  EXPECT_TRUE(IsMouseBlocked());
  EXPECT_FLOAT_EQ(Quest().GetClickAlert()->GetPath().front().x, 700.0f);
  for (int frame = 0; frame < 35; ++frame) Quest().UpdateTree(0.1f);  // 3.85 of 4.2 s
  EXPECT_TRUE(IsMouseBlocked());
  Quest().UpdateTree(0.5f);
  EXPECT_FALSE(IsMouseBlocked());
}

// The room takes one press a frame: however many presses reach it before its next
// update, they cost the budget one click.
TEST_F(QuestClickAlert, PressesBeforeTheNextFrameAreOneMiss) {
  for (int frame = 0; frame < 3; ++frame) {
    for (int press = 0; press < 8; ++press) Quest().GetCurrentView()->OnMouseDown(TPoint(700, 600));
    Quest().UpdateTree(0.05f);
  }
  EXPECT_FALSE(IsMouseBlocked());
  EXPECT_NEAR(Quest().GetClickAlert()->GetBudget(), 0.1f, 0.02f);
  Miss(0.05f);
  EXPECT_TRUE(IsMouseBlocked());
}

TEST_F(QuestClickAlert, SlowMissesRefillTheBudget) {
  for (int miss = 0; miss < 12; ++miss) Miss(3.0f);
  EXPECT_FALSE(IsMouseBlocked());
  EXPECT_FALSE(Quest().GetClickAlert()->IsRunning());
}

TEST_F(QuestClickAlert, ADialogOverTheQuestOrLeavingLetsGoOfTheMouse) {
  for (int miss = 0; miss < 4; ++miss) Miss(0.05f);
  ASSERT_TRUE(IsMouseBlocked());
  auto* dialog = new TWindow;
  OpenWindow(dialog);
  SetExclusiveWindow(dialog);
  Quest().DrawTree();
  EXPECT_FALSE(IsMouseBlocked());
  SetExclusiveWindow(nullptr);
  CloseWindow(dialog);

  for (int miss = 0; miss < 4; ++miss) Miss(0.05f);
  ASSERT_TRUE(IsMouseBlocked());
  Quest().LeaveLocation();
  EXPECT_FALSE(IsMouseBlocked());
}
