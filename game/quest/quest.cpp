#include "game/quest/quest.h"

#include "engine/app/engine_main.h"
#include "engine/math/logical_screen.h"
#include "engine/settings/settings.h"
#include "engine/sound/music_player.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "game/quest/build.h"
#include "game/quest/panel/quest_panel.h"
#include "game/quest/panel/static_panel.h"
#include "game/quest/quest_functions.h"
#include "game/quest/quest_services.h"
#include "game/world/effects/beauty_hint.h"
#include "game/world/effects/close_modal_effect.h"
#include "game/world/effects/view_arrow.h"
#include "game/world/entity.h"
#include "game/world/movers/entity_mover.h"
#include "game/world/view.h"
#include "game/world/view_tree.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "ui/cursors.h"
#include "ui/window_manager.h"

namespace {

// The music and the ambience of the locations that have their own.
struct TLocationMusic {
  const char* location;
  const char* music;
  const char* environment;  // null: the ambience stops
};

constexpr TLocationMusic kLocationMusic[] = {
    {"uncle", "uncle", nullptr},   {"under", "podval", "under_env"},     {"roof", "par_podgr", "roof_env"},
    {"police", "podval", nullptr}, {"restorator", "par_podgr", nullptr},
};

void PlayLocationMusic(const std::string& location) {
  CMusicPlayer* player = GetMusicPlayer();
  if (!player) return;
  for (const TLocationMusic& entry : kLocationMusic) {
    if (location != entry.location) continue;
    player->PlayMusic(entry.music);
    if (entry.environment) {
      player->PlayEnvironment(entry.environment);
    } else {
      player->StopEnvironment();
    }
    return;
  }
}

}  // namespace

CQuest::CQuest(IQuestLocation* owner) : CQuestHost(std::string()), owner_(owner) {
  panel_ = new CQuestPanel(this);
  tasks_ = static_cast<CQuestPanel*>(panel_)->GetTaskList();
  SetQuestPanel(panel_, tasks_);
  LoadClickAlert();
  panelElement_ = std::make_unique<TXmlNode>("PANEL");
  MakeEventManager();
}

CQuest::CQuest(TContainersOnly) : CQuestHost(std::string()) {}

void CQuest::LoadClickAlert() { clickAlert_.Load(GetPool()); }

void CQuest::MakeEventManager() {
  events_ = std::make_unique<CEventManager>([this](const TEvent& event) { RunPendingAction(event); });
}

CQuest::~CQuest() {
  // Closing: effects deleted now must not report back, and no message window opens.
  BeginTeardown();
  effects_.DeleteAll();
  script_.reset();
  panelElement_.reset();
  events_.reset();
  SetQuestPanel(nullptr, nullptr);
  // The panel's items hold entities of the views: it goes before them, or its items
  // would hold freed entities while it is torn down.
  if (panel_ && panel_->GetParent() == this) RemoveChild(panel_);
  delete panel_;
  panel_ = nullptr;
  tasks_ = nullptr;
}

void CQuest::SetPanel(IPanel* panel) {
  if (panel_) {
    if (panel_->GetParent() == this) RemoveChild(panel_);
    delete panel_;
  }
  panel_ = panel;
  tasks_ = panel_ ? dynamic_cast<IQuestTasks*>(panel_->GetContent()) : nullptr;
  if (panel_) AddChild(panel_);
  SetQuestPanel(panel_, tasks_);
}

// ---- the scene --------------------------------------------------------------------

CBaseEntity* CQuest::FindEntity(const std::string& id) const {
  if (hand_ && hand_->GetId() == id) return hand_;
  for (CView* view : views_)
    if (CBaseEntity* found = view->FindEntity(id)) return found;
  // On its way only an entity flying home is found, not one another effect carries.
  for (CBaseEffect* effect : effects_.Live()) {
    CEntity* carried = CastByTag<CEntityMover>(effect) ? effect->GetCarriedEntity() : nullptr;
    if (carried && carried->GetId() == id) return carried;
  }
  // The view being loaded, for lookups made while its entities are read.
  if (recentView_)
    if (CBaseEntity* found = recentView_->FindEntity(id)) return found;
  return tasks_ ? tasks_->FindEntity(id) : nullptr;
}

CView* CQuest::GetView(const std::string& name) const {
  if (CView* view = CQuestHost::GetView(name)) return view;
  return recentView_ && recentView_->GetName() == name ? recentView_ : nullptr;
}

void CQuest::EnterLocation() {
  TSettings* settings = GetSettingsStore();
  if (settings && settings->GetUserString(GetName() + "_visted", "").empty()) {
    settings->SetUserString(GetName() + "_visted", "1");
    RunGlobalTest("OnFirstVisit", GetName());
  }
  if (settings) settings->SetUserString("active_quest", GetName());
  events_->Fire(false);
  PlayLocationMusic(GetName());
  GetQuestServices().setCurrentLocation(this);
}

void CQuest::LeaveLocation() {
  // A leave asked for by a hook that runs while the quest saves waits for the save's end:
  // leaving now would delete the views the save is still walking.
  if (saving_) {
    leaveAfterSave_ = true;
    return;
  }
  if (TSettings* settings = GetSettingsStore()) settings->SetUserString("active_quest", "");
  if (!events_->Closers().empty()) {
    events_->Fire(true);
    return;
  }
  // The alert's hold is let go on leaving: it outlived the quest and kept the map's mouse blocked.
  ReleaseClickAlert();
  GetQuestServices().leaveToMap(this);
}

