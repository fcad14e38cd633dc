// The player, options, credits, confirmation and pause dialogs on a started engine
// whose settings store lives in a temporary folder.

#include <gtest/gtest.h>

#include <cmath>

#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "game/level/game.h"
#include "game/quest/build.h"
#include "game/quest/quest_closers.h"
#include "game/screens/dialogs/choose_mode.h"
#include "game/screens/dialogs/choose_player.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/dialogs/credits.h"
#include "game/screens/dialogs/dialog_fader.h"
#include "game/screens/dialogs/enter_name.h"
#include "game/screens/dialogs/info.h"
#include "game/screens/dialogs/options.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/dialogs/screen_dialogs.h"
#include "game/screens/map/game_map.h"
#include "game/screens/menus/start_up.h"
#include "tests/support/game/dialog_fixture.h"
#include "tests/support/test_support.h"
#include "ui/window_helpers.h"

namespace {

// The pointer is looked up on each call and not kept, so this stays right in the test that shuts
// the engine down and starts it again. It must not be called while no store exists.
TSettings& Store() { return *GetSettingsStore(); }

// Two players A and B in that order, B current.
void TwoPlayers() {
  // ASSERT_TRUE returns from the enclosing function without a value, so this helper has to be
  // void.
  ASSERT_TRUE(Store().AddUser("A"));
  ASSERT_TRUE(Store().AddUser("B"));
  Store().SetCurrentUser("B");
}

// The popup on top, when it is of that kind.
template <class T>
T* TopDialog() {
  // CastByTag gives null for a fader of another kind, and the check below turns that into "no
  // dialog".
  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  if (!fader) return nullptr;
  // The loop returns in its first pass, so only the first wrapped window is looked at. The
  // children get their turn only when nothing is wrapped, and a first window of another kind gives
  // null.
  for (TWindow* window : fader->Wrapped()) return CastByTag<T>(window);
  for (TWindow* window : fader->Children()) return CastByTag<T>(window);
  return nullptr;
}

// Stands in for the screen behind the mode dialog and counts how often it is told to load, so a
// second call would show up as well as a missing one.
struct FakeOwner : IModeOwner {
  void StartLoad() override { ++loads; }
  int loads = 0;
};

}  // namespace

TEST_F(DialogTest, PlayerRowsFollowTheListAndTheCurrentPlayer) {
  TwoPlayers();
  CChoosePlayer* list = OpenChoosePlayer();
  ASSERT_EQ(list->Rows().size(), 2u);
  // Rows are 74 pixels apart and the first starts at 74, so the row at index i stands at 74 * (i +
  // 1): 74, then 148.
  EXPECT_EQ(list->Rows()[0]->GetPos(), TVec2(46, 74));
  EXPECT_EQ(list->Rows()[1]->GetPos(), TVec2(46, 148));
  EXPECT_FALSE(list->Rows()[0]->IsSelected());
  EXPECT_TRUE(list->Rows()[1]->IsSelected());
  EXPECT_EQ(list->Buttons().back()->GetName(), "ok");  // after the rows

  // A row's button is named after its player with "_user" appended. Pressing it changes the stored
  // current player and moves the selection in the rows that are already there.
  list->OnButton("A_user");
  EXPECT_EQ(Store().GetCurrentUser(), "A");
  EXPECT_TRUE(list->Rows()[0]->IsSelected());
  EXPECT_FALSE(list->Rows()[1]->IsSelected());
}

