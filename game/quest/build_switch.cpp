// Switching between the task panel and the day chooser, the day cycle, the task-driven
// answers of the build and its modal messages.
#include "engine/app/engine_main.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "game/quest/build.h"
#include "game/quest/build_modal_effect.h"
#include "game/quest/build_tasks.h"
#include "game/quest/panel/build_panel.h"
#include "game/quest/quest_services.h"
#include "game/world/build_view.h"
#include "game/world/effects/item_hint.h"
#include "game/world/entity.h"
#include "game/world/movers/star_mover2.h"
#include "platform/runtime/log.h"
#include "ui/window_manager.h"

namespace {

// Without a view the answer is false for every value, so a negated test such as the one for
// "allow_panel" passes when there is no view.
bool ViewFlagIs(CView* view, const char* flag, const char* value) { return view && view->GetFlag(flag) == value; }

void FadeView(CView* view, bool on) {
  if (auto* build = CastByTag<CBuildView>(view)) build->Fade(on);
}

}  // namespace

// ---- switching ---------------------------------------------------------------------

bool CBuild::HandHoldsPaint() const { return GetHand() && GetHand()->GetValue("tool_id") == "paint:paint"; }

// The build panel is hidden at once while the chooser slides in. The scene is dimmed unless the
// view forbids the panel or its "fade" flag is already "true".
void CBuild::OpenChooser(bool emptyHand) {
  LogInfo("Screen: day chooser of \"%s\"", GetName().c_str());
  if (CBuildPanel* panel = BuildPanel()) panel->SetShown(false);
  chooser_->MoveIn();
  if (emptyHand) PushFromHand("", "");
  if (TWindow* window = chooser_->GetWindow(); window && window->GetParent() == this) window->BringToFront();
  CView* view = GetCurrentView();
  if (!ViewFlagIs(view, "allow_panel", "false") && !ViewFlagIs(view, "fade", "true")) FadeView(view, true);
}

// Without a build panel this returns before the chooser is closed, so the chooser is not taken
// away with nothing to replace it. Brightening the scene is left to Switch.
void CBuild::OpenBuildPanel(bool emptyHand) {
  CBuildPanel* panel = BuildPanel();
  if (!panel) return;
  LogInfo("Screen: build panel of \"%s\"", GetName().c_str());
  chooser_->SetOpen(false);
  panel->MoveIn();
  if (emptyHand) PushFromHand("", "");
  panel->BringToFront();
}

// An empty mode toggles between the two screens, "level" only opens the chooser, and "quest" only
// opens the build panel, which needs an unfinished current task. The toggle empties the hand,
// while the two named modes let it keep paint.
void CBuild::Switch(const std::string& mode) {
  CBuildPanel* panel = BuildPanel();
  // A request that arrives while either screen is still sliding changes neither of them; it is
  // dropped, not queued.
  const bool sliding = (panel && panel->IsMoving()) || (chooser_ && chooser_->IsMoving());
  if (!testFlag_ && !sliding && chooser_ && panel) {
    CView* view = GetCurrentView();
    IBuildTasks* tasks = CurrentTasks();
    const bool taskOpen = tasks && tasks->HasCurrentTask() && !tasks->IsCurrentTaskDone();
    const bool panelAllowed = !ViewFlagIs(view, "allow_panel", "false");
    if (mode.empty()) {
      if (!chooser_->IsOpen()) {
        OpenChooser(true);
      } else if (!panel->IsShown() && taskOpen) {
        // A view that allows no panel keeps the chooser, but its scene still brightens.
        if (panelAllowed) OpenBuildPanel(true);
        if (ViewFlagIs(view, "fade", "true")) FadeView(view, false);
      }
    } else if (mode == "level") {
      if (!chooser_->IsOpen()) OpenChooser(!HandHoldsPaint());
    } else if (mode == "quest") {
      if (!panel->IsShown() && taskOpen) {
        if (panelAllowed) OpenBuildPanel(!HandHoldsPaint());
        // Brightens for any "fade" value but "false", an unset flag included, whereas the toggle
        // above does so only for "true".
        if (!ViewFlagIs(view, "fade", "false")) FadeView(view, false);
      }
    }
  }
  // Runs on every call, even in test mode or when the switch itself was refused, so no item hint
  // outlives a switch request.
  for (CBaseEffect* effect : effects_.Live()) {
    if (!CastByTag<CItemHint>(effect)) continue;
    effect->OnFinish();
    effects_.Remove(effect);
  }
}

// ---- the day cycle -----------------------------------------------------------------

