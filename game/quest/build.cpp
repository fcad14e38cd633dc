// The build mode's screen: its buttons, entering and leaving, view switching, commands
// and the frame.
#include "game/quest/build.h"

#include "engine/app/application.h"
#include "engine/app/engine_main.h"
#include "engine/math/logical_screen.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "game/quest/build_tasks.h"
#include "game/quest/build_tools.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/panel/build_panel.h"
#include "game/quest/quest_services.h"
#include "game/quest/tools/tools_panel.h"
#include "game/quest/tutorial/quest_tutorial.h"
#include "game/quest/tutorial/tutorial_queue.h"
#include "game/world/build_view.h"
#include "game/world/effects/beauty_hint.h"
#include "game/world/entity.h"
#include "platform/runtime/log.h"
#include "ui/window_manager.h"

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The tools are shared by the builds of a run; they go with the last one, not with the
// map: windows are deleted in order of first opening, so at a quit from an open build
// the map went first and freed the tools view under the build's tools panel, whose
// entities then called into the freed view as the build was deleted.
int g_livingBuilds = 0;

std::string UserString(const std::string& key) {
  TSettings* settings = GetSettingsStore();
  return settings ? settings->GetUserString(key, "") : std::string();
}

}  // namespace

CBuild::CBuild(IQuestLocation* owner) : CQuest(TContainersOnly{}) {
  ++g_livingBuilds;
  SetOwner(owner);
  chooser_ = MakeDayChooser(this);
  LoadClickAlert();

  auto tools = std::make_unique<CButton<CQuest>>(GetPool(), this, "tools", "knopka_tools");
  const TVec2 size = tools->GetSize();
  tools->SetPos(static_cast<float>(static_cast<int>(kScreenWidth - size.x + 4.0f)), -8.0f);
  tools->SetCaption(Localize("panel_button_tools"), "fonts/buttons_fnt.mvec", 0.65f, 26, kOpaqueWhite);
  tools->SetHandler(&CQuest::OnCommand);
  tools->Disable();
  toolsButton_ = tools.get();
  AddButton(std::move(tools));

  // A tab like the tools': a button without pictures has no size, so no click reaches it
  // and its caption gets no room, and a free-standing button at this height would lose
  // its top edge above the screen.
  auto stats = std::make_unique<CButton<CQuest>>(GetPool(), this, "stats", "knopka_stats");
  stats->SetPos(-4.0f, -8.0f);
  stats->SetCaption(Localize("panel_button_stat"), "fonts/buttons_fnt.mvec", 0.65f, 26, kOpaqueWhite);
  stats->SetHandler(&CQuest::OnCommand);
  AddButton(std::move(stats));
  MakeEventManager();
}

CBuild::~CBuild() {
  BeginTeardown();
  if (tutorial_) tutorial_->Clear();
  tutorial_.reset();
  if (IPanel* tools = GetSharedToolsPanel())
    if (tools->GetParent() == this) RemoveChild(tools);
  ReleaseBuildTools(this);
  if (chooser_) {
    if (TWindow* window = chooser_->GetWindow(); window && window->GetParent() == this) RemoveChild(window);
    chooser_.reset();
  }
  if (starCounter_) starCounter_->SaveScorePart();
  miniStats_.reset();
  if (--g_livingBuilds == 0) ResetBuildTools();
}

CBuildPanel* CBuild::BuildPanel() const { return CastByTag<CBuildPanel>(GetPanel()); }

std::string CBuild::GetLocationName() const {
  // Only the map makes builds; one made apart from it (a benchmark, a test) has no location,
  // and its own name, the restaurant's key, stands in.
  const IQuestLocation* location = GetOwner();
  return location ? location->GetName() : GetName();
}

IBuildTasks* CBuild::CurrentTasks() const { return BuildTasksOf(GetCurrentView()); }