TEST_F(DialogTest, ARowsPlayerIsItsNameWithoutTheTrailingSuffixOnly) {
  // The suffix occurs twice here, and only the one at the end is cut. Cutting at the first would
  // give "a", which is another player.
  EXPECT_EQ(PlayerOfRowName("a_userb_user"), "a_userb");
  EXPECT_EQ(PlayerOfRowName("B_user"), "B");
  // The suffix is present but not at the end, so this is no row name and the result is empty.
  EXPECT_EQ(PlayerOfRowName("a_userb"), "");
  // The list is stored with a separator at both ends. The empty pieces outside them must not
  // become players.
  EXPECT_EQ(SplitUserList(";A;B;"), (std::vector<std::string>{"A", "B"}));
  ASSERT_TRUE(Store().AddUser("a_userb"));
  // Selecting "default" first makes the check below prove that the press itself chose the player.
  Store().SetCurrentUser("default");
  CChoosePlayer* list = OpenChoosePlayer();
  list->OnButton("a_userb_user");
  EXPECT_EQ(Store().GetCurrentUser(), "a_userb");
}

TEST_F(DialogTest, DeletingMovesToTheNextRowAndTheLastLeavesDefault) {
  TwoPlayers();
  CChoosePlayer* list = OpenChoosePlayer();
  ASSERT_TRUE(list->DeleteCurrentPlayer());  // B is the last row: the first becomes current
  EXPECT_EQ(Store().GetCurrentUser(), "A");
  ASSERT_EQ(list->Rows().size(), 1u);
  EXPECT_EQ(list->Rows()[0]->GetPos(), TVec2(46, 74));
  EXPECT_TRUE(list->Rows()[0]->IsSelected());
  // Deleting removes the player's section from the store too, not just the name from the list.
  EXPECT_TRUE(Store().IsNewSection("B"));

  ASSERT_TRUE(list->DeleteCurrentPlayer());  // the only row
  EXPECT_EQ(Store().GetCurrentUser(), "default");
  EXPECT_TRUE(list->Rows().empty());
  // Nothing is left to rename or delete: "default" (the options and the list) stays.
  const size_t windows = TopLevelWindows().size();
  list->OnButton("edit");
  list->OnButton("delete");
  // Comparing the number of top-level windows catches a dialog of any kind, so the test need not
  // know which one might have opened.
  EXPECT_EQ(TopLevelWindows().size(), windows);
  EXPECT_FALSE(list->RenamePlayer("C"));
  EXPECT_FALSE(Store().IsNewSection("default"));
  // With no players left the stored list is a lone separator, the empty form of ";A;B;".
  EXPECT_EQ(Store().GetString("users", "", "default"), ";");
}

TEST_F(DialogTest, DeleteAsksFirstWithoutHoldingAllInput) {
  TwoPlayers();
  CChoosePlayer* list = OpenChoosePlayer();
  Settle();
  list->OnButton("delete");
  auto* confirm = TopDialog<CConfirmMenu>();
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(confirm->HasCallback());
  // The quit confirmation makes its fader the exclusive window. This one leaves the exclusive
  // window unset.
  EXPECT_EQ(GetExclusiveWindow(), nullptr);
  Settle();
  // The question as the strings give it, centred like every dialog.
  auto* question = CastByTag<CText>(confirm->GetAnimator().GetModel("text"));
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->GetText(), Localize("deleteconfirm"));
  const TRect& asks = confirm->GetAbsRect();
  // 512 is the middle of the 1024 logical pixels. A dialog 300 wide must start at 512 - 150 = 362.
  EXPECT_EQ(asks.left, 512 - (asks.right - asks.left) / 2);
  // The key goes through the program's input and not straight to the dialog, so this also shows
  // that Enter reaches the confirmation on top of the list.
  Key(13);  // "yes"
  EXPECT_EQ(Store().GetCurrentUser(), "A");
  // The list object is the one opened before the question, so its rows must have been rebuilt in
  // place.
  EXPECT_EQ(list->Rows().size(), 1u);
}

