// The cooking day's tutorial on Joe's level: made from the level's orders, run by the
// screen, and finished for good at the day's end.

#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/app/engine_main.h"
#include "game/level/game_panel.h"
#include "game/level/place.h"
#include "game/quest/tutorial/day_tutorial_maker.h"
#include "game/quest/tutorial/tutorial.h"
#include "game/quest/tutorial/tutorial_queue.h"
#include "game/quest/tutorial/visual_tutor.h"
#include "tests/level/cook_day_fixture.h"

namespace {

class DayTutorial : public level_test::CookDay {
 protected:
  void SetUp() override {
    previousSettings_ = ReplaceSettingsStore(&settings_);
    TGameProgress::Create(settings_)->SetAllowTutor(true);
    TDayMakers makers;
    makers.makeTutorial = [](CGame& game, TXmlNode& tutorial) -> IDayTutorial* { return MakeDayTutorial(game, tutorial); };
    makers.isTutorialStageCurrent = [] { return CurrentTutorialStage() != nullptr; };
    InstallDayMakers(makers);
    CookDay::SetUp();
  }
  void TearDown() override {
    CookDay::TearDown();
    TGameProgress::Drop();
    ReplaceSettingsStore(previousSettings_);
  }
  // The screen and its children, as the window manager runs them.
  void Frames(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) game_->UpdateTree(0.02f);
  }
  bool MoneyFlashing() {
    CAnimator::CAnim* flash = game_->GetPanel().GetAnimator().GetAnimation("money");
    return flash && flash->IsPlaying();
  }

  TSettings settings_;
  TSettings* previousSettings_ = nullptr;
};

TEST_F(DayTutorial, TheFirstDaysStageFlashesTheMoneyUntilAClick) {
  ASSERT_TRUE(game_->HasLevelTutorial("joe_day1"));
  OpenWindow(game_.get());
  game_->StartLevel(0, 0, 150, 10);
  Frames(0.1f);
  ITutorial* stage = CurrentTutorialStage();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->GetParent(), game_.get());
  EXPECT_TRUE(MoneyFlashing());
  EXPECT_TRUE(game_->FindPlace("coin_left")->shown);
  EXPECT_NE(stage->FindVisual("till"), nullptr);

  EXPECT_FALSE(stage->OnMouseDown(TPoint(400, 300)));  // the click goes on to the table
  Frames(2.0f);
  EXPECT_EQ(CurrentTutorialStage(), nullptr);
  DetachWindow(game_.get());
}

TEST_F(DayTutorial, TheDaysEndMarksItsTutorialDone) {
  game_->StartLevel(0, 0, 150, 10);
  game_->OnNextLevel("next_level");
  EXPECT_EQ(settings_.GetUserString("joe_day1_game_tutor", ""), "true");
  EXPECT_EQ(host_.tutorialSkips, 1);
  // A second screen for the level makes no tutorial for the day any more.
  CGame again;
  again.LoadLevel("joe", &host_);
  EXPECT_FALSE(again.HasLevelTutorial("joe_day1"));
}

}  // namespace

namespace {

TEST_F(DayTutorial, TheTutorialFilesOfferWhatTheVisualsUse) {
  TVMessage window("w", "tutor_joe_tools", 100, 200);
  EXPECT_EQ(window.GetRect(), TRect(100, 200, 460, 380));
  TArrow arrow("a");
  arrow.SetPlacement(300, 200, -90);
  TAnim ring("r", "tutorial/ring.xml");
  ring.SetShown(false);
  ring.SetShown(true);
  for (IVisualTutor* visual : std::initializer_list<IVisualTutor*>{&window, &arrow, &ring}) {
    visual->Update(0.5f);
    visual->Finish();
    EXPECT_FALSE(visual->IsFinished());
    visual->Update(0.5f);
    EXPECT_TRUE(visual->IsFinished()) << visual->GetId();
  }
}

}  // namespace