const TBatchImage* CBuild::GetLayer(const std::string& key) const {
  if (const TBatchImage* layer = CQuest::GetLayer(key)) return layer;
  if (key.find("tools") == std::string::npos) return nullptr;
  const size_t dot = key.find('.');
  return dot == std::string::npos ? nullptr : FindToolsLayer(key.substr(dot + 1));
}

TBatch* CBuild::GetBatch(const std::string& viewName) const {
  if (TBatch* batch = CQuest::GetBatch(viewName)) return batch;
  return GetToolsAtlas();
}

CBaseEntity* CBuild::FindEntity(const std::string& id) const {
  if (CBaseEntity* found = CQuest::FindEntity(id)) return found;
  IPanel* tools = GetSharedToolsPanel();
  auto* list = tools ? dynamic_cast<IQuestTasks*>(tools->GetContent()) : nullptr;
  return list ? list->FindEntity(id) : nullptr;
}

TWindow* CBuild::GetToolsPanel() const { return GetSharedToolsPanel(); }

TPoint CBuild::GetToolsPanelCursor() const {
  const IPanel* tools = GetSharedToolsPanel();
  return tools ? tools->GetLastMousePoint() : TPoint(0, 0);
}

ICollectPanel* CBuild::GetToolsContent() const {
  IPanel* tools = GetSharedToolsPanel();
  return tools ? tools->GetContent() : nullptr;
}

bool CBuild::IsToolsPanelShown() const {
  IPanel* tools = GetSharedToolsPanel();
  return tools && tools->IsShown();
}

void CBuild::HideToolsPanel() {
  if (IPanel* tools = GetSharedToolsPanel()) tools->Hide();
}

// ---- entering and leaving ---------------------------------------------------------

void CBuild::EnterLocation() {
  if (IPanel* tools = GetSharedToolsPanel()) {
    if (tools->GetParent() != this) AddChild(tools);
    SetToolsOwner(this);
    if (auto* shared = CastByTag<CToolsPanel>(tools)) shared->SetOwnerQuest(this);
  }
  TSettings* settings = GetSettingsStore();
  if (settings && settings->GetUserString(GetName() + "_visted", "").empty()) {
    settings->SetUserString(GetName() + "_visted", "1");
    RunGlobalTest("OnFirstVisit", GetName());
  }
  if (CBuildPanel* panel = BuildPanel())
    if (auto* list = dynamic_cast<CBuildContent*>(panel->GetContent())) list->RecheckVisualTasks();
  if (chooser_ && chooser_->IsOpen()) chooser_->FlashPlay();
  if (FlagFromText(UserString(GetName() + "allow_tools"), false)) EnableToolsButton();
  Events().Fire(false);
  ActivateTaskLists();
  PlayLocationSounds();
  GetQuestServices().setCurrentLocation(this);
}

void CBuild::LeaveLocation() {
  // Leaving mid-save switched screens under the save: it comes back once the save is written.
  if (IsSaving()) {
    CQuest::LeaveLocation();
    return;
  }
  // With closers waiting the build stays open: the tools stay with it (taken away, the
  // build came back toolless).
  if (Events().Closers().empty()) {
    if (IPanel* tools = GetSharedToolsPanel())
      if (tools->GetParent() == this) RemoveChild(tools);
  }
  AllowStatsWhenCompleted();
  FinishEffects();
  CQuest::LeaveLocation();
}

void CBuild::ActivateTaskLists() {
  for (CView* view : views_) {
    if (view->GetType() != "BUILD") continue;
    if (IBuildTasks* tasks = BuildTasksOf(view)) tasks->ActivateNextGroup();
  }
}

void CBuild::EnableToolsButton() {
  if (toolsButton_) toolsButton_->Enable();
}

// ---- views and panels -------------------------------------------------------------

void CBuild::SwitchView(const std::string& name) {
  CQuest::SwitchView(name);
  FrontPanels();
}

