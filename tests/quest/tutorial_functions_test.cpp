// The stage functions that tutorial scripts call.

#include <cmath>

#include "engine/app/application.h"
#include "tests/quest/tutorial_fixture.h"
#include "tests/support/test_support.h"

namespace tutorial_test {
namespace {

const char* kCounter = "function OnUpdate() SetAreaValue(myId, 'n', GetAreaValue(myId, 'n') .. 'x') end";

TEST_F(TutorialTest, PopAreaEndsTheAreaPassEvenWithoutAMatch) {
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")", "function OnUpdate() PopArea('nowhere') end") +
                                Area("b", R"(right="10" bottom="10")", kCounter));
  stage->Update(0.02f);
  EXPECT_EQ(stage->GetAreaValue("b", "n"), "");
  EXPECT_EQ(stage->ActiveAreas().size(), 2u);
}

TEST_F(TutorialTest, PushAndPopMoveAreasBetweenTheLists) {
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")") + "<CASH>" + Area("s", R"(right="10" bottom="10")") +
                                "</CASH>");
  EXPECT_EQ(stage->FindArea("s"), nullptr);
  stage->PopArea("s");
  stage->PushArea("a");
  ASSERT_EQ(stage->ActiveAreas().size(), 1u);
  EXPECT_EQ(stage->ActiveAreas()[0]->GetId(), "s");
  ASSERT_EQ(stage->StashedAreas().size(), 1u);
  EXPECT_EQ(stage->StashedAreas()[0]->GetId(), "a");
  // Areas moved by a press's own hook: the press still reaches the areas left.
  stage->PopArea("a");
  stage->SetAreaValue("s", "seen", "");
  EXPECT_FALSE(stage->OnMouseDown(TPoint(5, 5)));
}

// Only the functions that make visuals count against a run's bound of queued work: a
// script may switch animations and move areas as often as it likes.
TEST_F(TutorialTest, ShowAnimAndPushAreaAreNotCountedAsQueuedWork) {
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")") + Area("b", R"(right="10" bottom="10")") +
                                Script("function Init() for i = 1, 40 do ShowAnim('none', 'true') PushArea('x') end "
                                       "PushArea('a') end"));
  stage->Update(0.0f);
  ASSERT_EQ(stage->StashedAreas().size(), 1u);
  EXPECT_EQ(stage->StashedAreas()[0]->GetId(), "a");
}

TEST_F(TutorialTest, DeleteAreaMarksTheActiveOneAndDropsTheStashedOneAtOnce) {
  ITutorial* stage = StartStage(Area("x", R"(right="10" bottom="10")") + Area("keep", R"(right="10" bottom="10")") +
                                "<CASH>" + Area("x", R"(right="10" bottom="10")", kCounter) + "</CASH>");
  stage->DeleteArea("x");
  EXPECT_TRUE(stage->StashedAreas().empty());
  ASSERT_NE(stage->FindArea("x"), nullptr);
  EXPECT_TRUE(stage->FindArea("x")->IsDeleted());
  stage->Update(0.02f);
  EXPECT_EQ(stage->FindArea("x"), nullptr);
  EXPECT_NE(stage->FindArea("keep"), nullptr);
}

TEST_F(TutorialTest, AnAreaThatDeletesItselfFromTheStashInItsHookKeepsRunning) {
  ITutorial* stage = StartStage(Area("self", R"(right="10" bottom="10")",
                                     "function OnUpdate() PushArea(myId) DeleteArea(myId) SetAreaValue(myId, 'a', 'b') end") +
                                Area("keep", R"(right="10" bottom="10")"));
  stage->Update(0.02f);
  stage->Update(0.02f);
  EXPECT_TRUE(stage->StashedAreas().empty());
  EXPECT_EQ(stage->ActiveAreas().size(), 1u);
}

TEST_F(TutorialTest, ChecksAnswerDoesNotEndTheStage) {
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")", "function OnUpdate() Check() end") +
                                Script("function IsDone() SetAreaValue('a', 'asked', 'yes') return 'true' end"));
  stage->Update(0.02f);
  stage->Update(0.02f);
  EXPECT_EQ(stage->GetAreaValue("a", "asked"), "yes");
  EXPECT_FALSE(stage->IsDone());
}

