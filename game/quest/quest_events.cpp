// The quest's location events and its dialogs: the when-argument of the dialog, talk
// and film functions, the dispatch of a fired event, and the step that closes a
// finished dialog and tells the script.

#include "engine/app/engine_main.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "game/quest/quest.h"
#include "game/quest/quest_services.h"
#include "game/world/panel.h"
#include "platform/runtime/log.h"
#include "ui/script/script_limits.h"
#include "ui/window_fader.h"
#include "ui/window_helpers.h"
#include "ui/window_manager.h"

// Each dialog, talk or film request is packed into a TEvent, and QueueByWhen decides its fate: an
// empty when lets the caller act at once, "open" and "close" park the event in the manager, and
// another word drops it. A parked event returns through RunPendingAction, which calls the same
// function with an empty when. Message and completion windows also mark their event pending until
// ShowModalWindow, run from the quest's Update, finds the dialog finished.
bool CQuest::QueueByWhen(const TEvent& event, const std::string& when) {
  if (when.empty()) return false;
  if ((when == "open" || when == "close") && !events_->AddScriptEvent(event, when == "close"))
    RefuseScriptRequest(FormatString("%s event for '%s' refused: the quest's queue keeps %zu bytes, its cap is %zu",
                                     event.type.c_str(), when.c_str(), events_->KeptBytes(), kScriptQueueCap));
  return true;
}

// The manager is tested first because a build mode exists for a while before it makes one.
bool CQuest::HasPendingEvent() const { return events_ && !events_->GetPending().type.empty(); }

TPoint CQuest::GetQuestPanelCursor() const {
  const auto* panel = CastByTag<IPanel>(GetQuestPanel());
  return panel ? panel->GetLastMousePoint() : TPoint(0, 0);
}

void CQuest::RunPendingAction(const TEvent& event) {
  if (event.type == "ShowFilm") {
    // The second parameter is read only when present, since ShowFilm stores it only if it isn't
    // empty.
    ShowFilm(event.Param(0), event.parameters.size() >= 2 ? event.Param(1) : std::string(), "");
  } else if (event.type == "ModalText") {
    ModalTextMessage(event.Param(0), "");
  } else if (event.type == "CompleteLoc") {
    ShowLocationCompleteWindow(event.Param(0), "");
  } else if (event.type == "CompleteQuest") {
    ShowQuestCompleteWindow(event.Param(0), "");
  } else if (event.type == "QuestTalk") {
    QuestTalk(event.Param(0), "", "");
  }
}

void CQuest::ShowModalWindow() {
  std::string result;
  if (!CloseFinishedTopFader(&result)) return;
  // Cleared before the hook runs: OnDoModal may open the next dialog, and clearing afterwards
  // would wipe that dialog's pending event.
  events_->ClearPending();
  if (!result.empty()) RunGlobalTest("OnDoModal", result);
}

void CQuest::ModalTextMessage(std::string text, std::string when) {
  if (testFlag_) return;
  text = Utf8Prefix(text, kScriptMessageTextBytes);
  TEvent event("ModalText");
  // This overrides "close" as well, and an event fired while the quest is covered goes back into
  // the queue.
  event.parameters.push_back(text);
  // A message asked for while something covers the quest waits for the next entering.
  if (GetTopWindow() != this) when = "open";
  if (QueueByWhen(event, when)) return;
  events_->SetPending(event);
  if (IsTearingDown()) return;
  ChargeScriptWork(kScriptOpenerInstructions);
  const std::string portrait = portrait_;
  // A portrait set by SetActor serves one shown message. A queued message returns earlier and
  // leaves it in place.
  portrait_ = "candy";
  GetQuestServices().openModalText(this, text, portrait);
}

void CQuest::QuestTalk(std::string text, std::string when, std::string seconds) {
  if (testFlag_) return;
  if (seconds.empty()) seconds = "4";
  TEvent event("QuestTalk");
  event.parameters.push_back(text);
  // The event carries only the text, so a line queued with "7" seconds is later said for the
  // default 4.
  if (QueueByWhen(event, when) || IsTearingDown()) return;
  LogInfo("Quest '%s': say \"%s\" (%s s)", GetName().c_str(), text.c_str(), seconds.c_str());
  CQuestHost::QuestTalk(text, "", seconds);
}

void CQuest::ShowQuestCompleteWindow(std::string name, std::string when) {
  ShowCompleteWindow("CompleteQuest", "quest", name, when);
}

void CQuest::ShowLocationCompleteWindow(std::string name, std::string when) {
  ShowCompleteWindow("CompleteLoc", "location", name, when);
}

void CQuest::ShowCompleteWindow(const char* eventType, const char* kind, const std::string& name,
                                const std::string& when) {
  if (testFlag_) return;
  TEvent event(eventType);
  event.parameters.push_back(name);
  if (QueueByWhen(event, when)) return;
  // Keeps HasPendingEvent true while the window is up, which holds back the refused-content notice
  // in Update.
  events_->SetPending(event);
  ChargeScriptWork(kScriptOpenerInstructions);
  GetQuestServices().openCompleteWindow(this, kind, name);
}

void CQuest::ShowFilm(std::string film, std::string second, std::string when) {
  if (testFlag_) return;
  TEvent event("ShowFilm");
  event.parameters.push_back(film);
  if (!second.empty()) event.parameters.push_back(second);
  if (QueueByWhen(event, when)) return;
  AllowStatsWhenCompleted();
  ChargeScriptWork(kScriptOpenerInstructions);
  GetQuestServices().showFilm(this, film, second);
}

void CQuest::AllowStatsWhenCompleted() {
  TGameProgress* progress = GetGameProgress();
  // A zero deposit or an uncompleted restaurant leaves the settings untouched.
  if (!progress || progress->GetDeposit(GetName()) == 0 || !progress->IsRestaurantCompleted(GetName())) return;
  TSettings* settings = GetSettingsStore();
  const std::string key = GetName() + "_allow_stats";
  if (settings && !FlagFromText(settings->GetUserString(key, ""), false)) settings->SetUserString(key, "true");
}
