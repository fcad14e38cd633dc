/*
 * Runs tutorial stages over the build mode and covers their loading, saving, drawing and click
 * filter. LoadBuildTutorial fills the queue in document order, and each stage becomes a child of
 * the build when activated. A stage's own drawing is switched off there and turned on only inside
 * DrawBuildTutorial, which keeps it on top. CQuest asks the current stage whether a click may
 * pass.
 */
#include "game/quest/tutorial/quest_tutorial.h"

#include "engine/strings/flag_text.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/build.h"
#include "game/quest/day_chooser.h"
#include "game/quest/quest_functions.h"
#include "game/quest/tutorial/tutorial_queue.h"
#include "game/world/effects/no_money.h"
#include "game/world/view.h"

QuestTutorial::QuestTutorial(CBuild* build) : ITutorial(build), build_(build) {}

void QuestTutorial::Activate() {
  ITutorial::Activate();
  if (build_) build_->AddChild(this);
  SetDrawSelf(false);
}

// False while the chooser is closed or has no window, so such a press counts as outside.
bool QuestTutorial::IsOnOpenDayChooser(const TPoint& point) const {
  IDayChooser* chooser = build_ ? build_->GetDayChooser() : nullptr;
  TWindow* panel = chooser && chooser->IsOpen() ? chooser->GetWindow() : nullptr;
  return panel && panel->GetAbsRect().Contains(point);
}

bool QuestTutorial::OnMouseDown(const TPoint& point) {
  CView* view = build_ ? build_->GetCurrentView() : nullptr;
  // The open chooser dims the view: bringing the build back on a press on the chooser
  // itself closed it under the player's "Play".
  if (view && FlagFromText(view->GetFlag("fade"), false) && CNoMoney::LiveCount() == 0 && !IsOnOpenDayChooser(point))
    build_->Switch(std::string("quest"));
  return ITutorial::OnMouseDown(point);
}

void QuestTutorial::RegisterScriptFunctions(TScriptPool& pool) {
  ITutorial::RegisterScriptFunctions(pool);
  RegisterQuestFunctions(pool, build_);
}

void LoadBuildTutorial(CBuild* build, TXmlNode& tutorial, TTutorialQueue& queue) {
  for (TXmlNode& stage : ChildElements(tutorial, "STAGE")) {
    auto* tutor = new QuestTutorial(build);
    tutor->LoadTutorial(stage);
    queue.Push(tutor);
  }
  tutorial.ResetChildren();
}

void SaveBuildTutorial(TTutorialQueue& queue, TXmlNode& parent) {
  // With the switch off nothing is written, even if stages are still queued.
  if (queue.IsEmpty() || !IsTutorialSwitchOn()) return;
  if (ITutorial* current = queue.Current()) {
    current->Update(0.0f);
    current->Update(0.0f);
  }
  queue.Save(*parent.AddChild("TUTORIAL"));
}

void DrawBuildTutorial(CBuild* build) {
  ITutorial* stage = CurrentTutorialStage();
  // The current stage may belong to another screen, such as a cooking day; only one attached to
  // this build is drawn.
  if (!stage || !build || stage->GetParent() != build) return;
  const bool drawSelf = stage->GetDrawSelf();
  stage->SetDrawSelf(true);
  stage->Draw();
  // Puts back the earlier setting, so that the ordinary drawing of children does not draw the
  // stage a second time.
  stage->SetDrawSelf(drawSelf);
}

bool CQuest::IsTutorialRunning() const { return IsBuildMode() && CurrentTutorialStage() && IsTutorialSwitchOn(); }

bool CQuest::IsTutorialClickAllowed(const TPoint& point) const {
  // With no tutorial running each click passes; otherwise IsTutorialRunning has already made sure
  // that a current stage exists.
  return !IsTutorialRunning() || CurrentTutorialStage()->IsClickAllowed(point);
}
