/*
 * Loads, runs and saves the scene of the build mode. The constructor sets up the fade and the
 * flags, then LoadView turns the child elements into entities and, once they exist, loads the task
 * list. Entities that need care are collected in beauty_ while loading; Update lets
 * ShowNextBeautyHint go through them one by one, and BeautyDone takes them off. A click is offered
 * in turn to the quest's buttons, the entities, the open panels and the current hint.
 */
#include "game/world/build_view.h"

#include <algorithm>

#include "anim/core/handle.h"
#include "engine/assets/batch.h"
#include "engine/math/logical_screen.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/arrow.h"
#include "game/world/buy_entity.h"
#include "game/world/effects/beauty_hint.h"
#include "game/world/entity_observer.h"
#include "game/world/script/quest_host.h"
#include "game/world/task_state.h"
#include "platform/runtime/log.h"
#include "ui/buttons/ibutton.h"

namespace {
constexpr float kDarkenedOpacity = 0.4f;
}  // namespace

CBuildView::CBuildView(TXmlNode& element, CQuestHost* quest) {
  quest_ = quest;
  if (quest_) quest_->SetViewUnderConstruction(this);
  SetName(element.GetAttribute("name"));
  type_ = element.GetAttribute("type");
  kind_ = "BUILD";
  if (quest_ && !quest_->IsBuildMode())
    LogError("Build view '%s': its quest '%s' is no build mode; it has no build panel or task list to serve",
             GetName().c_str(), quest_->GetName().c_str());
  // LoadView ends with an update that uses fade_, so the animator has to exist before LoadView is
  // called.
  fade_ = std::make_unique<CAnimator>();
  fade_->SetTexturePool(quest_ ? quest_->GetPool() : nullptr);
  fade_->Load("effects/fade_view.xml", false);
  SetRect(kScreenRect);
  UpdateRect();
  atlas_ = quest_ ? quest_->GetBatch(GetName()) : nullptr;
  std::string name, value;
  element.ResetAttributes();
  while (element.NextAttribute(name, value)) {
    if (name != "id") SetFlag(name, value);
  }
  element.ResetAttributes();
  LoadView(element, quest);

  // A view that loads already darkened gets its opacity directly: Fade(true) would find the flag
  // at "true" and return without doing anything.
  if (FlagFromText(GetFlag("fade"), false)) {
    if (CFloatHandle* trans = AsFloatHandle(fade_->GetHandle("trans.h"))) {
      trans->SafePointers().ClearAll();
      trans->SetValue(kDarkenedOpacity);
    }
  }
  const std::string tex = element.GetAttribute("tex");
  // A "tex" that names no layer is logged and leaves no background, rather than copying a
  // null layer; the view still opens.
  if (const TBatchImage* layer = GetLayer(tex)) {
    layer->CopyWithPic(background_);
  } else {
    LogError("Build view '%s': no layer '%s' for its background; it has none", GetName().c_str(), tex.c_str());
  }
  const std::string back = element.GetAttribute("back");
  // A "back" layer is optional, so unlike "tex" a missing one is passed over without a log entry.
  if (!back.empty()) {
    if (const TBatchImage* layer = GetLayer(back)) layer->CopyWithPic(back_);
  }
  buttonDown_ = false;
  // Update shows beauty hints only at a count of 0, so starting at 1 holds them back until the
  // count is brought down.
  unplacedCount_ = 1;
}

CBuildView::~CBuildView() {
  fade_.reset();
  tasks_.reset();
  beauty_.clear();
}

// ---- loading and saving -----------------------------------------------------------