void CBuild::FrontPanels() {
  CBuildPanel* panel = BuildPanel();
  if (panel && panel->IsShown()) {
    panel->BringToFront();
  } else if (chooser_ && chooser_->GetWindow() && chooser_->GetWindow()->GetParent() == this) {
    chooser_->GetWindow()->BringToFront();
  }
  if (panel) {
    auto* view = CastByTag<CBuildView>(GetCurrentView());
    SetPanelTasks(view ? view->GetTaskManager() : nullptr);
  }
  if (miniStats_) miniStats_->BringToFront();
}

void CBuild::UpdateMiniStats() {
  TGameProgress* progress = GetGameProgress();
  if (!miniStats_ || !progress) return;
  const std::string location = GetLocationName();
  miniStats_->SetValues(location, progress->GetDailyMoney(location), progress->GetDailyMax(location),
                        progress->GetOrderPrice(location));
}

// ---- commands ---------------------------------------------------------------------

void CBuild::OnCommand(const std::string& name) {
  if (name == "hint") {
    ShowHintArrow();
  } else if (name == "stats") {
    if (!miniStats_) return;
    if (miniStats_->IsShown()) {
      miniStats_->Hide();
    } else {
      miniStats_->Show();
    }
  } else if (name == "tools") {
    if (GetHand()) {
      PushFromHand("true", "true");
      return;
    }
    IPanel* tools = GetSharedToolsPanel();
    if (!tools) return;
    if (tools->IsShown()) {
      tools->Hide();
      return;
    }
    tools->BringToFront();
    CView::ClearBuyMouseOver(GetCurrentView());
    tools->MoveIn();
    if (CBeautyHint* hint = CBeautyHint::Current()) {
      hint->Stop(nullptr);
      hint->Update(0.0f);
    }
  } else if (name == "switch") {
    PushFromHand("true", "");
    Switch("level");
  }
}

void CBuild::OnMenuCommand(const std::string& name) {
  if (name == "map") {
    if (!GetHand()) LeaveLocation();
  } else if (name == "mainmenu") {
    // The restaurant location keeps its build for the whole run: it only leaves the screen.
    // The click alert's hold is let go, or it outlived the screen and blocked the menu's mouse.
    ReleaseClickAlert();
    DetachWindow(this);
    GetQuestServices().goToMainMenu(this);
  }
}

// ---- frame ------------------------------------------------------------------------

void CBuild::Update(float dt) {
  CQuest::Update(dt);
  if (starCounter_) starCounter_->Update(dt);
  for (const auto& button : buttons_) button->Update(dt);
  // The tutorial waits while a fader is on top or an opener event is still to come.
  if (tutorial_ && GetParent() && !GetTopFader() && Events().Openers().empty()) tutorial_->Update();
}

void CBuild::DrawOver() {
  // The star counter is not drawn: its place is only where flying stars land. The
  // buttons lie under the held item and the effects, the tutorial under the alert.
  for (const auto& button : buttons_) button->Draw();
  if (hand_) hand_->Draw();
  DrawEffects();
  DrawBuildTutorial(this);
  DrawClickAlert();
}

// ---- what the build view and its entities ask -------------------------------------

void CBuild::CheckTask(std::string taskId) {
  if (testFlag_) return;
  checkedTasks_.push_back(taskId);
  CheckTaskDone(taskId);
}

void CBuild::ShowNoMoney() {
  ++noMoneyCount_;
  // The counter on screen tells it: the build panel's, else the day chooser's.
  CBuildPanel* panel = BuildPanel();
  if (panel && panel->IsShown()) {
    panel->ShowNoMoney();
  } else if (chooser_) {
    chooser_->ShowNoMoney();
  }
  LogInfo("Build '%s': not enough money", GetName().c_str());
}

bool CBuild::SetPanelTasks(CTaskManager* tasks) {
  tasks_ = tasks;
  if (CBuildPanel* panel = BuildPanel()) {
    panel->AttachTaskManager(tasks);
    // Rubbish sent to the recycle bin must belong to the list the panel shows now.
    SetQuestPanel(panel, panel->GetContent());
  }
  return true;
}
