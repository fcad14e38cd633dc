// Joe's restaurant entered from the world map with the tutorial asked for: the build
// runs the first stage of its tutorial, the first day runs the day's own stage, and the
// end of that day marks the day's tutorial done and skips the build's stage, so the
// build goes on with its next one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/app/application.h"
#include "engine/settings/settings.h"
#include "game/quest/build_tools.h"
#include "game/quest/tutorial/tutorial.h"
#include "game/quest/tutorial/tutorial_queue.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/level_chooser.h"
#include "game/screens/map/map_location.h"
#include "game/world/panel.h"
#include "platform/runtime/frame_step.h"
#include "tests/play/joe_build_entry.h"
#include "tests/support/game/live_dialogs.h"

namespace {

ITutorial* StageOf(TWindow* owner) {
  ITutorial* stage = CurrentTutorialStage();
  return stage && stage->GetParent() == owner ? stage : nullptr;
}

class BuildDayTutorial : public JoeBuildEntry {
 protected:
  // Every frame one fixed step: the walk through the build, a day and back takes the
  // same frames however loaded the machine is.
  void SetUp() override {
    SetFixedFrameStepMs(kStepMs);
    JoeBuildEntry::SetUp();
  }
  void TearDown() override {
    JoeBuildEntry::TearDown();
    SetFixedFrameStepMs(-1);
  }
  static constexpr int kStepMs = 40;

  // Joe's build entered from the map with the tutorial asked for, once its first stage
  // runs: the build (null when it did not come) and that stage in `first`.
  static CBuild* EnterAtTheFirstStage(ITutorial** first) {
    CBuild* build = CurrentGameMap ? EnterJoesBuild(/*tutorial=*/true) : nullptr;
    if (!build) return nullptr;
    RunFramesUntil([build] { return StageOf(build) != nullptr; });
    *first = StageOf(build);
    return build;
  }
};

TEST_F(BuildDayTutorial, TheDaysEndSkipsTheBuildsStageAndTheBuildGoesOnWithTheNext) {
  ITutorial* first = nullptr;
  CBuild* build = EnterAtTheFirstStage(&first);
  ASSERT_NE(build, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->FindArea("tools"), nullptr);
  ASSERT_FALSE(first->IsStatic());
  ASSERT_EQ(build->GetTutorial()->Size(), 2u);

  // The build panel's switch button lies in the corner that the stage lets through.
  screen_input::Click(963, 739);
  CLevelPanel* chooser = LevelPanelOf(build);
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(build->GetDayChooser()->IsOpen());
  RunFramesUntil([chooser] { return !chooser->IsMoving(); });
  CGame* game = StartSelectedDay(chooser);
  ASSERT_NE(game, nullptr);
  // The first day shows its own stage while the build's waits.
  RunFramesUntil([game] { return StageOf(game) != nullptr; });
  EXPECT_NE(StageOf(game), nullptr);
  EXPECT_EQ(build->GetTutorial()->Current(), first);

  EndDay(game, build);
  ASSERT_EQ(GetTopWindow(), build);
  EXPECT_EQ(GetSettingsStore()->GetUserString("joe_day1_game_tutor", ""), "true");
  ASSERT_EQ(build->GetTutorial()->Size(), 1u);
  RunFramesUntil([build] { return StageOf(build) != nullptr; });
  ITutorial* next = StageOf(build);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next, build->GetTutorial()->Current());
  EXPECT_EQ(next->FindArea("tools"), nullptr);
}

// The map's welcome and its tutorial question both stand over the diner's house, the
// question telling the player to click it: once it is answered the map points at the
// house with its arrow, and the diner, entered, takes the arrow away.
TEST_F(BuildDayTutorial, OnceTheQuestionOverTheDinerIsAnsweredTheMapPointsAtTheDiner) {
  ASSERT_NE(CurrentGameMap, nullptr);
  CBaseLocation* diner = CurrentGameMap->FindElement("joe");
  ASSERT_NE(diner, nullptr);
  const auto arrowShown = [diner] { return diner->GetAnimator().GetHandleFloat("arrow.trans") > 0.5f; };
  EXPECT_FALSE(arrowShown());
  Dismiss(0, "the map's welcome");
  Dismiss(kEnter, "the tutorial question");
  RunFramesUntil([] { return !TopFader(); });
  EXPECT_TRUE(arrowShown()) << "nothing points at the diner the question named";
  screen_input::Click(390, 430);  // Joe's restaurant
  RunFramesUntil([] { return TopBuild() && !GetSwitchingFlag(); });
  ASSERT_NE(TopBuild(), nullptr);
  EXPECT_FALSE(arrowShown()) << "the diner entered keeps the map's arrow";
}