TEST_F(TutorialTest, FunctionsAreRegisteredAfterTheScriptsTopLevelRan) {
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")") +
                                Script("function Init() CreateArrow('inside', '0', '5', '5') end "
                                       "CreateArrow('top', '0', '1', '1')"));
  stage->Update(0.02f);
  ASSERT_EQ(stage->Visuals().size(), 1u);
  EXPECT_EQ(stage->Visuals()[0]->GetId(), "inside");
}

TEST_F(TutorialTest, CreateTextWithoutBothCoordinatesGoesTo262) {
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")") +
                                Script("function Init() CreateText('t', 'no_such_text', '40') "
                                       "CreateText('u', 'no_such_text', '40.9', '50') end"));
  stage->Update(0.0f);
  auto* onlyX = CastByTag<TVMessage>(stage->FindVisual("t"));
  auto* both = CastByTag<TVMessage>(stage->FindVisual("u"));
  ASSERT_TRUE(onlyX && both);
  EXPECT_EQ(onlyX->GetRect(), TRect(262, 262, 462, 362));
  EXPECT_EQ(both->GetRect(), TRect(40, 50, 240, 150));
  // A press in a text window ends it and is consumed; the "static" one takes none.
  EXPECT_TRUE(stage->OnMouseDown(TPoint(300, 300)));
  EXPECT_TRUE(onlyX->IsEnding());
  stage->CreateText("static", "x", "600", "600");
  EXPECT_TRUE(stage->OnMouseDown(TPoint(610, 610)));  // swallowed by the stage, not the window
  auto* fixed = CastByTag<TVMessage>(stage->FindVisual("static"));
  EXPECT_FALSE(fixed->IsEnding());
  // Every window, "static" or not, shows the press caption.
  for (TVMessage* window : {both, fixed}) EXPECT_EQ(window->GetModelText("press"), Localize("press"));
}

// A delay whose time never comes (NaN, infinite) kept its stage, and the clicks the
// stage holds back, for ever; a time outside 0 .. an hour is logged and held to it.
TEST_F(TutorialTest, ADelayIsHeldToZeroToAnHour) {
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")"));
  testing_support::LogCapture log;
  for (const char* seconds : {"nan", "-5"})
    stage->CreateDelay(seconds, seconds, std::string("SetAreaValue('a', '") + seconds + "', 'ran')");
  stage->CreateDelay("inf", "inf", "");
  stage->Update(0.02f);
  EXPECT_EQ(stage->GetAreaValue("a", "nan"), "ran");
  EXPECT_EQ(stage->GetAreaValue("a", "-5"), "ran");
  EXPECT_TRUE(log.Contains("CreateDelay 'nan' seconds=nan is outside 0..3600; 0 is used"));
  EXPECT_TRUE(log.Contains("CreateDelay '-5' seconds=-5 is outside 0..3600; 0 is used"));
  EXPECT_TRUE(log.Contains("CreateDelay 'inf' seconds=inf is outside 0..3600; 3600 is used"));
}

// A delay comes once the time waited reaches it: at once for 0, never for a delay that
// is no number (the script functions hold theirs to 0..3600 first).
TEST(TutorialDelayTime, ComesWhenTheDelayIsAtMostTheTimeWaited) {
  struct Case {
    float delay;
    float waited;
    bool finished;
  } cases[] = {{0.0f, 0.0f, true}, {1.0f, 0.5f, false}, {1.0f, 1.0f, true}, {std::nanf(""), 1e9f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "delay " << c.delay << ", waited " << c.waited);
    TDelay delay("d", c.delay, "");
    delay.Update(c.waited);
    EXPECT_EQ(delay.IsFinished(), c.finished);
  }
}

TEST_F(TutorialTest, ShowAnimSwitchesAnimationsBetweenStartAndHide) {
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")"));
  stage->CreateAnim("blink", "tutorial/blink.xml");
  stage->CreateArrow("blink", "0", "0", "0");
  stage->ShowAnim("blink", "false");
  auto* anim = CastByTag<TAnim>(stage->Visuals()[0].get());
  ASSERT_NE(anim, nullptr);
  stage->ShowAnim("blink", "true");
  stage->ShowAnim("blink", "no");
  stage->Update(0.6f);
  stage->DeleteVisual("blink");
  EXPECT_TRUE(anim->IsEnding());
}

}  // namespace
}  // namespace tutorial_test
