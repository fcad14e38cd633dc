#pragma once
// What the quest window asks of the screens above it (the world map, its dialogs and
// menus): one table of hooks that the map fills at start-up.
// Each hook has a least default, so a quest runs on its own: the pause menu leaves the
// location, films and map loads are logged and skipped, message and completion windows
// are plain click-away pop-ups.

#include <string>

class CQuest;
class TWindowFader;

struct TQuestServices {
  // The "menu" command of the panel: the quest's pause menu.
  void (*openPauseMenu)(CQuest* quest);
  // The pause menu's "mainmenu": the world map goes to the main menu.
  void (*goToMainMenu)(CQuest* quest);
  // The switch back to the map, once the closers are done.
  void (*leaveToMap)(CQuest* quest);
  // The film loader (film, second film).
  void (*showFilm)(CQuest* quest, const std::string& film, const std::string& second);
  // Leaves the quest for another map.
  void (*loadMap)(CQuest* quest, const std::string& map);
  // Runs Lua text with the owner map's script functions.
  void (*runMapScript)(CQuest* quest, const std::string& text);
  // The quest becomes the world map's current location window.
  void (*setCurrentLocation)(CQuest* quest);
  // A modal text message in a fader, shown under the name "popup" with the result name
  // `text`; portrait is the picture beside it.
  TWindowFader* (*openModalText)(CQuest* quest, const std::string& text, const std::string& portrait);
  // A completion window ("quest" or "location") whose result name is `name`.
  TWindowFader* (*openCompleteWindow)(CQuest* quest, const std::string& kind, const std::string& name);
  // A notice that a content file was refused (refused_content.h), when one is untold;
  // null when there is none.
  TWindowFader* (*tellRefusedContent)(CQuest* quest);
};

// The hooks in use; the least defaults until InstallQuestServices.
const TQuestServices& GetQuestServices();
// Null members keep the least default.
void InstallQuestServices(const TQuestServices& services);
// Back to the least defaults (tests).
void ResetQuestServices();
