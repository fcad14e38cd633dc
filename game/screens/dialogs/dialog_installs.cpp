/*
 * Fills two tables of callbacks through which the cooking day and the quest open their dialogs.
 * The callbacks capture nothing and fetch the dialog set when they are called, not when they are
 * installed. Each table is filled locally and handed over whole at the end.
 */
#include "game/screens/dialogs/dialog_installs.h"

#include "game/level/day_makers.h"
#include "game/quest/quest.h"
#include "game/quest/quest_services.h"
#include "game/quest/tutorial/day_tutorial_maker.h"
#include "game/quest/tutorial/tutorial.h"
#include "game/quest/tutorial/tutorial_queue.h"
#include "game/screens/dialogs/refused_content_notice.h"
#include "game/screens/dialogs/screen_dialogs.h"
#include "game/screens/results/build_stats_dialogs.h"
#include "game/screens/results/statistic.h"

void InstallCookingDayDialogs() {
  // Starts from the makers already installed, so entries not assigned here keep their values.
  TDayMakers makers = GetDayMakers();
  makers.openPauseMenu = [] { return CookingDayDialogs().openPauseMenu() != nullptr; };
  makers.makeResults = [](TWindowFader& fader, const std::string& popupId, const TDayResults& results) -> TWindow* {
    return MakeDayResultsCard(&fader, popupId, results);
  };
  makers.isTutorialStageCurrent = [] { return CurrentTutorialStage() != nullptr; };
  makers.makeTutorial = [](CGame& game, TXmlNode& tutorial) -> IDayTutorial* { return MakeDayTutorial(game, tutorial); };
  InstallDayMakers(makers);
}

void InstallQuestDialogs() {
  // Starts from an empty table instead, so services not assigned below are not carried over from
  // an earlier install.
  TQuestServices services{};
  // Build mode is tested on each call, so one installed callback serves both kinds of quest.
  services.openPauseMenu = [](CQuest* quest) {
    (quest->IsBuildMode() ? BuildDialogs() : QuestDialogs()).openPauseMenu();
  };
  services.openModalText = [](CQuest*, const std::string& text, const std::string& portrait) {
    return QuestDialogs().showTextMessage(text, portrait);
  };
  services.openCompleteWindow = [](CQuest*, const std::string& kind, const std::string& name) {
    return QuestDialogs().showComplete(kind, name);
  };
  services.tellRefusedContent = [](CQuest*) { return ShowRefusedContentNotice(); };
  InstallQuestServices(services);
  InstallBuildStatsDialogs();
}
