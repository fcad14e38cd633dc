// The build mode's tutorial stage: the "fade" switch on a press, and the build's
// TUTORIAL element read into a queue and written back.

#include "engine/xml/xml_reads.h"
#include "game/quest/build.h"
#include "game/quest/day_chooser.h"
#include "game/quest/tutorial/quest_tutorial.h"
#include "game/world/effects/no_money.h"
#include "game/world/view.h"
#include "tests/quest/tutorial_fixture.h"

namespace tutorial_test {
namespace {

class RecordingBuild : public CBuild {
 public:
  using CBuild::CBuild;
  void Switch(const std::string& mode) override { switches.push_back(mode); }
  using CBuild::ShowView;
  std::vector<std::string> switches;
};

TEST_F(TutorialTest, AFadedBuildComesBackOnAPressUnlessTheNoMoneyPopupIsOpen) {
  auto* build = new RecordingBuild;
  build->SetName("b");
  OpenWindow(build);
  auto* view = new CView();
  view->SetFlag("fade", "true");
  build->ShowView(view);
  auto* stage = new QuestTutorial(build);
  queue_.Push(stage);
  queue_.Update();
  EXPECT_EQ(stage->GetParent(), build);
  EXPECT_FALSE(stage->GetDrawSelf());

  stage->OnMouseDown(TPoint(500, 500));
  EXPECT_EQ(build->switches, std::vector<std::string>{"quest"});
  {
    CNoMoney popup;
    stage->OnMouseDown(TPoint(500, 500));
  }
  view->SetFlag("fade", "false");
  stage->OnMouseDown(TPoint(500, 500));
  EXPECT_EQ(build->switches.size(), 1u);
}

// The open chooser dims the view; a press on it must not bring the build back (that
// closed the chooser under its own "Play"), but it is the stage's like any other press:
// held back outside its areas, let through inside one.
TEST_F(TutorialTest, APressOnTheOpenChooserSkipsTheFadeSwitchAndMeetsTheStagesAreas) {
  auto* build = new RecordingBuild;
  build->SetName("b");
  OpenWindow(build);
  auto* view = new CView();
  view->SetFlag("fade", "true");
  build->ShowView(view);
  IDayChooser* chooser = build->GetDayChooser();
  ASSERT_NE(chooser, nullptr);
  chooser->SetOpen(true);
  chooser->StandStill();
  const TRect panel = chooser->GetWindow()->GetAbsRect();
  const TPoint onChooser(panel.left + 300, panel.top + 20);
  ASSERT_TRUE(panel.Contains(onChooser));
  auto* stage = new QuestTutorial(build);
  TXmlNode element("STAGE");
  TXmlNode* area = element.AddChild("AREA");
  area->SetAttribute("id", "play");
  area->SetAttribute("left", std::to_string(onChooser.x));
  area->SetAttribute("top", std::to_string(onChooser.y));
  area->SetAttribute("right", std::to_string(onChooser.x + 10));
  area->SetAttribute("bottom", std::to_string(onChooser.y + 10));
  element.FlushChildren();
  stage->LoadTutorial(element);
  queue_.Push(stage);
  queue_.Update();

  const TPoint besideTheArea(onChooser.x + 20, onChooser.y);
  EXPECT_TRUE(stage->OnMouseDown(besideTheArea));  // held back
  EXPECT_TRUE(stage->OnMouseUp(besideTheArea));
  EXPECT_FALSE(stage->OnMouseDown(onChooser));  // let through to the chooser
  EXPECT_FALSE(stage->OnMouseUp(onChooser));
  EXPECT_TRUE(build->switches.empty());
  stage->OnMouseDown(TPoint(500, 100));  // off the chooser the build comes back
  EXPECT_EQ(build->switches, std::vector<std::string>{"quest"});
}

TEST_F(TutorialTest, TheBuildSavesItsTutorialOnlyWithAStageAndTheSwitchOn) {
  auto* build = new CBuild;
  build->SetName("b");
  OpenWindow(build);
  TXmlNode tutorial("TUTORIAL");
  for (const char* id : {"first", "second"}) {
    TXmlNode* area = tutorial.AddChild("STAGE")->AddChild("AREA");
    area->SetAttribute("id", id);
    area->SetAttribute("right", "10");
    area->SetAttribute("bottom", "10");
  }
  tutorial.FlushChildren();
  LoadBuildTutorial(build, tutorial, queue_);
  ASSERT_EQ(queue_.Size(), 2u);
  queue_.Update();
  EXPECT_TRUE(build->IsTutorialRunning());
  EXPECT_TRUE(build->IsTutorialClickAllowed(TPoint(5, 5)));
  EXPECT_FALSE(build->IsTutorialClickAllowed(TPoint(500, 500)));
  queue_.Current()->DeleteArea("first");

  TXmlNode saved("BUILDQUEST");
  SaveBuildTutorial(queue_, saved);
  saved.FlushChildren();
  std::vector<std::string> areas;
  for (TXmlNode& child : ChildElements(saved))
    for (TXmlNode& stage : ChildElements(child))
      for (TXmlNode& area : ChildElements(stage, "AREA")) areas.push_back(area.GetAttribute("id"));
  // The deleted area is gone before the save; the waiting stage is written as loaded.
  EXPECT_EQ(areas, std::vector<std::string>{"second"});

  GetGameProgress()->SetAllowTutor(false);
  EXPECT_FALSE(build->IsTutorialRunning());
  TXmlNode off("BUILDQUEST");
  SaveBuildTutorial(queue_, off);
  off.FlushChildren();
  EXPECT_FALSE(off.HasChildren());
}

}  // namespace
}  // namespace tutorial_test
