// The day chooser: captions and places of the tiles, selection by clicks and double
// clicks, the days it opens, the money counter, the slide in and the menu button's
// skip while a tutorial runs; the panel as the build's day chooser.

#include <gtest/gtest.h>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "engine/xml/xml_node.h"
#include "game/level/game.h"
#include "game/quest/day_chooser.h"
#include "game/quest/tutorial/tutorial.h"
#include "game/screens/map/level_chooser.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/level_tile.h"
#include "game/world/movers/star_mover2.h"
#include "tests/anim/localised.h"
#include "tests/screens/map/world_map_fixture.h"

namespace map_test {
namespace {

class LevelPanelTest : public WorldMapTest {
 protected:
  // A chooser of tiles in the given states, each day with a level unless told.
  CLevelPanel& Panel(std::initializer_list<int> states, bool withGame = true) {
    panel_ = std::make_unique<CLevelPanel>(nullptr);
    int index = 0;
    for (int state : states) {
      TXmlNode day("SUBLEVEL");
      day.SetAttribute("id", "d" + std::to_string(index + 1));
      auto* tile = new CLevel(day, withGame ? fakeGame_ : nullptr, index++, 1, "test map");
      if (state != 0) tile->SetState(state);
      panel_->AddLevel(tile);
    }
    return *panel_;
  }
  CLevel& Tile(size_t index) { return *panel_->Tiles()[index]; }
  std::vector<int> States() {
    std::vector<int> states;
    for (const auto& tile : panel_->Tiles()) states.push_back(tile->GetState());
    return states;
  }