TEST_F(DialogTest, AddingStopsAtFivePlayersWithoutAWord) {
  // Four players are stored so that the one added through the list is the fifth and last allowed.
  for (const char* name : {"P1", "P2", "P3", "P4"}) ASSERT_TRUE(Store().AddUser(name));
  Store().SetCurrentUser("P1");
  CChoosePlayer* list = OpenChoosePlayer();
  EXPECT_TRUE(list->AddPlayer("P5"));
  EXPECT_EQ(Store().GetCurrentUser(), "P5");
  EXPECT_TRUE(list->Rows().back()->IsSelected());
  EXPECT_FALSE(list->Rows().front()->IsSelected());
  // The fifth row stands at 74 * 5 = 370, which also shows that no row is missing above it.
  EXPECT_EQ(list->Rows().back()->GetPos(), TVec2(46, 74 * 5));
  // A sixth opens nothing.
  const size_t windows = TopLevelWindows().size();
  list->OnButton("add");
  EXPECT_EQ(TopLevelWindows().size(), windows);
  EXPECT_EQ(TopDialog<CInfo>(), nullptr);
  EXPECT_EQ(TopDialog<CEnterName>(), nullptr);
}

TEST_F(DialogTest, RenamingKeepsItsOwnNameAndRefusesAnotherPlayers) {
  TwoPlayers();
  CChoosePlayer* list = OpenChoosePlayer();
  // The stored dish is a marker: if renaming to the same name dropped the section and made it
  // anew, the value would be gone.
  Store().SetUserString("dish", "soup");
  EXPECT_TRUE(list->RenamePlayer("B"));
  EXPECT_EQ(Store().GetUserString("dish", ""), "soup");  // nothing was moved or lost
  EXPECT_FALSE(list->RenamePlayer("A"));
  EXPECT_TRUE(list->RenamePlayer("Cleo"));
  EXPECT_EQ(Store().GetCurrentUser(), "Cleo");
  // The renamed player keeps its place at index 1 and does not move to the end. The row's name
  // follows the new player name, so later presses find the right player.
  EXPECT_EQ(list->Rows()[1]->GetName(), "Cleo_user");

  // Through the name entry: another player's name says "nameinuse" and stays open.
  Settle();
  list->OnButton("edit");
  auto* entry = TopDialog<CEnterName>();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetTypedName(), "Cleo");
  // The field opens filled with "Cleo". Four backspaces empty it, so the typed "A" is the whole
  // name and clashes with the existing player.
  for (int i = 0; i < 4; ++i) entry->OnKey(8);
  entry->OnChar('A');
  entry->OnButton("yes");
  auto* info = TopDialog<CInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetName(), "nameinuse");
}

TEST_F(DialogTest, TheNameEntryTakesTenUnitsAndIgnoresSeparators) {
  CEnterName& entry = *OpenEnterName("", [](const std::string&) { return true; });
  // The semicolon separates names in the stored list, so a name that held one would read back as
  // two players. The space, the tab and 0x7F are dropped as well, which leaves just the "A".
  for (int c : {int{' '}, int{';'}, int{'\t'}, 0x7F, int{'A'}}) entry.OnChar(c);
  EXPECT_EQ(entry.GetTypedName(), "A");
  entry.OnChar(0xE9);  // é in the system's code page
  EXPECT_EQ(entry.GetTypedName(), "A\xC3\xA9");
  // The typed name is UTF-8, where this character takes two bytes. Backspace must remove both,
  // since half a character is not valid text.
  entry.OnKey(8);  // the whole character
  EXPECT_EQ(entry.GetTypedName(), "A");
  for (int i = 0; i < 12; ++i) entry.OnChar(0xE9);
  // The limit counts characters, not bytes. After "A" nine of the twelve fit and three are
  // refused, which makes 1 + 9 * 2 = 19 bytes.
  EXPECT_EQ(entry.GetTypedName().size(), 1u + 9u * 2u);  // ten units in all

  // An empty name is refused with its own message.
  CEnterName* empty = OpenEnterName("", [](const std::string&) { return true; });
  empty->OnButton("yes");
  auto* info = TopDialog<CInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetName(), "pleaseenteraname");
}

