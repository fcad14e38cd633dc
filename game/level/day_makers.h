#pragma once
// The screens a cooking day opens that later parts of the game provide: the results
// popup, the pause menu, the tutorial stage query and the tutorial maker. Until they are
// installed a day shows the least results window, opens no pause menu and runs no
// tutorial stage.

#include <functional>
#include <string>

class CGame;
class IDayTutorial;
class TWindow;
class TWindowFader;
class TXmlNode;

struct TDayResults {
  int money = 0;
  int goal = 0;
  bool passed = false;
  bool golden = false;  // the day tile was already passed with the golden hat
};

struct TDayMakers {
  // A popup window for the day's results, placed in the day's fader and centred over the
  // table; popupId names the restaurant.
  std::function<TWindow*(TWindowFader& fader, const std::string& popupId, const TDayResults& results)> makeResults;
  // Opens the pause menu over the day; true when one was opened.
  std::function<bool()> openPauseMenu;
  // True while a tutorial stage is current.
  std::function<bool()> isTutorialStageCurrent;
  // The day's tutorial made from a TUTORIAL element of the level's orders; the screen
  // owns it.
  std::function<IDayTutorial*(CGame& game, TXmlNode& tutorial)> makeTutorial;
};

// Replaces every maker at once; an empty function means "not installed".
void InstallDayMakers(const TDayMakers& makers);
const TDayMakers& GetDayMakers();
bool IsTutorialStageCurrent();