// The welcome leaves the tools closed, so the first stage's text and its one allowed
// click, the tools button, open them; the stage then ends.
TEST_F(BuildDayTutorial, TheFirstStagesClickOnTheToolsButtonOpensTheClosedPanel) {
  ITutorial* first = nullptr;
  CBuild* build = EnterAtTheFirstStage(&first);
  ASSERT_NE(build, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->FindArea("tools"), nullptr);
  // The welcome the player has just read asks for the tools first too, and the map's
  // question said where the guide would start.
  const std::string welcome = Localize("joe_welcome");
  EXPECT_LT(welcome.find("tools"), welcome.find("rubbish")) << welcome;
  EXPECT_NE(Localize("tutorconfirm").find("Joe's Diner"), std::string::npos) << Localize("tutorconfirm");
  // The question stands over the map's middle, where the diner's house is, and takes every
  // click while it is open: it asks for no click on the map it covers.
  std::string question = Localize("tutorconfirm");
  std::transform(question.begin(), question.end(), question.begin(), [](unsigned char c) { return std::tolower(c); });
  EXPECT_EQ(question.find("click"), std::string::npos) << Localize("tutorconfirm");
  IPanel* tools = GetSharedToolsPanel();
  ASSERT_NE(tools, nullptr);
  RunFramesUntil([tools] { return !tools->IsMoving(); });
  EXPECT_FALSE(tools->IsShown());

  screen_input::Click(950, 20);  // the tools button
  RunFramesUntil([tools] { return !tools->IsMoving(); });
  EXPECT_TRUE(tools->IsShown());
  RunFramesUntil([build, first] { return StageOf(build) != first; });
  EXPECT_EQ(build->GetTutorial()->Size(), 1u);
}

// The chooser's "Play" clicked as a player does, through the screen's input, while the
// guide runs in the build: the day starts on the first click.
// Mends: the stage dimmed the chooser away and held its "Play" back, so the first click
// closed the chooser.
class ChooserPlayUnderTheGuide : public BuildDayTutorial {
 protected:
  static TPoint PlayButtonCentre(CLevelPanel& chooser) {
    return live_dialogs::ButtonCentre(*chooser.GetPlayButton(), chooser.GetAbsRect());
  }
  // The switch opens the chooser; a click on its Play button. The day on top, or null.
  static CGame* OpenTheChooserAndPlay(CBuild* build) {
    screen_input::Click(963, 739);
    CLevelPanel* chooser = LevelPanelOf(build);
    if (!chooser || !build->GetDayChooser()->IsOpen()) return nullptr;
    RunFramesUntil([chooser] { return !chooser->IsMoving(); });
    const TPoint play = PlayButtonCentre(*chooser);
    screen_input::Click(play.x, play.y);
    RunFramesUntil([] { return CastByTag<CGame>(GetTopWindow()) && !GetSwitchingFlag(); });
    return CastByTag<CGame>(GetTopWindow());
  }
};

TEST_F(ChooserPlayUnderTheGuide, TheFirstPlayClickStartsTheDayWhileTheFirstStageRuns) {
  ITutorial* first = nullptr;
  CBuild* build = EnterAtTheFirstStage(&first);
  ASSERT_NE(build, nullptr);
  ASSERT_NE(first, nullptr);
  CGame* game = OpenTheChooserAndPlay(build);
  ASSERT_NE(game, nullptr) << "the chooser is " << (build->GetDayChooser()->IsOpen() ? "open" : "closed");
  EndDay(game, build);
}

TEST_F(ChooserPlayUnderTheGuide, TheFirstPlayClickStartsTheDayWhileTheSecondStageRuns) {
  ITutorial* first = nullptr;
  CBuild* build = EnterAtTheFirstStage(&first);
  ASSERT_NE(build, nullptr);
  screen_input::Click(950, 20);  // the tools button, the first stage's one click
  RunFramesUntil([build, first] { return StageOf(build) && StageOf(build) != first; });
  ASSERT_NE(StageOf(build), nullptr);
  CGame* game = OpenTheChooserAndPlay(build);
  ASSERT_NE(game, nullptr) << "the chooser is " << (build->GetDayChooser()->IsOpen() ? "open" : "closed");
  EndDay(game, build);
}

}  // namespace
