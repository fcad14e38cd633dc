// Escape through the program's input hook, one engine frame per key. It belongs to a few
// dialogs: the confirmation answers "no" (the quit confirmation closes), and the player
// list, the options and the information box close. The screens (the build, the day, a
// quest location), the pause menus, the name entry, the mode chooser and the credits do
// not react to it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/settings/settings.h"
#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/quest/quest.h"
#include "game/screens/dialogs/choose_mode.h"
#include "game/screens/dialogs/choose_player.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/dialogs/credits.h"
#include "game/screens/dialogs/dialog_fader.h"
#include "game/screens/dialogs/enter_name.h"
#include "game/screens/dialogs/info.h"
#include "game/screens/dialogs/options.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/level_chooser.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/menus/main_menu.h"
#include "tests/play/joe_build_entry.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/game/quest_engine_fixture.h"

namespace {

using live_dialogs::LiveDialog;

// A few frames, long enough for a dialog to fade in or out.
void RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) RunEngineFrame();
}

// Escape on a screen with nothing over it opens nothing; its pause menu, opened by its
// menu button, stays open through Escape too.
template <class TMenu>
void ExpectEscapeLeavesTheScreenAndItsMenu(TWindow* screen, const std::function<void()>& openMenu) {
  ASSERT_EQ(GetTopWindow(), screen);
  ASSERT_EQ(GetTopFader(), nullptr);
  screen_input::Key(kKeyEscape);
  RunFrames(30);
  EXPECT_EQ(GetTopFader(), nullptr);
  EXPECT_EQ(GetTopWindow(), screen);

  openMenu();
  GameStart::RunFramesUntil([] { return LiveDialog<TMenu>() != nullptr; });
  TMenu* menu = LiveDialog<TMenu>();
  ASSERT_NE(menu, nullptr);
  screen_input::Key(kKeyEscape);
  RunFrames(30);
  EXPECT_EQ(LiveDialog<TMenu>(), menu);
  live_dialogs::ClickButton(menu, "resume");
  GameStart::RunFramesUntil([] { return GetTopFader() == nullptr; });
  EXPECT_EQ(GetTopWindow(), screen);
}

class EscapeOnJoesScreens : public JoeBuildEntry {};

TEST_F(EscapeOnJoesScreens, OpensNoPauseMenuOnTheBuildOrTheDayAndLeavesTheirMenusOpen) {
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  CLevelPanel* chooser = LevelPanelOf(build);
  ASSERT_NE(chooser, nullptr);
  {
    SCOPED_TRACE("the build");
    ExpectEscapeLeavesTheScreenAndItsMenu<CBuildMenu>(build, [chooser] { chooser->OnCommand("menu"); });
  }
  CGame* game = StartSelectedDay(chooser);
  ASSERT_NE(game, nullptr);
  {
    SCOPED_TRACE("the day");
    ExpectEscapeLeavesTheScreenAndItsMenu<CGameMenu>(game, [game] { game->GetPanel().OnMenu("menu"); });
  }
}

class EscapeInAQuest : public QuestInTheEngine {};

TEST_F(EscapeInAQuest, OpensNoPauseMenuAndLeavesTheLocationsMenuOpen) {
  OpenQuest("uncle");
  OpenWindow(quest_);
  RunFramesWhileSwitching();
  CQuest* quest = quest_;
  ExpectEscapeLeavesTheScreenAndItsMenu<CQuestMenu>(quest, [quest] { quest->OnCommand("menu"); });
}

class EscapeOnDialogs : public GameStart {
 protected:
  void SetUp() override {
    Start(1920, 1080);
    for (TWindow* window : std::vector<TWindow*>(TopLevelWindows())) CloseWindow(window);
    RunEngineFrame();
  }
  // Frames until the dialog is live, then Escape; frames until it is gone, or a while
  // when it should stay. The dialog left open is closed by its fader.
  template <class T>
  static void Escape(const char* what, bool closes) {
    SCOPED_TRACE(what);
    RunFramesUntil([] { return LiveDialog<T>() != nullptr; });
    ASSERT_NE(LiveDialog<T>(), nullptr);
    TSafePointer<TWindow*> dialog(LiveDialog<T>());
    screen_input::Key(kKeyEscape);
    if (closes) {
      RunFramesUntil([&dialog] { return dialog.IsNull(); });
      EXPECT_TRUE(dialog.IsNull());
      return;
    }
    RunFrames(30);
    ASSERT_TRUE(dialog.IsSet());
    CloseWindow(GetTopFader());
    RunFramesUntil([&dialog] { return dialog.IsNull(); });
  }
};

TEST_F(EscapeOnDialogs, AnswersNoOrClosesOnlyWhereTheDialogTakesIt) {
  int answers = 0;
  const auto count = [&answers](const std::string&) { return ++answers, true; };

  OpenConfirmation("deleteconfirm", count);
  Escape<CConfirmMenu>("the confirmation: no", true);
  OpenChoosePlayer();
  Escape<CChoosePlayer>("the player list", true);
  OpenOptions();
  Escape<COptions>("the options", true);
  OpenInfo("nameinuse");
  Escape<CInfo>("the information box", true);

  OpenEnterName("Ann", count);
  Escape<CEnterName>("the name entry", false);
  OpenCredits();
  Escape<CCredits>("the credits", false);
  EXPECT_EQ(answers, 0);

  // The mode chooser stays: no mode stored and nothing loading.
  TSettings& store = *GetSettingsStore();
  store.AddUser("Ann");
  store.SetCurrentUser("Ann");
  auto* menu = new TMainMenu;
  OpenWindow(menu);
  auto* fader = new CDialogFader;
  (new CChooseMode(menu))->Setup(fader, "quitconfirm");
  fader->Show();
  Escape<CChooseMode>("the mode chooser", false);
  EXPECT_EQ(store.GetString("Ann_game_mode", "", "default"), "");
  EXPECT_NE(menu->GetAnimator().GetCurrentAnimationName(), "load");
  EXPECT_EQ(GetTopWindow(), menu);
}

}  // namespace