TEST_F(DialogTest, TimedModeIsStoredAndTheOwnerLoads) {
  TwoPlayers();
  FakeOwner owner;
  auto* fader = new CDialogFader;
  auto* mode = new CChooseMode(&owner);
  mode->Setup(fader, "quitconfirm");
  fader->Show();
  mode->OnButton("timed");
  // The mode is kept in the "default" section under a key that begins with the current player's
  // name, so each player has a mode of their own.
  EXPECT_EQ(Store().GetString("B_game_mode", "", "default"), "timed");
  EXPECT_EQ(owner.loads, 1);
  // No frame has run since the press, so the dialog cannot have waited for a closing animation.
  EXPECT_EQ(GetTopFader(), nullptr);  // closed at once
}

TEST_F(DialogTest, SlidersReportTheirFractionWithinTheTrackOnly) {
  // The callback writes to this vector by reference, so it is declared before the slider and
  // outlives it.
  std::vector<std::string> messages;
  COptionsSlider slider(
      "music",
      [&](const std::string& m) {
        messages.push_back(m);
        return true;
      },
      130, 150);
  // This puts the knob at the left end as a known start. The empty list below shows that setting a
  // value reports nothing by itself.
  slider.SetValue(0.0f);
  const TVec2 track = slider.TrackCentre();
  const float w = slider.TrackWidth();
  // With no width both ends and the centre would be the same point, and the moves below would
  // prove nothing.
  ASSERT_GT(w, 0.0f);
  const TVec2 knob = slider.KnobCentre();
  EXPECT_EQ(knob, TVec2(track.x - w / 2, track.y));
  slider.OnMouseMove(TPoint(static_cast<int32_t>(track.x), static_cast<int32_t>(track.y)));
  EXPECT_TRUE(messages.empty());  // not dragging
  slider.OnMouseDown(TPoint(static_cast<int32_t>(knob.x), static_cast<int32_t>(knob.y)));
  ASSERT_TRUE(slider.IsDragging());
  // The centre lies w / 2 from the left end, which is the fraction 0.5.
  slider.OnMouseMove(TPoint(static_cast<int32_t>(track.x), static_cast<int32_t>(track.y)));
  // A full width right of the centre is half a width past the end of the track. The move is
  // ignored and not held to 1.0, so three moves give just two messages.
  slider.OnMouseMove(TPoint(static_cast<int32_t>(track.x + w), static_cast<int32_t>(track.y)));  // outside
  slider.OnMouseMove(TPoint(static_cast<int32_t>(track.x - w / 2), static_cast<int32_t>(track.y)));
  EXPECT_EQ(messages, (std::vector<std::string>{"music:0.5", "music:0.0"}));
  slider.OnMouseUp(TPoint());
  EXPECT_FALSE(slider.IsDragging());
}

TEST_F(DialogTest, OptionsStoreLevelsAndTheBoxReachesAlongItsCaption) {
  COptions* options = OpenOptions();
  Settle();
  COptionsSlider* music = options->GetMusicSlider();
  const TVec2 knob = music->KnobCentre();
  const TVec2 track = music->TrackCentre();
  // The knob and the track are measured from the dialog's corner, while input events carry screen
  // positions, so the corner is added to each point.
  const TPoint origin(options->GetAbsRect().left, options->GetAbsRect().top);
  // The drag goes through the program's input as press, move and release. A move without the press
  // before it would change nothing.
  Send(TInputEvent::LeftDown, origin.x + static_cast<int32_t>(knob.x), origin.y + static_cast<int32_t>(knob.y));
  Send(TInputEvent::MouseMove, origin.x + static_cast<int32_t>(track.x), origin.y + static_cast<int32_t>(track.y));
  Send(TInputEvent::LeftUp, origin.x + static_cast<int32_t>(track.x), origin.y + static_cast<int32_t>(track.y));
  EXPECT_FLOAT_EQ(Store().GetMusicLevel(), 0.5f);

  COptionsCheckBox* mute = options->GetMuteBox();
  const bool before = Store().GetMute();
  const TVec2 box = mute->GetHandleVector("check.pos");
  const float w = 28.0f;
  // The box reacts up to, but not including, 7.5 widths right of its centre: 7.5 * 28 = 210
  // pixels. The press at 210 is refused and the one at 209 is taken.
  EXPECT_FALSE(mute->OnMouseDown(TPoint(static_cast<int32_t>(box.x + 7.5f * w), static_cast<int32_t>(box.y))));
  EXPECT_TRUE(mute->OnMouseDown(TPoint(static_cast<int32_t>(box.x + 7.5f * w) - 1, static_cast<int32_t>(box.y))));
  // Mute must have switched exactly once. Had the refused press switched it too, the two would
  // cancel out and the old value would be back.
  EXPECT_NE(Store().GetMute(), before);
  // A slider's message is its name, a colon and the fraction. "volume" goes to the effects level,
  // "music" to the music level.
  EXPECT_TRUE(options->OnSliderChange("volume:0.3"));
  EXPECT_FLOAT_EQ(Store().GetSfxLevel(), 0.3f);
}