  std::unique_ptr<CLevelPanel> panel_;
  CGame* fakeGame_ = nullptr;
};

TEST_F(LevelPanelTest, TilesReadTheWeekdaysInBoldAndSitInARow) {
  Panel({0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Tile(0).GetCaption(), "<b>Monday</b>");
  EXPECT_EQ(Tile(4).GetCaption(), "<b>Friday</b>");
  EXPECT_EQ(Tile(5).GetCaption(), "<b>Level 1-6</b>");
  EXPECT_EQ(Tile(4).GetX(), 761);
  EXPECT_EQ(Tile(0).GetY(), 10);
  EXPECT_NE(Tile(2).GetAnimator().GetFileName().find("cook_level_minigame.xml"), std::string::npos);
  EXPECT_EQ(Tile(1).GetAnimator().GetFileName().find("minigame"), std::string::npos);

  anim_test::Localised levelMode(Assets(), "level_mode", "on");
  Panel({0, 0});
  EXPECT_EQ(Tile(1).GetCaption(), "Level 1-2");
}

TEST_F(LevelPanelTest, DoLevelWithoutATileOpensTheFirstLockedDay) {
  struct Case {
    std::initializer_list<int> before;
    std::vector<int> after;
    int selected;  // -1: none
  };
  for (const Case& c : {Case{{0, 0, 0}, {1, 0, 0}, 0}, Case{{2, 0, 0}, {2, 1, 0}, 1}, Case{{2, 3, 1}, {2, 3, 1}, -1}}) {
    Panel(c.before);
    panel_->DoLevel(nullptr);
    EXPECT_EQ(States(), c.after);
    EXPECT_EQ(panel_->GetSelected(), c.selected < 0 ? nullptr : &Tile(c.selected));
  }
  // A played day without a restaurant script answering "true" opens every later day;
  // the last one ends selected.
  Panel({2, 0, 0});
  panel_->DoLevel(&Tile(0));
  EXPECT_EQ(States(), (std::vector<int>{2, 1, 1}));
  EXPECT_EQ(panel_->GetSelected(), &Tile(2));
}

TEST_F(LevelPanelTest, SelectNextLevelPicksTheDayBeforeTheFirstLockedOne) {
  Panel({2, 1, 0, 0});
  panel_->SelectNextLevel();
  EXPECT_EQ(panel_->GetSelected(), &Tile(1));
  Panel({0, 0});
  panel_->SelectNextLevel();  // no day before the first: nothing
  EXPECT_EQ(panel_->GetSelected(), nullptr);
  Panel({2, 3});
  panel_->SelectNextLevel();
  EXPECT_EQ(panel_->GetSelected(), nullptr);
  EXPECT_TRUE(panel_->AllLevelsPassed());
}

TEST_F(LevelPanelTest, ClicksSelectOpenDaysAndLockedOrEmptyDaysAreNeverPlayed) {
  Panel({1, 0}, false);
  const TPoint first(Tile(0).GetX() + 62, 62);
  const TPoint second(Tile(1).GetX() + 62, 62);
  panel_->OnMouseDown(second);
  EXPECT_EQ(panel_->GetSelected(), nullptr);  // locked
  panel_->Update(0.25f);
  panel_->OnMouseDown(first);
  EXPECT_EQ(panel_->GetSelected(), &Tile(0));
  // A double click (150 ms) on a day without a level is refused instead of starting
  // nothing.
  panel_->Update(0.15f);
  panel_->OnMouseDown(first);
  EXPECT_FALSE(panel_->PlayLevel(&Tile(0)));
  EXPECT_FALSE(panel_->PlayLevel(&Tile(1)));
  EXPECT_FALSE(panel_->PlayLevel(nullptr));
}

TEST_F(LevelPanelTest, PlayStartsTheSelectedDayWhateverItsState) {
  // Counts the days started on it.
  class CStartCountingGame : public CGame {
   public:
    void StartLevel(int, int, int, int) override { ++starts; }
    int starts = 0;
  };
  CStartCountingGame game;
  fakeGame_ = &game;
  for (int state : {0, 1, 2, 3}) {
    Panel({state});
    panel_->Select(&Tile(0));  // a saved selection may name a locked day
    game.starts = 0;
    panel_->OnCommand("hat_play");
    EXPECT_EQ(game.starts, 1) << state;
  }
  panel_.reset();
  fakeGame_ = nullptr;
}

TEST_F(LevelPanelTest, TheDoubleClickWindowIsTwoHundredMilliseconds) {
  struct Case {
    float gap;
    bool idleAfter;
  };
  // The click after a double click starts a new timing; one after 250 ms is a first
  // click again.
  for (const Case& c : {Case{0.15f, true}, Case{0.25f, false}}) {
    Panel({1});
    panel_->OnMouseDown(TPoint(5, 5));
    panel_->Update(c.gap);
    panel_->OnMouseDown(TPoint(5, 5));
    EXPECT_EQ(panel_->IsTimerIdle(), c.idleAfter) << c.gap;
  }
}

TEST_F(LevelPanelTest, TheMoneyCounterIsRewrittenOnlyWhenTheMoneyChanges) {
  Panel({1});
  const int first = panel_->MoneyRewriteCount();
  EXPECT_EQ(panel_->GetShownMoney(), static_cast<int>(progress_->mMoney));
  panel_->Update(0.1f);
  EXPECT_EQ(panel_->MoneyRewriteCount(), first);
  progress_->mMoney = 7.0f;  // short texts were cut wrongly when read back
  panel_->Update(0.1f);
  EXPECT_EQ(panel_->MoneyRewriteCount(), first + 1);
  EXPECT_EQ(panel_->GetShownMoney(), 7);
}

TEST_F(LevelPanelTest, SavesStatesMoneyAndTheSelection) {
  Panel({2, 1});
  panel_->Select(&Tile(1));
  panel_->SaveTiles("joe");
  EXPECT_EQ(settings_.GetUserInt("d1_state", -1), 2);
  EXPECT_EQ(settings_.GetUserInt("d2_state", -1), 1);
  EXPECT_EQ(settings_.GetUserInt("d1_money", -1), 0);
  EXPECT_EQ(settings_.GetUserString("joe_selection", ""), "d2");
}

TEST_F(LevelPanelTest, SlidesInOnceFromBelowAndLightsThePlayButtonOverAndOver) {
  Panel({1, 0});
  ASSERT_TRUE(panel_->CanSlide());
  EXPECT_FALSE(panel_->IsShown());
  panel_->MoveIn();
  EXPECT_TRUE(panel_->IsShown());
  EXPECT_TRUE(panel_->IsMoving());
  EXPECT_GT(panel_->GetRect().top, 646);  // starts one panel height down
  panel_->Update(0.1f);
  const float partWay = panel_->GetAnimator().GetCurrentAnimation()->GetTime();
  panel_->MoveIn();  // ignored while the slide runs
  EXPECT_EQ(panel_->GetAnimator().GetCurrentAnimation()->GetTime(), partWay);
  for (int i = 0; i < 40 && panel_->IsMoving(); ++i) panel_->Update(0.05f);
  EXPECT_FALSE(panel_->IsMoving());
  EXPECT_EQ(panel_->GetRect(), TRect(0, 646, 1024, 768));

  CAnimator& play = panel_->GetPlayButton()->GetAnimator();
  EXPECT_EQ(play.GetCurrentAnimationName(), "light");
  auto* flash = CastByTag<CAnimFunction1D>(play.GetAnimation("light")->GetFunction("flash"));
  ASSERT_NE(flash, nullptr);
  EXPECT_TRUE(flash->cycle);
  // The tiles stay where they were made while their movers run.
  EXPECT_EQ(Tile(1).GetX(), 374);
  EXPECT_EQ(Tile(1).GetY(), 10);
}

TEST_F(LevelPanelTest, WhileATutorialRunsTheMenuButtonSkipsItUnlessAStarFliesAndThenTurnsBackIntoTheMenu) {
  static bool tutorialRuns = true;
  CLevelPanel::SetTutorialRunningQuery([] { return tutorialRuns; });
  Panel({1});
  EXPECT_EQ(panel_->GetMenuCommand(), "skip");
  EXPECT_EQ(panel_->GetMenuButton()->GetCaption(), Localize("skiptutor"));
  progress_->SetAllowTutor(true);
  {
    CStarMover2 flying(nullptr);  // commands that come while a star flies are dropped
    panel_->OnCommand("menu");
    EXPECT_TRUE(progress_->IsTutorAllowed());
  }
  panel_->OnCommand("menu");
  EXPECT_FALSE(progress_->IsTutorAllowed());
  EXPECT_EQ(panel_->GetMenuCommand(), "skip");  // until the stage ends

  tutorialRuns = false;
  panel_->Update(0.0f);
  EXPECT_EQ(panel_->GetMenuCommand(), "menu");
  EXPECT_EQ(panel_->GetMenuButton()->GetCaption(), Localize("panel_button_menu"));
  CLevelPanel::SetTutorialRunningQuery(nullptr);
}

TEST_F(LevelPanelTest, AsTheBuildsChooserItWaitsBelowSlidesInAndStandsStillWhereARestoredBuildPutsIt) {
  InstallLevelChooser();
  std::unique_ptr<IDayChooser> chooser = MakeDayChooser(nullptr);
  SetDayChooserFactory(nullptr);
  auto* panel = CastByTag<CLevelPanel>(chooser->GetWindow());
  ASSERT_NE(panel, nullptr);
  const TRect open(0, 646, 1024, 768), closed(0, 768, 1024, 890);
  EXPECT_FALSE(chooser->IsOpen());
  EXPECT_EQ(panel->GetRect(), closed);

  chooser->MoveIn();
  EXPECT_TRUE(chooser->IsOpen());
  EXPECT_TRUE(chooser->IsMoving());
  EXPECT_EQ(panel->GetPlayButton()->GetAnimator().GetCurrentAnimationName(), "light");
  for (int i = 0; i < 40 && chooser->IsMoving(); ++i) panel->Update(0.05f);
  EXPECT_EQ(panel->GetRect(), open);

  for (bool restoredOpen : {false, true}) {
    chooser->SetOpen(restoredOpen);
    chooser->StandStill();
    EXPECT_FALSE(chooser->IsMoving());
    EXPECT_EQ(panel->GetRect(), restoredOpen ? open : closed) << restoredOpen;
  }

  // The menu button turns to "skip" while a tutorial stage is current.
  {
    ITutorial stage(nullptr);
    stage.Activate();
    panel->Update(0.0f);
    EXPECT_EQ(panel->GetMenuCommand(), "skip");
  }
  panel->Update(0.0f);
  EXPECT_EQ(panel->GetMenuCommand(), "menu");
  CLevelPanel::SetTutorialRunningQuery(nullptr);
}

}  // namespace
}  // namespace map_test