void CBuild::LevelPlayed(bool won) {
  // The played day is held from here on: opening the next days moves the selection.
  const int day = chooser_->GetSelectedDay();
  // Kept from before the changes below, because later steps must judge the day as it was played.
  // From state 1 a win leads to 3 and a loss to 2; from state 2 a win leads to 3 and a loss leaves
  // 2.
  const int state = chooser_->GetDayState(day);
  TGameProgress* progress = GetGameProgress();
  const std::string location = GetLocationName();
  // Only a win from state 1 or 2 scores, so winning a day already in state 3 adds nothing.
  if (won && (state == 1 || state == 2) && progress) progress->AddBScore(location);
  Switch("quest");
  // Ten steps of 0.1 move both windows on by one second here, so the slide begun by Switch
  // advances before the day's results are applied.
  for (int step = 0; step < 10; ++step) {
    if (CBuildPanel* panel = BuildPanel()) panel->Update(0.1f);
    if (TWindow* window = chooser_->GetWindow()) window->Update(0.1f);
  }
  if (state == 1) {
    chooser_->DoLevel(true);
    if (TSettings* settings = GetSettingsStore())
      settings->SetUserInt(location + "_days", settings->GetUserInt(location + "_days", 0) + 1);
    chooser_->SetDayState(day, won ? 3 : 2);
  } else if (state >= 0) {
    // A day without a tile answers -1: its script and money steps are skipped, as they
    // had no tile to read.
    RunGlobal("OnLevelPlayed", chooser_->GetDayId(day), "");
    if (won && state == 2) chooser_->SetDayState(day, 3);
  }
  if (state >= 0) chooser_->ShowDayMoney(day);
  chooser_->SelectNextLevel();
  if (progress) progress->UpdateDailyIncome();
  UpdateMiniStats();
  TSettings* settings = GetSettingsStore();
  // The report is not opened here: the queued event reaches RunPendingAction, which opens it.
  if (settings && FlagFromText(settings->GetUserString(GetName() + "_allow_stats", ""), false)) {
    TEvent event("ShowResult");
    event.parameters.push_back(GetName() + "_stats_daily");
    Events().AddEvent(event, false);
  }
}

// ---- what the tasks decide ---------------------------------------------------------

std::string CBuild::NextTask(std::string id) {
  if (testFlag_) return "false";
  IBuildTasks* tasks = CurrentTasks();
  if (tasks && tasks->HasGroup(id)) {
    RunGlobal("StartTask", id, GetTopWindow() == this ? std::string() : std::string("open"));
    return "true";
  }
  // With no such group to start, the player is sent to the day chooser, unless the view's
  // "wait_change" flag holds that back.
  if (!ViewFlagIs(GetCurrentView(), "wait_change", "true")) Switch("level");
  return "false";
}

// True lets the pick go ahead. Picks are free once the list is done, but refused while it is
// unfinished and has no current task. Otherwise the task's script decides through a function named
// after the hook, so "pick" calls "Dopick".
bool CBuild::OnEntityPick(const std::string& id, const std::string& hook) {
  if (hook == "pick_panel" || hook == "open") return true;
  if (GetChildView() || !GetCurrentView()) return true;
  IBuildTasks* tasks = CurrentTasks();
  if (!tasks || tasks->IsListDone()) return true;
  if (!tasks->HasCurrentTask()) return false;
  std::string result;
  return tasks->CallCurrentTaskScript("Do" + hook, id, &result) && FlagFromText(result, false);
}

// ---- modal messages and pending events ----------------------------------------------

void CBuild::ModalTextMessage(std::string text, std::string when) {
  if (testFlag_) return;
  // Another window on top overrides the caller's choice, and the message goes to the base class
  // with "open".
  if (GetTopWindow() != this) when = "open";
  if (!when.empty()) {
    CQuest::ModalTextMessage(text, when);
    return;
  }
  // A star on its way to the counter first lands; one message waits for it.
  if (CStarMover2::StarFlightCount() != 0 && Events().GetPending().type.empty()) {
    // The pending event marks the wait. When the effect calls back with the same text, that event
    // is still set, so the message is shown and not put off again, even if OnFinish came while a
    // star was flying. A second message in the meantime is not put off either.
    TEvent event("ModalText");
    event.parameters.push_back(text);
    Events().SetPending(event);
    AddEffect(new CModalEffect<CBuild>(this, text));
    return;
  }
  CBaseEffect* modal = GetModalEffect();
  if (modal && !modal->IsFinished()) CloseModalEffect();
  TEvent event("ModalText");
  event.parameters.push_back(text);
  Events().SetPending(event);
  PushFromHand("true", "true");
  CQuest::ModalTextMessage(text, "");
}

void CBuild::RunPendingAction(const TEvent& event) {
  CQuest::RunPendingAction(event);
  if (event.type != "ShowResult") return;
  // Must come before OpenReport, which clears the pending event at once when no report opener is
  // installed; in the other order the event would stay pending with nothing to end it.
  Events().SetPending(event);
  OpenReport(this, GetName() + "_stats_daily");
}

// ---- stars -------------------------------------------------------------------------

bool CBuild::GetStarSlotPos(int32_t n, TPoint* point) const {
  // On false the caller's point is left unwritten.
  if (!starCounter_) return false;
  *point = starCounter_->GetStarSlotPos(n);
  return true;
}

// The score step comes first, so the star counter and the mini statistics are refreshed after it
// has been counted.
void CBuild::OnStarArrived() {
  TGameProgress* progress = GetGameProgress();
  if (progress) progress->AddCScoreStep(GetLocationName());
  if (starCounter_) starCounter_->RefreshStars();
  UpdateMiniStats();
}