// Mends: a damaged stored level ("nan", "1e30") put the knob off its track, and the
// knob's whole-pixel hit test cast it to an integer.
TEST_F(DialogTest, ADamagedStoredLevelIsLoggedAndPutsTheKnobOnItsTrack) {
  struct Case {
    float level;
    float fraction;  // where the knob stands along the track
    bool logged;
  };
  // A level beyond the track goes to the nearer end, and one that is not a number goes to the left
  // end. The last case is in range: it must be kept as it is and log nothing.
  const Case cases[] = {
      {.level = std::nanf(""), .fraction = 0.0f, .logged = true},
      {.level = 1e30f, .fraction = 1.0f, .logged = true},
      {.level = -2.0f, .fraction = 0.0f, .logged = true},
      {.level = 0.25f, .fraction = 0.25f, .logged = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // The level is stored before the dialog opens because the slider takes its position from the
    // store then. The log capture starts afterwards, so it holds just what opening writes.
    Store().SetMusicLevel(c.level);
    testing_support::LogCapture log;
    COptionsSlider* music = OpenOptions()->GetMusicSlider();
    const float w = music->TrackWidth();
    // The left end is the centre less half the width, and the fraction is counted from there. For
    // a track 200 wide centred on 300, 0.25 puts the knob at 200 + 50 = 250.
    EXPECT_FLOAT_EQ(music->KnobCentre().x, music->TrackCentre().x - w / 2 + w * c.fraction);
    EXPECT_EQ(log.Contains("musiclevel="), c.logged);
  }
}

TEST_F(DialogTest, TheFullScreenBoxFollowsTheStoredModeAfterAltEnter) {
  COptions* options = OpenOptions();
  Settle();
  ASSERT_FALSE(options->GetFullscreenBox()->IsChecked());
  TInputEvent altEnter;
  altEnter.type = TInputEvent::Key;
  altEnter.y = 0x201C;
  altEnter.code = 13;
  altEnter.flags = TInputEvent::AltEnter;
  HandleInputEvent(&altEnter);
  ASSERT_TRUE(Store().IsFullscreen());
  // The key event changes the stored mode at once, but the box is brought up to date by the next
  // frame. Until then it still shows the old state.
  EXPECT_FALSE(options->GetFullscreenBox()->IsChecked());
  RunFrames(1);
  EXPECT_TRUE(options->GetFullscreenBox()->IsChecked());
}

TEST_F(DialogTest, CreditLinesLie25PixelsApartWithAnEmptyLineBetweenSections) {
  // The shipped file begins with a section of three lines and one of two.
  const auto lines = ReadCreditLines("credits.txt");
  // The seven lines are indexed below, so a shorter list must end the test first.
  ASSERT_GE(lines.size(), 7u);
  // Lines step by 25. The step from -155 to -105 is 50, which is the empty line between the
  // sections; it takes up room but has no entry in the list.
  const int offsets[] = {-230, -205, -180, -155, -105, -80, -55};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(lines[i].offset, offsets[i]) << i;
    EXPECT_EQ(lines[i].title, i == 0 || i == 4) << i;
  }
  EXPECT_EQ(lines[0].text, "Game design");
  // A file that is not there gives an empty list and no failure.
  EXPECT_TRUE(ReadCreditLines("no_such_credits.txt").empty());
  CCredits* credits = OpenCredits();
  ASSERT_NE(credits->GetText(), nullptr);
  EXPECT_EQ(credits->GetText()->GetRect(), TRect(135, 220, 455, 580));
  // The models are named by the same count, the empty line included: the second
  // section's title is "text_5" and no model is named "text_4".
  CAnimator& animator = credits->GetText()->GetAnimator();
  EXPECT_NE(animator.GetModel("text_0"), nullptr);
  EXPECT_EQ(animator.GetModel("text_4"), nullptr);
  auto* secondTitle = CastByTag<CText>(animator.GetModel("text_5"));
  ASSERT_NE(secondTitle, nullptr);
  EXPECT_EQ(secondTitle->GetText(), "<i>" + lines[4].text + "</i>");
}