void CBuildView::CreateEntities(TXmlNode& element) {
  if (element.IsName("SCRIPT")) {
    LoadScript(element, quest_);
    return;
  }
  // Both elements are only copied here. The task list is loaded with this view as its argument, so
  // LoadView waits until the entities exist, wherever these elements stand among the children.
  if (element.IsName("CURRENT_PANEL") || element.IsName("TASKLIST")) {
    auto copy = std::make_unique<TXmlNode>();
    copy->CopyFrom(element);
    (element.IsName("TASKLIST") ? taskListElement_ : currentPanelElement_) = std::move(copy);
    return;
  }
  CBaseEntity* entity = CreateBuildEntityByKeyword(element.name, element, this);
  if (!entity) return;
  entities_.push_back(entity);
  if (auto* arrow = CastByTag<CArrow>(entity)) arrows_.push_back(arrow);
  auto* full = CastByTag<CEntity>(entity);
  // Only a CEntity can go on the beauty list; an entity of another kind is already in entities_
  // and needs nothing more.
  if (!full) return;
  bool needy = false;
  if (element.IsName("OBSERVER")) {
    needy = !FlagFromText(full->GetValue("done"), false);
  } else if (element.IsName("ENTITY")) {
    // A plain ENTITY needs care in one case only: this id in this quest.
    needy = full->GetId() == "rose4" && quest_ && quest_->GetName() == "joe";
  } else if (element.IsName("CLEANER")) {
    needy = CleanSpotNeedsCare(*full);
  }
  if (needy) beauty_.emplace_back(full);
}

void CBuildView::LoadView(TXmlNode& element, CQuestHost* quest) {
  ForEachFlag(element, [this](const std::string& name, const std::string& value) { SetFlag(name, value); });
  for (TXmlNode& child : ChildElements(element)) CreateEntities(child);
  element.ResetChildren();

  if (taskListElement_) {
    // Without a quest a CKeptTaskList takes the element in, so SaveView still has a list to write.
    tasks_ = quest ? quest->CreateTaskList() : std::make_unique<CKeptTaskList>();
    tasks_->Load(*taskListElement_, this);
    if (!quest || !quest->SetPanelTasks(GetTaskManager()))
      LogError("Build view '%s': no build panel takes its task list", GetName().c_str());
    if (currentPanelElement_) tasks_->LoadPanel(*currentPanelElement_);
  }
  taskListElement_.reset();
  currentPanelElement_.reset();
  SetAllowExit(FlagFromText(GetFlag("allow_exit"), true));
  SortEntities();
  CBuildView::Update(0.0f);
}

void CBuildView::SaveView(TXmlNode& element) {
  CView::SaveView(element);
  if (!tasks_) return;
  tasks_->Save(*element.AddChild("TASKLIST"));
  // SavePanel gets the view's own element, not the TASKLIST child, since CreateEntities looks for
  // CURRENT_PANEL among the view's children.
  tasks_->SavePanel(element);
}

CTaskManager* CBuildView::GetTaskManager() const { return tasks_ ? tasks_->AsTaskManager() : nullptr; }

// ---- frame ------------------------------------------------------------------------

void CBuildView::Update(float dt) {
  CView::Update(dt);
  if (tasks_) tasks_->Update(dt);
  // A view that is loaded but not the current one starts no hints.
  if (unplacedCount_ == 0 && quest_ && quest_->GetCurrentView() == this) ShowNextBeautyHint();
  fade_->Update(dt);
}

void CBuildView::DrawScene() {
  CView::DrawScene();
  // The score is drawn before the fade, so the fade darkens it along with the scene.
  if (CAnimator* score = quest_ ? quest_->GetScoreAnimator() : nullptr) score->Draw();
  fade_->Draw();
}

void CBuildView::OnOpen() {
  if (TWindow* tools = quest_ ? quest_->GetToolsPanel() : nullptr; tools && tools->GetParent()) tools->BringToFront();
  // Said out loud, not passed over: a build view without its task list or a panel to
  // show it leaves the player no way to know what is left to do.
  if (!tasks_) {
    LogError("Build view '%s' opens without a task list", GetName().c_str());
  } else if (quest_ && !quest_->SetPanelTasks(GetTaskManager())) {
    LogError("Build view '%s': no build panel takes its task list", GetName().c_str());
  }
  CallScriptFunction("OnOpen", "");
}

// ---- the fade and the beauty list -------------------------------------------------

