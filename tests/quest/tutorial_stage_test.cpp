// Tutorial stages and their queue: the click filter, the stage's passes and the queue's
// order of stages.

#include "engine/xml/xml_reads.h"
#include "game/level/game.h"
#include "game/quest/build.h"
#include "tests/quest/tutorial_fixture.h"

namespace tutorial_test {
namespace {

// The two answers are kept apart because they can differ at one point: on the "build" screen a
// press at (890, 716) gets through while the click test refuses it, and at (990, 716) both let it
// pass.
struct CornerCase {
  const char* screen;  // the top window: "build", "day" or "plain"
  TPoint point;
  bool swallowed;       // the stage's answer to the press
  bool clickAllowed;    // its answer to the click test
};

// The points come in pairs either side of a limit. With "build" on top a press passes at x 139 but
// not at 140, and at 890 but not at 889; with "day" on top it passes at 824 but not at 823. With
// neither on top, each of the listed corner presses is swallowed.
TEST_F(TutorialTest, CornersPassOnlyOnTheirScreens) {
  const CornerCase cases[] = {
      {"build", {139, 49}, false, true},  {"build", {140, 49}, true, false}, {"build", {889, 716}, true, false},
      {"build", {890, 716}, false, false}, {"build", {989, 716}, false, false}, {"build", {990, 716}, false, true},
      {"day", {824, 716}, false, true},   {"day", {823, 716}, true, false},  {"day", {989, 716}, false, true},
      {"day", {139, 49}, true, true},     {"plain", {139, 49}, true, true},  {"plain", {890, 716}, true, false},
      {"plain", {989, 716}, true, false}, {"plain", {990, 716}, true, true},
  };
  // The area lies away from every point in the table, so the corner answers can't come from a
  // press landing inside it.
  ITutorial* stage = StartStage(Area("a", R"(left="400" top="300" right="500" bottom="400")"));
  for (const CornerCase& test : cases) {
    TWindow* screen = nullptr;
    // "plain" opens nothing, which leaves the fixture's own window on top.
    if (std::string(test.screen) == "build") screen = new CBuild;
    if (std::string(test.screen) == "day") screen = new CGame();
    if (screen) OpenWindow(screen);
    SCOPED_TRACE(std::string(test.screen) + " " + std::to_string(test.point.x) + "," + std::to_string(test.point.y));
    EXPECT_EQ(stage->OnMouseDown(test.point), test.swallowed);
    EXPECT_EQ(stage->IsClickAllowed(test.point), test.clickAllowed);
    // Closing the screen puts the plain window back on top; otherwise a later "plain" case would
    // be judged against "build" or "day".
    if (screen) CloseWindow(screen);
  }
  EXPECT_FALSE(stage->OnMouseDown(TPoint(450, 350)));
  EXPECT_TRUE(stage->IsClickAllowed(TPoint(450, 350)));
  // The right edge is outside the area: with right="500", x 450 is inside and x 500 is not.
  EXPECT_FALSE(stage->IsClickAllowed(TPoint(500, 350)));
}

// The point (150, 300) lies in all three areas. The press marks "a" and "b" and passes over "shy",
// whose AllowClick returns 'false'; the release stops at "a", the first in the list.
TEST_F(TutorialTest, APressReachesOverlappingAreasAndTheReleaseOnlyTheFirst) {
  ITutorial* stage = StartStage(Area("a", R"(left="0" top="200" right="300" bottom="400")") +
                                Area("b", R"(left="100" top="200" right="400" bottom="400")") +
                                Area("shy", R"(left="0" top="0" right="1024" bottom="768")",
                                     "function AllowClick() return 'false' end"));
  EXPECT_FALSE(stage->OnMouseDown(TPoint(150, 300)));
  EXPECT_EQ(stage->FindArea("a")->GetValue("click"), "click");
  EXPECT_EQ(stage->FindArea("b")->GetValue("click"), "click");
  EXPECT_EQ(stage->FindArea("shy")->GetValue("click"), "");
  EXPECT_FALSE(stage->OnMouseUp(TPoint(150, 300)));
  EXPECT_EQ(stage->FindArea("a")->GetValue("click_up"), "click_up");
  EXPECT_EQ(stage->FindArea("b")->GetValue("click_up"), "");
  // Only "shy" covers this point, and it lets nothing in.
  EXPECT_TRUE(stage->OnMouseDown(TPoint(600, 600)));
  EXPECT_TRUE(stage->OnMouseUp(TPoint(600, 600)));
}

// Press and release leave their marks on the area, and the hooks run from a later Update. Here the
// press is followed by an update, the release and two more updates; "clicks" is still empty after
// the second and reads "cu" after the third, so OnClick ran before OnUpClick.
TEST_F(TutorialTest, AreaClickHooksRunTheSecondUpdateAfterThePress) {
  ITutorial* stage = StartStage(
      Area("a", R"(left="0" top="0" right="100" bottom="100")",
           "function OnClick() SetAreaValue(myId, 'clicks', GetAreaValue(myId, 'clicks') .. 'c') end "
           "function OnUpClick() SetAreaValue(myId, 'clicks', GetAreaValue(myId, 'clicks') .. 'u') end") +
      Area("keep", R"(left="0" top="0" right="0" bottom="0")"));
  stage->Update(0.02f);
  stage->OnMouseDown(TPoint(10, 10));
  stage->Update(0.02f);
  EXPECT_EQ(stage->GetAreaValue("a", "clicks"), "");
  stage->OnMouseUp(TPoint(10, 10));
  stage->Update(0.02f);
  EXPECT_EQ(stage->GetAreaValue("a", "clicks"), "");
  stage->Update(0.02f);
  EXPECT_EQ(stage->GetAreaValue("a", "clicks"), "cu");
  // The mark is gone once the hook has run, so one press doesn't run OnClick again on later
  // frames.
  EXPECT_EQ(stage->GetAreaValue("a", "click"), "");
}

TEST_F(TutorialTest, AnEmptyQueueDoesNothingAndSavesNoStage) {
  queue_.Update();
  queue_.Skip();
  TXmlNode root("TUTORIAL");
  queue_.Save(root);
  root.FlushChildren();
  EXPECT_FALSE(root.HasChildren());
  EXPECT_EQ(CurrentTutorialStage(), nullptr);
}

// The stage is updated through its owner's window tree, which it joined on activation, while the
// queue advances in its own Update. A finished stage therefore stays current until the next
// queue_.Update().
TEST_F(TutorialTest, AStageWithNothingToShowEndsAtOnceAndTheNextFollowsAFrameLater) {
  ITutorial* first = MakeStage(Script("function Init() end"));
  ITutorial* second = MakeStage(Area("a", R"(right="10" bottom="10")"));
  queue_.Push(first);
  queue_.Push(second);
  queue_.Update();
  EXPECT_EQ(CurrentTutorialStage(), first);
  EXPECT_EQ(first->GetParent(), owner_);
  owner_->UpdateTree(0.02f);
  EXPECT_TRUE(first->IsDone());
  queue_.Update();
  EXPECT_EQ(queue_.Current(), second);
  EXPECT_EQ(CurrentTutorialStage(), second);
  // The finished stage has left the owner's tree, so the second is its one child.
  ASSERT_EQ(owner_->Children().size(), 1u);
  EXPECT_EQ(owner_->Children()[0], second);
}

TEST_F(TutorialTest, WithTheSwitchOffAStageIsDoneWithoutItsInit) {
  GetGameProgress()->SetAllowTutor(false);
  ITutorial* stage = StartStage(Area("a", R"(right="10" bottom="10")") +
                                Script("function Init() CreateArrow('x', '0', '1', '1') end"));
  stage->Update(0.02f);
  EXPECT_TRUE(stage->IsDone());
  EXPECT_FALSE(stage->IsInitialised());
  EXPECT_TRUE(stage->Visuals().empty());
}

// The count goes 3, 2, 1 over three updates: the first tells the visuals to finish, and the next
// two each remove one of the endless ones. "c" has an "end" of 0.1 s, longer than the 0.04 s
// passed since, so it still holds the stage.
TEST_F(TutorialTest, VisualsLeaveOnePerFrameOnceNoAreaIsLeft) {
  ITutorial* stage = StartStage(Script("function Init() CreateAnim('a', 'tutorial/endless.xml') "
                                       "CreateAnim('b', 'tutorial/endless.xml') CreateAnim('c', 'tutorial/blink.xml') end"));
  stage->Update(0.02f);
  // No area: every visual was told to finish; the two without an ending are finished.
  EXPECT_TRUE(stage->IsFinishing());
  ASSERT_EQ(stage->Visuals().size(), 3u);
  stage->Update(0.02f);
  EXPECT_EQ(stage->Visuals().size(), 2u);
  stage->Update(0.02f);
  EXPECT_EQ(stage->Visuals().size(), 1u);
  EXPECT_FALSE(stage->IsDone());
  // The limit of 20 frames, 0.4 s in all, makes a stage that never ends fail the test instead of
  // hanging it.
  for (int frame = 0; frame < 20 && !stage->IsDone(); ++frame) stage->Update(0.02f);
  EXPECT_TRUE(stage->IsDone());
}

// Just the text "true" makes a stage static here; "yes" leaves it skippable.
TEST_F(TutorialTest, SkipDropsOnlyANonStaticStage) {
  ITutorial* fixed = MakeStage(Area("a", R"(right="10" bottom="10")"), R"(static="true")");
  ITutorial* loose = MakeStage(Area("a", R"(right="10" bottom="10")"), R"(static="yes")");
  queue_.Push(fixed);
  queue_.Push(loose);
  queue_.Update();
  queue_.Skip();
  EXPECT_EQ(queue_.Current(), fixed);
  fixed->DeleteArea("a");
  // DeleteArea marks an active area and an update removes it, so the stage is given two updates to
  // become done before the queue moves on.
  fixed->Update(0.02f);
  fixed->Update(0.02f);
  queue_.Update();
  EXPECT_EQ(queue_.Current(), loose);
  // Skipping the last stage empties the queue at once, with no Update in between, and takes the
  // stage out of the owner's tree.
  queue_.Skip();
  EXPECT_EQ(queue_.Current(), nullptr);
  EXPECT_TRUE(queue_.IsEmpty());
  EXPECT_FALSE(owner_->HasChildren());
  EXPECT_EQ(CurrentTutorialStage(), nullptr);
}

TEST_F(TutorialTest, AStageThatIsNotCurrentSavesAsLoaded) {
  ITutorial* first = StartStage(Area("a", R"(right="10" bottom="10")"));
  ITutorial* waiting = MakeStage(Area("w", R"(left="1.9" right="20" bottom="20")", "", R"(k="v")") +
                                 Script("function Init() end"));
  queue_.Push(waiting);
  // This change is made to the live area of a waiting stage, so it must not show in the save: "k"
  // is still "v" there.
  waiting->SetAreaValue("w", "k", "changed");
  TXmlNode root("TUTORIAL");
  queue_.Save(root);
  root.FlushChildren();
  std::vector<std::string> seen;
  for (TXmlNode& stage : ChildElements(root)) {
    for (TXmlNode& child : ChildElements(stage)) {
      // Each entry reads name:left:content. The left edge tells the two forms apart, "0" written
      // from the live area and "1.9" kept as its original text, and so does the semicolon that
      // ends the generated Init.
      seen.push_back(child.name + ":" + child.GetAttribute("left") + ":" + child.GetContent());
      for (TXmlNode& flags : ChildElements(child, "FLAGS")) seen.push_back("k=" + flags.GetAttribute("k"));
    }
  }
  EXPECT_EQ(first, CurrentTutorialStage());
  // The current stage writes its live state, the other its element as it was loaded.
  EXPECT_EQ(seen, (std::vector<std::string>{"SCRIPT::function Init() end;", "AREA:0:",
                                            "AREA:1.9:", "k=v", "SCRIPT::function Init() end"}));
}

// The hook must return the string 'true' to get "1". The boolean true from No gives "0", as does
// Yes when its second argument doesn't match and it returns nothing.
TEST_F(TutorialTest, RunTutorGlobalAnswersOneForAMissingHookOrTrue) {
  ITutorial* stage = StartStage(Script("function Yes(a, b) if a == 'x' and b == 'y' then return 'true' end end "
                                       "function No() return true end"));
  EXPECT_EQ(stage->RunTutorGlobal("Missing", "", ""), "1");
  EXPECT_EQ(stage->RunTutorGlobal("Yes", "x", "y"), "1");
  EXPECT_EQ(stage->RunTutorGlobal("Yes", "x", ""), "0");
  EXPECT_EQ(stage->RunTutorGlobal("No", "", ""), "0");
  ITutorial* bare = MakeStage("");
  queue_.Push(bare);
  // A stage with no script at all answers like one whose script lacks the hook.
  EXPECT_EQ(bare->RunTutorGlobal("Init", "", ""), "1");
}

}  // namespace
}  // namespace tutorial_test