TEST_F(DialogTest, TheQuitConfirmationHoldsInputEscapeClosesIt) {
  CConfirmMenu* confirm = OpenQuitConfirmation();
  EXPECT_EQ(confirm->GetName(), "confirm");
  // The fader around the dialog holds the input, not the dialog itself.
  EXPECT_EQ(GetExclusiveWindow(), confirm->GetFader());
  Settle();
  Key(27);
  RunFrames(10);
  EXPECT_EQ(GetExclusiveWindow(), nullptr);
  EXPECT_EQ(GetTopFader(), nullptr);
  // Escape must close just the question. The window manager is still there, so the engine was not
  // shut down.
  EXPECT_NE(GetWindowManager(), nullptr);
}

TEST_F(DialogTest, PauseMenusHaveTheirButtonsAndOptionsOpenAbove) {
  struct Case {
    // Each lambda returns the base type, so the four menus can share one loop even though their
    // openers return different classes.
    CPauseMenu* (*open)();
    std::vector<std::string> buttons;
  };
  const Case cases[] = {
      {[]() -> CPauseMenu* { return OpenGameMenu(); }, {"resume", "restart", "options", "map", "menu"}},
      {[]() -> CPauseMenu* { return OpenQuestMenu(); }, {"resume", "options", "map", "quit", "menu"}},
      {[]() -> CPauseMenu* { return OpenBuildMenu(); }, {"resume", "options", "map", "menu"}},
      {[]() -> CPauseMenu* { return OpenMapMenu(); }, {"resume", "options", "mainmenu", "quit"}},
  };
  for (const Case& c : cases) {
    CPauseMenu* menu = c.open();
    std::vector<std::string> names;
    for (const auto& button : menu->Buttons()) names.push_back(button->GetName());
    // Comparing whole lists checks the order of the buttons as well as their names.
    EXPECT_EQ(names, c.buttons);
    Settle();
    menu->OnButton("options");
    ASSERT_NE(TopDialog<COptions>(), nullptr);
    Settle();
    // Escape goes to the dialog on top, so it closes the options and leaves the menu below open.
    Key(27);
    RunFrames(10);
    // The pointer must be the same: the menu was kept under the options and not built again.
    EXPECT_EQ(TopDialog<CPauseMenu>(), menu) << "the menu is there again";
    menu->OnButton("resume");
    RunFrames(10);
    EXPECT_EQ(GetTopFader(), nullptr);
  }
}

TEST_F(DialogTest, TheMenusLeaveThroughTheirLinks) {
  int mainMenus = 0;
  TPauseMenuLinks links;
  links.goToMainMenu = [&] { ++mainMenus; };
  SetPauseMenuLinks(links);
  OpenMapMenu()->OnButton("mainmenu");
  EXPECT_EQ(mainMenus, 1);
  OpenMapMenu()->OnButton("quit");
  EXPECT_NE(TopDialog<CConfirmMenu>(), nullptr);
  EXPECT_NE(GetExclusiveWindow(), nullptr);
  // The links are shared by all the menus and outlive this test. The lambda refers to a local
  // counter, so it must be taken out before that counter goes.
  SetPauseMenuLinks(TPauseMenuLinks());
}

