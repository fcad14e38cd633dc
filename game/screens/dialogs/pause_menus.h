#pragma once
// The pause menus of the four kinds of screen: the cooking day (CGameMenu), a quest
// location (CQuestMenu), the build screen (CBuildMenu) and the world map (CMapMenu).
// Large captioned buttons; "resume" hides the menu and "options" opens the options
// over it. What a menu does beyond its screen (the way to the main menu, the map, the
// day chooser's selected day) it reaches through TPauseMenuLinks, which the map
// screen installs; without a way to the main menu, "menu" leaves the screen where it is.

#include <functional>
#include <string>

#include "game/screens/dialogs/popup.h"

class CGame;
class CQuest;

// The values a day is started with again (the day chooser's selected tile).
struct TRestartDay {
  int subLevel = 0;
  int money = 0;
  int goal = 0;
  int customers = 0;
};

struct TPauseMenuLinks {
  // CGameMap::GoToMainMenu of the current map.
  std::function<void()> goToMainMenu;
  // Whether a world map is open to go back to; unset: the way to the main menu needs none.
  std::function<bool()> mapOpen;
  // Switches from the cooking day back to the open world map.
  std::function<void(CGame*)> dayToMap;
  // The selected day tile of the build screen of the day's location; false when no
  // tile is selected.
  std::function<bool(CGame*, TRestartDay*)> selectedDay;
  // Leaves the location of the top window; without it the window's own
  // CQuest::LeaveLocation (which the build screen overrides) does.
  std::function<void(CQuest*)> leaveLocation;
};

void SetPauseMenuLinks(const TPauseMenuLinks& links);
const TPauseMenuLinks& GetPauseMenuLinks();

// The buttons and the animation file common to the four.
class CPauseMenu : public CPopup {
 public:
  KV_CLASS_TAG(CPauseMenu, CPopup)

  // Builds, creates the buttons in order (picture set "big", localised captions) and
  // places the popup under the name.
  void Layout(TWindowFader* fader, const std::string& name);
  // The file through the global pool and "menu_caption" as the title.
  void Build() override;
  // "resume" hides; "options" opens the options above; "quit" asks whether to quit.
  void OnButton(const std::string& name) override;

 protected:
  struct TMenuButton {
    const char* name;
    const char* captionId;
  };
  virtual const char* AnimationFile() const = 0;
  virtual std::vector<TMenuButton> MenuButtons() const = 0;
  // Closes the fader at once (no fade-out), before a screen switch.
  void CloseNow();
  // The map button of the location menus: the menu closes at once and the location on
  // top leaves for the map through its own exit.
  void LeaveTopLocation();
};

class CGameMenu : public CPauseMenu {
 public:
  KV_CLASS_TAG(CGameMenu, CPauseMenu)
  // "map" (unless the day is over), "menu", "restart".
  void OnButton(const std::string& name) override;

 protected:
  const char* AnimationFile() const override { return "effects/menu_cook.xml"; }
  std::vector<TMenuButton> MenuButtons() const override;
};

class CQuestMenu : public CPauseMenu {
 public:
  KV_CLASS_TAG(CQuestMenu, CPauseMenu)
  // "map" leaves the location for the map, "menu" goes to the main menu.
  void OnButton(const std::string& name) override;

 protected:
  const char* AnimationFile() const override { return "effects/menu_quest.xml"; }
  std::vector<TMenuButton> MenuButtons() const override;
};

class CBuildMenu : public CPauseMenu {
 public:
  KV_CLASS_TAG(CBuildMenu, CPauseMenu)
  // "map", "menu".
  void OnButton(const std::string& name) override;

 protected:
  const char* AnimationFile() const override { return "effects/menu_build.xml"; }
  std::vector<TMenuButton> MenuButtons() const override;
};

class CMapMenu : public CPauseMenu {
 public:
  KV_CLASS_TAG(CMapMenu, CPauseMenu)
  // "mainmenu".
  void OnButton(const std::string& name) override;

 protected:
  const char* AnimationFile() const override { return "effects/menu_map.xml"; }
  std::vector<TMenuButton> MenuButtons() const override;
};

// The menu laid out in a dialog fader of its own under the name, shown. The openers use
// their screen's name: the cooking day "menu", the quest and the build "pop", the map "popup".
template <class TMenu>
TMenu* OpenPauseMenu(const std::string& name);
CGameMenu* OpenGameMenu();
CQuestMenu* OpenQuestMenu();
CBuildMenu* OpenBuildMenu();
CMapMenu* OpenMapMenu();
