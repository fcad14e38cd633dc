// Escape through the program's input hook, one engine frame per key: on a screen it
// opens the pause menu and a second press resumes; on a dialog it does what the
// dialog's cancel or back button does, and never reaches the screen below.

#include <gtest/gtest.h>

#include <string>

#include "engine/settings/settings.h"
#include "game/level/game.h"
#include "game/dialogs/choose_mode.h"
#include "game/dialogs/confirm_menu.h"
#include "game/dialogs/credits.h"
#include "game/dialogs/dialog_fader.h"
#include "game/dialogs/enter_name.h"
#include "game/map/level_chooser.h"
#include "game/map/level_panel.h"
#include "game/menus/main_menu.h"
#include "game/dialogs/pause_menus.h"
#include "game/quest/quest.h"
#include "tests/play/joe_build_entry.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/game/quest_engine_fixture.h"

namespace {

using live_dialogs::LiveDialog;

// Escape on a screen with nothing over it: its pause menu; Escape again: the screen.
template <class TMenu>
void ExpectEscapeOpensAndResumes(TWindow* screen) {
  ASSERT_EQ(GetTopWindow(), screen);
  ASSERT_EQ(GetTopFader(), nullptr);
  screen_input::Key(kKeyEscape);
  GameStart::RunFramesUntil([] { return LiveDialog<TMenu>() != nullptr; });
  ASSERT_NE(LiveDialog<TMenu>(), nullptr);
  // The menu's own Escape: "resume", not a second menu from the screen below.
  screen_input::Key(kKeyEscape);
  GameStart::RunFramesUntil([] { return GetTopFader() == nullptr; });
  EXPECT_EQ(GetTopFader(), nullptr);
  EXPECT_EQ(GetTopWindow(), screen);
}

class EscapeOnJoesScreens : public JoeBuildEntry {};

TEST_F(EscapeOnJoesScreens, OpensThePauseMenuOnTheBuildAndTheDay) {
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  {
    SCOPED_TRACE("the build");
    ExpectEscapeOpensAndResumes<CBuildMenu>(build);
  }
  CLevelPanel* chooser = LevelPanelOf(build);
  ASSERT_NE(chooser, nullptr);
  CGame* game = StartSelectedDay(chooser);
  ASSERT_NE(game, nullptr);
  {
    SCOPED_TRACE("the day");
    ExpectEscapeOpensAndResumes<CGameMenu>(game);
  }
}

class EscapeInAQuest : public QuestInTheEngine {};

TEST_F(EscapeInAQuest, OpensThePauseMenuOfTheLocation) {
  OpenQuest("uncle");
  OpenWindow(quest_);
  RunFramesWhileSwitching();
  ExpectEscapeOpensAndResumes<CQuestMenu>(quest_);
}

class EscapeOnDialogs : public GameStart {
 protected:
  void SetUp() override {
    Start(1920, 1080);
    for (TWindow* window : std::vector<TWindow*>(TopLevelWindows())) CloseWindow(window);
    RunEngineFrame();
  }
  // Frames until the dialog is live, then Escape; frames until it is gone.
  template <class T>
  static void EscapeCloses(const char* what) {
    SCOPED_TRACE(what);
    RunFramesUntil([] { return LiveDialog<T>() != nullptr; });
    ASSERT_NE(LiveDialog<T>(), nullptr);
    TSafePointer<TWindow*> dialog(LiveDialog<T>());
    screen_input::Key(kKeyEscape);
    RunFramesUntil([&dialog] { return dialog.IsNull(); });
    EXPECT_TRUE(dialog.IsNull());
  }
};

TEST_F(EscapeOnDialogs, ActsAsTheCancelOrBackButton) {
  int answers = 0;
  const auto count = [&answers](const std::string&) { return ++answers, true; };

  OpenConfirmation("deleteconfirm", count);
  EscapeCloses<CConfirmMenu>("the confirmation: no");

  OpenEnterName("Ann", count);
  EscapeCloses<CEnterName>("the name entry: cancel");

  OpenCredits();
  EscapeCloses<CCredits>("the credits");
  EXPECT_EQ(answers, 0);

  // The mode chooser: back to the main menu, no mode stored and nothing loading.
  TSettings& store = *GetSettingsStore();
  store.AddUser("Ann");
  store.SetCurrentUser("Ann");
  auto* menu = new TMainMenu;
  OpenWindow(menu);
  auto* fader = new CDialogFader;
  (new CChooseMode(menu))->Setup(fader, "quitconfirm");
  fader->Show();
  EscapeCloses<CChooseMode>("the mode chooser");
  EXPECT_EQ(store.GetString("Ann_game_mode", "", "default"), "");
  EXPECT_NE(menu->GetAnimator().GetCurrentAnimationName(), "load");
  EXPECT_EQ(GetTopWindow(), menu);
}

}  // namespace