TEST_F(DialogTest, FullScreenRefusedOnASmallDesktopSaysSoAndStaysChecked) {
  // The engine goes down before its window is destroyed, and only then does the fixture start both
  // again on a smaller desktop.
  ShutdownEngine();
  DestroyMainWindow();
  Start(1024, 768);  // no room for a window: the game runs full screen
  ASSERT_TRUE(Store().IsFullscreen());
  COptions* options = OpenOptions();
  Settle();
  ASSERT_TRUE(options->GetFullscreenBox()->IsChecked());
  const TVec2 box = options->GetFullscreenBox()->GetHandleVector("check.pos");
  // The click goes through the input as a player's would. The box's position is relative to the
  // dialog, so the dialog's corner is added.
  Click(options->GetAbsRect().left + static_cast<int32_t>(box.x),
        options->GetAbsRect().top + static_cast<int32_t>(box.y));
  // The change was refused, so box and store must still agree on full screen.
  EXPECT_TRUE(options->GetFullscreenBox()->IsChecked());
  EXPECT_TRUE(Store().IsFullscreen());
  auto* info = TopDialog<CInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetName(), "displayerror");
}

TEST_F(DialogTest, TheDayMenuGoesToTheMapOnlyWhileTheDayRunsAndRestartsTheSameDay) {
  auto* game = new CGame;
  OpenWindow(game);
  auto* map = new CGameMap;
  // The day's values differ from each other, so a mix-up between the filter, the goal and the
  // customers would fail the checks below.
  TRestartDay restart{2, 40, 300, 7};
  TPauseMenuLinks links;
  links.mapOpen = [] { return true; };
  links.dayToMap = [map](CGame* day) { new CGameCloser<CGameMap>(day, map); };
  links.selectedDay = [&restart](CGame*, TRestartDay* day) {
    *day = restart;
    return true;
  };
  SetPauseMenuLinks(links);

  // Over: "map" is ignored and the menu stays.
  game->CountCustomer();
  // One counted customer ends this day because it was never loaded or started with a number of
  // customers. The restart below sets seven, so the day is no longer over.
  ASSERT_TRUE(game->IsDayOver());
  CGameMenu* menu = OpenGameMenu();
  menu->OnButton("map");
  EXPECT_EQ(TopDialog<CGameMenu>(), menu);
  EXPECT_FALSE(GetSwitchingFlag());

  // "restart": the same day again, from the day to itself.
  menu->OnButton("restart");
  // The day is already set up when the press returns, while the switch is still under way. The
  // frames run below let the switch finish.
  EXPECT_FALSE(game->IsDayOver());
  EXPECT_EQ(game->GetFilterIndex(), 2);
  EXPECT_EQ(game->GetMoneyGoal(), 300);
  EXPECT_EQ(game->GetCustomersOfDay(), 7);
  EXPECT_TRUE(GetSwitchingFlag());
  RunFrames(60);
  EXPECT_FALSE(GetSwitchingFlag());
  EXPECT_EQ(GetTopWindow(), game);

  // Running: "map" closes the menu and switches to the map.
  OpenGameMenu()->OnButton("map");
  EXPECT_TRUE(GetSwitchingFlag());
  RunFrames(60);
  // The same button that was ignored above now works, because the restarted day has customers
  // left.
  EXPECT_EQ(GetTopWindow(), map);
  EXPECT_TRUE(map->IsActive());
  SetPauseMenuLinks(TPauseMenuLinks());
  CloseWindow(game);
}

