// The moves of an entity between its places: the view, the player's hand, the quest
// panel, the build's tools panel and the flights between them. An entity in flight is
// in no view: the mover that carries it holds it and hands it over or uses it up.

#include "engine/app/input_event.h"
#include "game/world/collect_panel.h"
#include "game/world/construct_view.h"
#include "game/world/container.h"
#include "game/world/entity.h"
#include "game/world/movers/entity_mover.h"
#include "game/world/movers/recycle_mover.h"
#include "game/world/movers/star_mover.h"
#include "game/world/movers/tool_mover.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "platform/runtime/log.h"
#include "ui/cursors.h"
#include "ui/window_manager.h"

namespace {

// A window's stored cursor point on the screen.
TPoint PanelPointOnScreen(const TWindow* window, const TPoint& point) {
  if (!window) return point;
  TPoint screen = window->ToScreen(point);
  screen.x += window->GetAbsRect().left;
  screen.y += window->GetAbsRect().top;
  return screen;
}

}  // namespace

void CEntity::SwapToCarriedPicture() {
  if (!model_ || !view_ || model_->name != modelName_) return;
  if (const TBatchImage* carried = view_->GetLayer(modelName_ + "_c")) SetModel(carried, false);
}

void CEntity::TakeToHand() {
  CQuestHost* quest = GetQuest();
  if (!quest) return;
  TSafePointer<CEntity*> self(this);
  // Only another held entity goes back: putting back the very entity being taken would
  // send it home in the middle of its own take.
  if (CEntity* held = quest->GetHand(); held && held != this) held->PutBack();
  // A held entity that no panel took stays in the hand, and this one where it is:
  // taking this one anyway would drop the held item, lost to every panel.
  if (self.IsNull() || (quest->GetHand() && quest->GetHand() != this)) return;

  TPoint start(0, 0);
  if (location_ == kEntityInPanel) {
    start = PanelPointOnScreen(quest->GetQuestPanel(), quest->GetQuestPanelCursor());
    if (ICollectPanel* content = quest->GetQuestPanelContent()) content->Accept(this);
  } else if (location_ == kEntityInTools) {
    start = PanelPointOnScreen(quest->GetToolsPanel(), quest->GetToolsPanelCursor());
    // A tool acts on the quest that is open now; a top window that is no quest leaves
    // the tool's script as it was (that window has no view to lend: using it as a quest would crash).
    if (auto* top = CastByTag<CQuestHost>(GetTopWindow())) {
      if (top->GetCurrentView()) view_ = top->GetCurrentView();
      if (script_ && script_->Pool()) RegisterHostScriptFunctions(*script_->Pool(), top);
      quest = top;
    }
  } else if (location_ == kEntityInView) {
    if (view_) start = view_->ToScreenPoint(view_->GetLastMousePoint());
    Detach();
    SwapToCarriedPicture();
    if (view_ && view_->GetType() != "CONSTRUCT") {
      if (ICollectPanel* content = quest->GetQuestPanelContent()) content->AddEntity(this);
    }
  }
  DragCentreTo(start.x, start.y);
  SetState(kEntityInHand);
  quest->TakeIntoHand(this);

  int x = 0, y = 0;
  GetCursorPosition(&x, &y);
  TInputEvent move;
  move.type = TInputEvent::MouseMove;
  move.x = x;
  move.y = y;
  quest->RouteEvent(move);
  if (self.IsSet() && quest->GetHand() == this) quest->GetHand()->Update(0.0f);
  if (self.IsSet()) Update(0.0f);
}

