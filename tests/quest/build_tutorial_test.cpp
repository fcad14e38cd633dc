// Joe's build tutorial as the build file gives it: the build runs its stages, the first
// lets only the tools button through, the second holds every click back until its delay
// has popped the rubbish's area.

#include "game/level/multi_click_alert.h"
#include "game/quest/tutorial/tutorial.h"
#include "game/quest/tutorial/visual_tutor.h"
#include "tests/quest/build_fixture.h"
#include "ui/cursors.h"

namespace {

// The TUTORIAL element of the repository's joe.xml.
std::string JoeTutorial() {
  const std::string file = testing_support::ReadFile(testing_support::SourceDir() / "assets/quests/build_joe/joe.xml");
  const size_t begin = file.find("<TUTORIAL>");
  const size_t end = file.find("</TUTORIAL>");
  if (begin == std::string::npos || end == std::string::npos) return std::string();
  return file.substr(begin, end + 11 - begin);
}

class JoeBuildTutorial : public build_test::BuildModeTest {
 protected:
  void SetUp() override {
    BuildModeTest::SetUp();
    if (IsSkipped()) return;
    for (const char* file : {"tutorial/tutor_arrow.xml", "tutorial/window.xml", "tutorial/arrow.png",
                             "tutorial/okno.png", "sounds/tutor_chime.ogg"})
      Assets().Write(std::string("assets/") + file,
                     testing_support::ReadFile(testing_support::SourceDir() / "assets" / file));
  }
  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) GetWindowManager()->Update(0.05f);
  }
};

TEST_F(JoeBuildTutorial, OnlyTheToolsButtonPassesThenTheRubbishAfterTheDelay) {
  progress_->SetAllowTutor(true);
  ASSERT_FALSE(JoeTutorial().empty());
  WriteBuild("joe", JoeTutorial() + R"(<BUILD name="room" type="base" tex="back"/>)");
  CBuild& build = OpenBuild("joe");
  Frames(10);
  ITutorial* first = CurrentTutorialStage();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetParent(), &build);
  EXPECT_NE(first->FindVisual("to_tools"), nullptr);
  auto* window = CastByTag<TVMessage>(first->FindVisual("static"));
  ASSERT_NE(window, nullptr);
  // The window stands under the arrow and leaves the tools button it asks for clear; the
  // click on the button ends the stage, so the window fades as the panel slides in.
  const TRect text = window->GetRect();
  const TRect toolsButton(878, 0, 1024, 48);
  EXPECT_TRUE(text.top >= toolsButton.bottom || text.right <= toolsButton.left);
  // The build draws the stage over everything: its text window changes the picture
  // where the window lies, and only there.
  const std::vector<uint32_t> shown = DrawInto(1024, 768, [&] { build.DrawTree(); });
  progress_->SetAllowTutor(false);
  const std::vector<uint32_t> hidden = DrawInto(1024, 768, [&] { build.DrawTree(); });
  progress_->SetAllowTutor(true);
  int inside = 0, outside = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      if (shown[size_t(y) * 1024 + x] == hidden[size_t(y) * 1024 + x]) continue;
      const bool inWindow = text.Contains(TPoint(x, y));
      const bool nearArrow = x >= 880 && x < 1024 && y >= 40 && y < 140;
      (inWindow || nearArrow ? inside : outside)++;
    }
  EXPECT_GT(inside, 20000);
  EXPECT_EQ(outside, 0);
  // A click elsewhere is held back, one on the tools button passes and ends the stage.
  EXPECT_TRUE(first->OnMouseDown(TPoint(500, 400)));
  EXPECT_FALSE(first->IsClickAllowed(TPoint(500, 400)));
  EXPECT_FALSE(first->OnMouseDown(TPoint(950, 20)));
  ITutorial* second = nullptr;
  for (int frame = 0; frame < 40 && !second; ++frame) {
    Frames(1);
    if (CurrentTutorialStage() && CurrentTutorialStage()->FindVisual("to_paper")) second = CurrentTutorialStage();
  }
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->OnMouseDown(TPoint(260, 595)));
  Frames(25);
  EXPECT_FALSE(second->OnMouseDown(TPoint(260, 595)));

  build.SaveQuest();
  const std::string saved = SavedText("joe");
  EXPECT_NE(saved.find("TUTORIAL"), std::string::npos);
  EXPECT_NE(saved.find("CreateArrow('to_paper'"), std::string::npos);
  EXPECT_EQ(saved.find("to_tools"), std::string::npos);
}

// A press the stage holds back is swallowed and does nothing else: not even a burst of
// them starts the build's alert against wild clicking.
TEST_F(JoeBuildTutorial, HeldBackPressesDoNothingElse) {
  progress_->SetAllowTutor(true);
  WriteBuild("joe", JoeTutorial() + R"(<BUILD name="room" type="base" tex="back"/>)");
  CBuild& build = OpenBuild("joe");
  Frames(10);
  ITutorial* first = CurrentTutorialStage();
  ASSERT_NE(first, nullptr);
  for (int press = 0; press < 12; ++press) EXPECT_TRUE(first->OnMouseDown(TPoint(500, 400)));
  EXPECT_TRUE(build.GetClickAlert() == nullptr || !build.GetClickAlert()->IsRunning());
  EXPECT_FALSE(IsMouseBlocked());
}

}  // namespace