// Each pause menu is laid out under its opener's name: the day's "menu", the quest's and
// the build's "pop", the map's "popup".
TEST_F(DialogTest, ScreensGetTheirMenuAndMessagesThroughTheirMakers) {
  TWindowFader* menu = QuestDialogs().openPauseMenu();
  ASSERT_NE(menu, nullptr);
  // Both the name and the type are checked: a wrong name finds no window and a wrong type casts to
  // null.
  EXPECT_NE(CastByTag<CQuestMenu>(menu->FindWindow("pop")), nullptr);
  // The quest's menu is closed so that it does not lie over the message opened next.
  CloseWindow(menu);
  TWindowFader* message = QuestDialogs().showMessage("effects/message.xml", "note_read");
  EXPECT_EQ(GetActivePopupId(message), "note_read");
  TWindowFader* complete = CookingDayDialogs().showComplete("quest", "done");
  EXPECT_EQ(GetActivePopupId(complete), "done");
  EXPECT_NE(CastByTag<CGameMenu>(CookingDayDialogs().openPauseMenu()->FindWindow("menu")), nullptr);
  EXPECT_NE(CastByTag<CBuildMenu>(BuildDialogs().openPauseMenu()->FindWindow("pop")), nullptr);
  EXPECT_NE(CastByTag<CMapMenu>(MapDialogs().openPauseMenu()->FindWindow("popup")), nullptr);
}

TEST_F(DialogTest, TheQuestAndBuildMenusLeaveTheirScreen) {
  int mainMenus = 0;
  CQuest* left = nullptr;
  TPauseMenuLinks links;
  links.goToMainMenu = [&] { ++mainMenus; };
  links.leaveLocation = [&](CQuest* quest) { left = quest; };
  SetPauseMenuLinks(links);

  // The quest menu's "menu": the quest window leaves the tree, then the main menu.
  auto* quest = new CQuest;
  // The screens are given names before they are opened, as a location would have.
  quest->SetName("harbour");
  OpenWindow(quest);
  OpenQuestMenu()->OnButton("menu");
  EXPECT_EQ(mainMenus, 1);
  // The front window is the one that was there before the quest opened, so the quest must have
  // left the list.
  EXPECT_EQ(GetTopWindow(), TopLevelWindows().front());  // the start-up screen again
  EXPECT_EQ(GetTopFader(), nullptr);
  delete quest;  // detached: its owner is whoever took it

  // The build menu's "map" leaves through the location; "menu" detaches the screen.
  auto* build = new CBuild;
  build->SetName("bistro");
  OpenWindow(build);
  OpenBuildMenu()->OnButton("map");
  // "map" hands the screen to the link and does nothing else to it here, so the same build can
  // open its menu again for the second half.
  EXPECT_EQ(left, build);
  EXPECT_EQ(GetTopFader(), nullptr);
  OpenBuildMenu()->OnButton("menu");
  EXPECT_EQ(mainMenus, 2);
  EXPECT_NE(GetTopWindow(), build);
  // Like the quest above, the build has left the window tree, so the test owns it and must delete
  // it.
  delete build;
  SetPauseMenuLinks(TPauseMenuLinks());
}

// The README walks a new player through the first run with the buttons' own captions:
// the film's skip button and the name entry's confirm button.
TEST_F(DialogTest, TheReadmeNamesTheFirstRunButtonsAsTheScreensCaptionThem) {
  const std::string readme = testing_support::ReadFile(testing_support::SourceDir() / "README.md");
  const size_t from = readme.find("1. **Logo pictures**");
  const size_t to = readme.find("2. **Main menu**");
  // The positions are checked before the text is cut, since substr throws when it starts past the
  // end.
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // Only the first step is searched, so a caption that stands elsewhere in the README does not
  // count.
  const std::string firstRun = readme.substr(from, to - from);
  // The expected words come from the game's strings, so changing a caption fails this test until
  // the README says the same.
  EXPECT_NE(firstRun.find("\"" + Localize("button_name_skip") + "\" button"), std::string::npos) << firstRun;
  EXPECT_NE(firstRun.find("press \"" + Localize("yes") + "\""), std::string::npos) << firstRun;
}