void CBuildView::Fade(bool on) {
  const char* wanted = on ? "true" : "false";
  // The texts are compared, not their meaning: a flag of "1" is not "true", so Fade(true) would
  // still play "show" and then store "true".
  if (GetFlag("fade") == wanted) return;
  fade_->SetAnimation(on ? "show" : "hide");
  SetFlag("fade", wanted);
}

std::vector<CEntity*> CBuildView::BeautyList() const {
  std::vector<CEntity*> list;
  // An entry whose entity has gone is not filtered out, so callers must expect it in the list.
  for (const TSafePointer<CEntity*>& entry : beauty_) list.push_back(entry.Get());
  return list;
}

void CBuildView::BeautyDone(CEntity* entity) {
  if (entity) {
    // Entries are matched by id, not by pointer, and only the first match is removed.
    auto found = std::find_if(beauty_.begin(), beauty_.end(), [&](const TSafePointer<CEntity*>& entry) {
      return entry.IsSet() && entry->GetId() == entity->GetId();
    });
    if (found != beauty_.end()) {
      (*found)->SetValue("beauty_done", "true");
      beauty_.erase(found);
    }
  }
  // The hint is told even when the entity is null or was not on the list.
  if (CBeautyHint* hint = CBeautyHint::Current()) hint->Stop(entity);
}

void CBuildView::ShowNextBeautyHint() {
  if (!quest_ || quest_->GetHand() || quest_->IsToolsPanelShown() || quest_->HasPendingEvent()) return;
  if (CBeautyHint::Current()) return;
  // Each pass removes the first entry, so the loop ends. Finished and gone entities are dropped
  // for good, while the one that gets the hint returns to the end: A, B, C becomes B, C, A.
  while (!beauty_.empty()) {
    // pop_front destroys the list's entry, so a copy is taken first.
    TSafePointer<CEntity*> first = beauty_.front();
    beauty_.pop_front();
    if (first.IsSet() && FlagFromText(first->GetValue("beauty_done"), false)) continue;
    // A needy entity that has gone drops out here too: it cannot be cared for, and its
    // hint would show a "?" over nothing.
    if (first.IsNull()) continue;
    quest_->AddEffect(new CBeautyHint(first.Get()));
    beauty_.push_back(first);
    return;
  }
}

// ---- input ------------------------------------------------------------------------

bool CBuildView::OnMouseDown(const TPoint& point) {
  // This comes before the once-per-frame check, so a second click in the same frame still closes a
  // modal effect.
  if (quest_) quest_->CloseModalEffect();
  if (clickedThisFrame_) return true;
  clickedThisFrame_ = true;
  if (quest_ && quest_->OfferToButtons(&IButton::OnMouseDown, ToScreenPoint(point))) return true;
  // The switch does not use up the click, which goes on to the entities.
  if (FlagFromText(GetFlag("fade"), false) && quest_) quest_->Switch("quest");
  if (ClickEntities(point)) return true;
  if (!quest_) return true;
  // A click that hit no entity closes the tools panel, except during a tutorial, when the panel
  // stays open.
  if (!quest_->IsTutorialRunning() && quest_->IsToolsPanelShown()) quest_->HideToolsPanel();
  if (quest_->IsMiniStatsShown()) quest_->HideMiniStats();
  if (CBeautyHint* hint = CBeautyHint::Current()) return ShowBeautyHint(hint, point);
  if (!quest_->GetHand()) quest_->MultiClickAlert();
  return true;
}

bool CBuildView::OnMouseUp(const TPoint& point) {
  CView::OnMouseUp(point);
  return true;
}

void CView::ClearBuyMouseOver(CView* view) {
  if (!view) return;
  for (CEntity* entity : view->MouseOverEntities()) {
    // With both points at (0, 0) an offer behaves as if the pointer had left it, provided its
    // picture does not cover that corner.
    if (auto* buyable = CastByTag<CBuyEntity>(entity)) buyable->OnMouseOver(TPoint(0, 0), TPoint(0, 0));
  }
}
