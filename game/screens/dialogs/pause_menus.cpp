#include "game/screens/dialogs/pause_menus.h"

#include "anim/core/engine_access.h"
#include "game/level/game.h"
#include "game/quest/to_game_switcher.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/dialogs/dialog_fader.h"
#include "game/screens/dialogs/options.h"
#include "platform/runtime/log.h"
#include "ui/window_manager.h"

namespace {

TPauseMenuLinks g_links;

constexpr char kMenuPictureSet[] = "big";

// Asked before a menu takes its screen away for the main menu, so that without a way
// there the screen stays. The way leads through the world map: a screen opened without
// one (a test hook's location) stays too.
bool HasWayToMainMenu() {
  if (!g_links.goToMainMenu) {
    LogError("Pause menu: no way to the main menu is installed");
    return false;
  }
  if (g_links.mapOpen && !g_links.mapOpen()) {
    LogError("Pause menu: no world map to leave for the main menu; the screen stays");
    return false;
  }
  return true;
}

}  // namespace

void SetPauseMenuLinks(const TPauseMenuLinks& links) { g_links = links; }
const TPauseMenuLinks& GetPauseMenuLinks() { return g_links; }

void CPauseMenu::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  GetAnimator().Load(AnimationFile(), false);
  SetText("menu_caption", "text");
}

void CPauseMenu::Layout(TWindowFader* fader, const std::string& name) {
  Build();
  for (const TMenuButton& button : MenuButtons()) AddTextButton(button.name, kMenuPictureSet, button.captionId);
  PlaceButtons(fader, name, 0, 0);
}

void CPauseMenu::OnButton(const std::string& name) {
  if (name == "resume") {
    RequestHide();
  } else if (name == "options") {
    OpenOptions();
  } else if (name == "quit") {
    OpenQuitConfirmation();
  }
}

void CPauseMenu::CloseNow() { CloseWindow(GetFader()); }

void CPauseMenu::LeaveTopLocation() {
  CloseNow();
  auto* quest = CastByTag<CQuest>(GetTopWindow());
  // The menu may sit over something other than a location (a dialog on top): there is
  // then nothing to leave, and casting blindly would call into the wrong window.
  if (!quest) {
    LogError("Pause menu: no location to leave");
  } else if (g_links.leaveLocation) {
    g_links.leaveLocation(quest);
  } else {
    quest->LeaveLocation();
  }
}

std::vector<CPauseMenu::TMenuButton> CGameMenu::MenuButtons() const {
  return {{"resume", "resume_button_menu"},
          {"restart", "restart_button_menu"},
          {"options", "options_button_menu"},
          {"map", "map_button_menu"},
          {"menu", "mainmenu_button_menu"}};
}

void CGameMenu::OnButton(const std::string& name) {
  CGame* game = CastByTag<CGame>(GetTopWindow());
  if (name == "map") {
    if (!game || game->IsDayOver()) return;
    // Without a map behind the day (a day a test opened alone) leaving it would close the
    // last screen and leave nothing to draw: the player stays in the day.
    if (!g_links.mapOpen || !g_links.mapOpen() || !g_links.dayToMap) {
      LogError("Pause menu: no map to go back to");
      return;
    }
    CloseNow();
    game->ClearEffects();
    g_links.dayToMap(game);
  } else if (name == "menu") {
    if (!HasWayToMainMenu()) return;
    if (game) DetachWindow(game);
    CloseNow();
    g_links.goToMainMenu();
  } else if (name == "restart") {
    if (!game) return;
    TRestartDay day;
    // With no day tile to read the day from, a restart would start a day of nothing.
    if (!g_links.selectedDay || !g_links.selectedDay(game, &day)) {
      LogError("Pause menu: no selected day to start again");
      return;
    }
    CloseNow();
    game->ClearEffects();
    game->StartLevel(day.subLevel, day.money, day.goal, day.customers);
    new CToGameSwitcher2(game, game);
  } else {
    CPauseMenu::OnButton(name);
  }
}

// "map" is the quest's way out: without it a quest whose script leaves only at its end
// (the uncle's house) kept the player inside, since "menu" leads to the main menu and
// "Play" opens the saved active quest again, so the map and the restaurants were out of
// reach until the whole quest was solved.
std::vector<CPauseMenu::TMenuButton> CQuestMenu::MenuButtons() const {
  return {{"resume", "resume_button_menu"},
          {"options", "options_button_menu"},
          {"map", "map_button_menu"},
          {"quit", "quit_button_menu"},
          {"menu", "mainmenu_button_menu"}};
}

void CQuestMenu::OnButton(const std::string& name) {
  if (name == "map") {
    LeaveTopLocation();
  } else if (name == "menu") {
    if (!HasWayToMainMenu()) return;
    if (auto* quest = CastByTag<CQuest>(GetTopWindow())) DetachWindow(quest);
    CloseNow();
    g_links.goToMainMenu();
  } else {
    CPauseMenu::OnButton(name);
  }
}

std::vector<CPauseMenu::TMenuButton> CBuildMenu::MenuButtons() const {
  return {{"resume", "resume_button_menu"},
          {"options", "options_button_menu"},
          {"map", "map_button_menu"},
          {"menu", "mainmenu_button_menu"}};
}

void CBuildMenu::OnButton(const std::string& name) {
  if (name == "map") {
    LeaveTopLocation();
  } else if (name == "menu") {
    if (!HasWayToMainMenu()) return;
    CloseNow();
    if (TWindow* top = GetTopWindow()) DetachWindow(top);
    g_links.goToMainMenu();
  } else {
    CPauseMenu::OnButton(name);
  }
}

std::vector<CPauseMenu::TMenuButton> CMapMenu::MenuButtons() const {
  return {{"resume", "resume_button_menu"},
          {"options", "options_button_menu"},
          {"mainmenu", "mainmenu_button_menu"},
          {"quit", "quit_button_menu"}};
}

void CMapMenu::OnButton(const std::string& name) {
  if (name == "mainmenu") {
    if (!HasWayToMainMenu()) return;
    CloseNow();
    g_links.goToMainMenu();
  } else {
    CPauseMenu::OnButton(name);
  }
}

template <class TMenu>
TMenu* OpenPauseMenu(const std::string& name) {
  auto* fader = new CDialogFader;
  auto* menu = new TMenu;
  menu->Layout(fader, name);
  fader->Show();
  return menu;
}

CGameMenu* OpenGameMenu() { return OpenPauseMenu<CGameMenu>("menu"); }
CQuestMenu* OpenQuestMenu() { return OpenPauseMenu<CQuestMenu>("pop"); }
CBuildMenu* OpenBuildMenu() { return OpenPauseMenu<CBuildMenu>("pop"); }
CMapMenu* OpenMapMenu() { return OpenPauseMenu<CMapMenu>("popup"); }