void CQuest::OnCommand(const std::string& name) {
  if (name == "menu") {
    PushFromHand("true", "true");
    GetQuestServices().openPauseMenu(this);
  } else if (name == "hint") {
    ShowHintArrow();
  }
}

void CQuest::OnMenuCommand(const std::string& name) {
  if (name != "mainmenu") return;
  ReleaseClickAlert();  // or its hold outlived the quest and blocked the menu's mouse
  GetQuestServices().goToMainMenu(this);
  CloseWindow(this);
}

void CQuest::DeleteObj(std::string id) {
  if (testFlag_) return;
  CBaseEntity* entity = FindEntity(id);
  if (!CastByTag<CDrawableEntity>(entity)) return;
  if (CastByTag<CEntity>(entity)) {
    if (entity == hand_) {
      if (tasks_) tasks_->MarkDone(id);
      DeleteHand();
      return;
    }
    if (entity->GetLocation() == kEntityInPanel && tasks_) {
      tasks_->MarkDone(id);
      // The item that held it has let it go; nothing else finds it now, so it is freed
      // with the quest instead of leaking (it may be running the hook that deletes it).
      if (FindEntity(id) != entity) {
        condemned_.push_back(entity);
        return;
      }
    }
  }
  CQuestHost::DeleteObj(id);
}

void CQuest::OnItemPlaced(const std::string& id) {
  if (tasks_) tasks_->MarkDone(id);
}

bool CQuest::ShowHintArrow() {
  CView* view = childView_ ? childView_ : currentView_;
  if (!view) return false;
  std::vector<std::string> waiting = tasks_ ? tasks_->CollectWaitingIds() : std::vector<std::string>();
  if (hand_) {
    testFlag_ = true;
    const bool marked = view->ShowApplyHint(hand_->GetId(), false);
    hand_->PutBack();
    testFlag_ = false;
    // True only when a marker was placed: a hint entity acts on the answer, and nothing
    // here may take the held item.
    return marked;
  }
  testFlag_ = true;
  bool found = false;
  std::vector<std::string> left = waiting;
  while (!found && !left.empty()) {
    const auto index = static_cast<size_t>(RandomFloat(0.0f, static_cast<float>(left.size() - 1)));
    found = view->ShowApplyHint(left[index], false);
    if (!found) left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
  }
  if (!found) found = view->ShowPickHint(false);
  if (found) {
    testFlag_ = false;
    if (auto* panel = CastByTag<CQuestPanel>(panel_)) panel->PressHint();
    return true;
  }
  if (!CViewArrow::Current() && !CastByTag<CBuild>(this)) ShowArrowToNextView(*this, *view, waiting);
  testFlag_ = false;
  return false;
}

// ---- effects ----------------------------------------------------------------------

void CQuest::SetModalEffect(CBaseEffect* effect) {
  CBaseEffect* modal = GetModalEffect();
  if (modal && !modal->IsFinished()) CloseModalEffect();
  effects_.Add(effect);
  effects_.SetModal(effect);
  if (TWindow* window = effect ? effect->GetWindowPart() : nullptr) AddChild(window);
}

// The purchase confirmation closes itself; other modal effects play "close".
void CQuest::CloseModalEffect() {
  CQuestHost::CloseModalEffect();
  ::CloseModalEffect(GetModalEffect());
}

void CQuest::FinishEffects() { effects_.FinishAll(); }

// ---- the script -------------------------------------------------------------------

void CQuest::RegisterScriptFunctions(TScriptPool& pool) { RegisterQuestFunctions(pool, this); }

std::string CQuest::RunGlobal(std::string name, std::string argument1, std::string argument2) {
  if (!ScriptHasHook(scriptText_, name) || !script_ || !script_->Pool()) return "false";
  TScriptPool& pool = *script_->Pool();
  if (!argument1.empty()) {
    pool.PushArg(argument1);
    if (!argument2.empty()) pool.PushArg(argument2);
  }
  return pool.CallFunction(name, true);
}

bool CQuest::RunGlobalTest(const std::string& name, const std::string& argument1, const std::string& argument2) {
  return FlagFromText(RunGlobal(name, argument1, argument2), false);
}

// ---- frame ------------------------------------------------------------------------

void CQuest::Update(float dt) {
  CQuestHost::Update(dt);  // the effects, then the held entity
  clickAlert_.Update(dt);
  ShowModalWindow();
  // A content file refused on loading (the room's own, an effect's) is told over the
  // quest once nothing else is shown: else the player has only a black room.
  if (GetTopWindow() == this && !GetTopFader() && !HasPendingEvent()) GetQuestServices().tellRefusedContent(this);
}

void CQuest::DrawOver() {
  CQuestHost::DrawOver();
  DrawClickAlert();
}

void CQuest::DrawClickAlert() {
  // A dialog over the quest stops the quest's updates, and with them the alert's
  // clock: it must not wait for its answer with the mouse held.
  TWindow* exclusive = GetExclusiveWindow();
  if (exclusive && exclusive != this) clickAlert_.Release();
  clickAlert_.Draw();
}

void CQuest::MultiClickAlert() {
  int x = 0, y = 0;
  GetCursorPosition(&x, &y);
  clickAlert_.OnClick(x, y, 0, 0, kScreenWidth, kQuestPanelTop);
}

void CQuest::ReleaseClickAlert() { clickAlert_.Release(); }
