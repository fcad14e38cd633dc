/*
 * Keeps the table of hooks through which a quest reaches the screens above it. The table starts as
 * a copy of the least defaults, installing lays the given hooks over it one by one, and a reset
 * copies the defaults back. Callers get a reference to the live table, so they see later changes
 * through it.
 */
#include "game/quest/quest_services.h"

#include "engine/xml/refused_content.h"
#include "game/quest/least_popup.h"
#include "game/quest/quest.h"
#include "platform/runtime/log.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

TWindowFader* OpenLeastPopup(const std::string& windowFile, const std::string& fadeFile, const std::string& result) {
  auto* fader = new TWindowFader(windowFile, fadeFile);
  fader->AddWrapped(new CLeastPopup(result));
  fader->Show();
  return fader;
}

// The entries are matched to the members of TQuestServices by position. Several hooks share one
// signature, so swapping two of those would still compile and call the wrong one. The lambdas
// capture nothing, as they must to become plain function pointers.
const TQuestServices kLeastServices = {
    // The pause menu: leaving the location is all it offers.
    [](CQuest* quest) { quest->LeaveLocation(); },
    [](CQuest* quest) { LogInfo("Quest '%s': no main menu to go to", quest->GetName().c_str()); },
    [](CQuest* quest) {
      LogInfo("Quest '%s': no map to go back to; the location closes", quest->GetName().c_str());
      CloseWindow(quest);
    },
    [](CQuest* quest, const std::string& film, const std::string&) {
      LogInfo("Quest '%s': no film player; film '%s' skipped", quest->GetName().c_str(), film.c_str());
    },
    [](CQuest* quest, const std::string& map) {
      LogInfo("Quest '%s': no map loader; map '%s' skipped", quest->GetName().c_str(), map.c_str());
    },
    [](CQuest* quest, const std::string&) {
      LogInfo("Quest '%s': no map to run a map script on", quest->GetName().c_str());
    },
    [](CQuest*) {},
    [](CQuest*, const std::string& text, const std::string&) {
      return OpenLeastPopup("effects/window.xml", "effects/fade.xml", text);
    },
    [](CQuest*, const std::string& kind, const std::string& name) {
      // Only the fade depends on the kind: "location" gets its own, and other kinds share the
      // ordinary one.
      return OpenLeastPopup("effects/window_level_complete.xml",
                            kind == "location" ? "effects/fade_complete.xml" : "effects/fade.xml", name);
    },
    [](CQuest*) -> TWindowFader* {
      if (TakeUntoldRefusedContent().empty()) return nullptr;
      return OpenLeastPopup("effects/window.xml", "effects/fade.xml", "");
    },
};

// A copy, so that installing hooks leaves the defaults intact for a reset.
TQuestServices g_services = kLeastServices;

template <class T>
void Keep(T* member, T given) {
  if (given) *member = given;
}

}  // namespace

const TQuestServices& GetQuestServices() { return g_services; }

// A null member leaves the hook now in use, which after an earlier install may be that install's
// hook rather than the default.
void InstallQuestServices(const TQuestServices& services) {
  Keep(&g_services.openPauseMenu, services.openPauseMenu);
  Keep(&g_services.goToMainMenu, services.goToMainMenu);
  Keep(&g_services.leaveToMap, services.leaveToMap);
  Keep(&g_services.showFilm, services.showFilm);
  Keep(&g_services.loadMap, services.loadMap);
  Keep(&g_services.runMapScript, services.runMapScript);
  Keep(&g_services.setCurrentLocation, services.setCurrentLocation);
  Keep(&g_services.openModalText, services.openModalText);
  Keep(&g_services.openCompleteWindow, services.openCompleteWindow);
  Keep(&g_services.tellRefusedContent, services.tellRefusedContent);
}

void ResetQuestServices() { g_services = kLeastServices; }