void CEntity::PutBack() {
  CQuestHost* quest = GetQuest();
  if (!quest) return;
  ICollectPanel* questContent = quest->GetQuestPanelContent();
  ICollectPanel* toolsContent = quest->GetToolsContent();

  if (location_ == kEntityInHand) {
    if (questContent && questContent->TakeEntity(this)) {
      if (quest->GetHand() == this) quest->ReleaseHand();
      SetState(kEntityInPanel);
      return;
    }
    // Neither panel takes it (a plain quest has no tools panel): it stays in the hand.
    if (!toolsContent || !toolsContent->Contains(this)) return;
    if (quest->GetHand() == this) quest->ReleaseHand();
    if (quest->IsToolsPanelShown()) {
      toolsContent->TakeEntity(this);
      SetState(kEntityInTools);
    } else {
      auto* mover = new CToolMover(this);
      quest->AddEffect(mover);
      // A mover that landed at once has already set the state: marking it flying now would
      // leave the tool stuck in flight.
      if (!mover->IsFinished()) SetState(kEntityFlying);
    }
    return;
  }
  if (location_ != kEntityInView && location_ != kEntityInPanel && location_ != kEntityInTools) return;

  TWindow* homePanel = nullptr;
  ICollectPanel* home = nullptr;
  if (questContent && questContent->Contains(this)) {
    homePanel = quest->GetQuestPanel();
    home = questContent;
  } else if (toolsContent && toolsContent->Contains(this)) {
    homePanel = quest->GetToolsPanel();
    home = toolsContent;
  } else {
    return;
  }
  if (location_ != kEntityInTools) SwapToCarriedPicture();
  if (location_ == kEntityInView) Detach();
  home->AddEntity(this);
  FlyHome(homePanel, home);
}

void CEntity::FlyHome(TWindow* panel, ICollectPanel* content) {
  CQuestHost* quest = GetQuest();
  auto* mover = new CEntityMover(this, "effects/entity_fly2.xml", panel, content);
  SetState(kEntityFlying);
  if (quest) {
    quest->AddEffect(mover);
    mover->Start();
  } else {
    delete mover;
  }
}

void CEntity::PutToView(const std::string& viewName) {
  CQuestHost* quest = GetQuest();
  CView* target = quest ? quest->GetView(viewName) : nullptr;
  // A name that names no view leaves the entity where it is.
  if (!target) return;
  // Out of the old view first: left in both lists it would be deleted by both views.
  if (location_ == kEntityInView && view_) Detach();
  SetState(kEntityInView);
  if (quest->GetHand() == this) quest->ReleaseHand();
  target->PlaceEntity(this);
  view_ = target;
}

void CEntity::GlueOn(const std::string& itemId) {
  CQuestHost* quest = GetQuest();
  auto* item = quest ? CastByTag<CEntity>(quest->FindEntity(itemId)) : nullptr;
  if (!item || !view_) return;
  TPoint at = item->GetEntityPartPos();
  at.x -= view_->GetAbsRect().left;
  at.y -= view_->GetAbsRect().top;
  at = view_->FromScreen(at);
  if (const auto* closeUp = CastByTag<CConstruct>(view_)) at = closeUp->KeepWholeInside(*item, at);
  item->DragCentreTo(at.x, at.y);
  const std::string containerId = item->GetValue("cont");
  if (containerId.empty()) {
    item->PutToView(view_->GetName());
    return;
  }
  auto* container = CastByTag<CContainer>(view_->FindEntity(containerId));
  auto* itemAsContainer = CastByTag<CContainer>(item);
  // Glued onto itself or into its own child, the item would contain itself and every
  // walk over its children would recurse without end.
  if (!container || container == item || (itemAsContainer && itemAsContainer->FindChild(containerId))) {
    LogError("GlueOn: '%s' is bound for '%s', which is no container of view '%s'; it stays where it is",
             itemId.c_str(), containerId.c_str(), view_->GetName().c_str());
    return;
  }
  // Out of its old place first: the hand lets go in AddChild, a view or container here;
  // left in both, it would be deleted twice.
  if (item != quest->GetHand() && item->GetLocation() == kEntityInView) item->Detach();
  // The container's view: with its old view the item could not be deleted from the one
  // that holds it.
  item->SetView(container->GetView());
  container->AddChild(item);
}

void CEntity::StarFly() {
  CQuestHost* quest = GetQuest();
  if (!quest) return;
  auto* mover = new CStarMover(this, "effects/star_fly.xml");
  location_ = kEntityFlying;  // "state" keeps what it was
  Detach();
  quest->AddEffect(mover);
  mover->Start();
}

void CEntity::MoveToRecycle() {
  CQuestHost* quest = GetQuest();
  ICollectPanel* content = quest ? quest->GetQuestPanelContent() : nullptr;
  if (!content || !content->Contains(this)) return;
  if (view_ && model_) {
    if (const TBatchImage* carried = view_->GetLayer(modelName_ + "_c")) SetModel(carried, false);
  }
  auto* mover = new CRecycleMover2(this, "effects/break.xml");
  quest->DeleteObj(id_ + "_shad");
  location_ = kEntityFlying;
  Detach();
  quest->AddEffect(mover);
  mover->Start();
}
