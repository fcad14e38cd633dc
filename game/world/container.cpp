#include "game/world/container.h"

#include <algorithm>

#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/button_entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "game/world/world_keywords.h"
#include "ui/cursors.h"

namespace {

// The kinds a container makes of its child elements.
bool IsChildKeyword(const std::string& name) {
  static const char* const kKinds[] = {"DRAW", "BUTTON", "ENTITY", "ROTABLE", "CONTAINER", "WIRES", "STRUCTURE"};
  return std::find(std::begin(kKinds), std::end(kKinds), name) != std::end(kKinds);
}

// The script defines the hook somewhere after its very start.
bool DefinesHook(const CEntity& entity, const char* hook) {
  return entity.GetScriptText().find(hook, 1) != std::string::npos;
}

// A value the element's FLAGS carry (a saved entity writes its values there).
std::string SavedFlag(TXmlNode& element, const std::string& name) {
  std::string value;
  for (TXmlNode& child : ChildElements(element))
    if (child.IsName("FLAGS") && value.empty()) value = child.GetAttribute(name);
  element.ResetChildren();
  return value;
}

std::vector<TSafePointer<CBaseEntity*>> Snapshot(const std::vector<CBaseEntity*>& list) {
  return std::vector<TSafePointer<CBaseEntity*>>(list.begin(), list.end());
}

// 0: the entity is nowhere in the container's tree; 1: it is, under no closed lid;
// -1: it is, under a closed one.
int Reach(const CContainer& container, const CBaseEntity* entity) {
  for (CBaseEntity* child : container.Children()) {
    int found = 0;
    if (child == entity) {
      found = 1;
    } else if (auto* inner = CastByTag<CContainer>(child)) {
      found = Reach(*inner, entity);
    }
    if (found != 0) return container.IsOpened() ? found : -1;
  }
  return 0;
}

}  // namespace

CContainer::CContainer(TXmlNode& element, CView* view) : CEntity(element, view) {
  kind_ = "CONTAINER";
  if (FlagFromText(GetValue("opened"), false)) {
    // Opened in the file: clicked over its whole rectangle. Opened by the player and
    // saved: the click mode it had then, or after a reload its see-through parts
    // swallowed the clicks meant for what lies behind them.
    wholeRect_ = SavedFlag(element, "clickmode") == "alpha" ? 0 : 1;
    CEntity::SetValue("clickmode", wholeRect_ ? "full" : "alpha");
  } else {
    CEntity::SetValue("opened", "false");
  }
  CContainer::LoadElements(element);
  CEntity::SetValue("clickmode", wholeRect_ ? "full" : "alpha");
}

CContainer::~CContainer() {
  ClearSafePointers();
  for (CBaseEntity* child : children_) delete child;
  for (CBaseEntity* child : pending_) delete child;
  children_.clear();
  pending_.clear();
}

void CContainer::LoadElements(TXmlNode& element) {
  for (TXmlNode& child : ChildElements(element)) {
    if (!IsChildKeyword(child.name)) continue;
    // The child may walk its own children; the cursor object is this element's.
    CBaseEntity* entity = child.IsName("BUTTON") ? new CButtonEntity(child, view_)
                                                  : CreateEntityByKeyword(child.name, child, view_);
    if (!entity) continue;
    children_.push_back(entity);
    if (child.IsName("BUTTON") && view_) view_->AddEntity(this);
  }
  element.ResetChildren();
  SortChildren();

  const TBatchImage* closed = view_ ? view_->GetLayer(id_) : nullptr;
  closedPicture_ = closed ? std::make_unique<TBatchImage>(*closed)
                          : std::make_unique<TBatchImage>(*model_);
  const std::string openedName = GetValue("opened_tex");
  const TBatchImage* opened = openedName.empty() || !view_ ? nullptr : view_->GetLayer(openedName);
  if (opened) {
    openedPicture_ = std::make_unique<TBatchImage>(*opened);
  } else {
    openedPicture_ = std::make_unique<TBatchImage>(nullptr, "", closedPicture_->x, closedPicture_->y, 0, 0);
    openedPicture_->width = closedPicture_->width;
    openedPicture_->height = closedPicture_->height;
    // Its level too: at level 0 the opened container and its children were sorted and
    // drawn under the scene's other pictures and lost their clicks to them.
    openedPicture_->level = closedPicture_->level;
    openedPicture_->textured = false;
  }
}

void CContainer::SortChildren() {
  std::stable_sort(children_.begin(), children_.end(),
                   [](const CBaseEntity* a, const CBaseEntity* b) { return a->GetLevel() < b->GetLevel(); });
}

// ---- values and pictures ------------------------------------------------------------

void CContainer::SetValue(const std::string& name, const std::string& value) {
  CEntity::SetValue(name, value);
  if (!model_ || name != "opened" || !closedPicture_) return;
  if (FlagFromText(value, false)) {
    SetModel(openedPicture_.get(), true);
    if (!openedPicture_->textured) SetClickMode(true);
  } else if (!FlagFromText(value, true)) {
    SetModel(closedPicture_.get(), true);
    SetClickMode(GetValue("clickmode") == "full");
  }
  if (view_) view_->SortEntities();
}

// ---- input ----------------------------------------------------------------------------

bool CContainer::HitTest(const TPoint& point) const {
  if (CEntity::HitTest(point)) return true;
  if (!IsOpened()) return false;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (auto* child = CastByTag<CEntity>(*it); child && child->HitTest(point)) return true;
  }
  return false;
}

bool CContainer::OnClick(const TPoint& point) {
  TSafePointer<CBaseEntity*> self(this);
  CEntity::OnClick(point);
  if (self.IsNull() || !IsOpened()) return true;
  // A hook may change the children: walk a copy from the top, skipping those gone.
  std::vector<TSafePointer<CBaseEntity*>> snapshot = Snapshot(children_);
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    if (self.IsNull()) break;
    CBaseEntity* child = it->Get();
    if (!child || std::find(children_.begin(), children_.end(), child) == children_.end()) continue;
    if (child->HitTest(point) && child->OnClick(point)) break;
  }
  return true;
}

bool CContainer::OnMouseOver(const TPoint& previous, const TPoint& current) {
  CEntity::OnMouseOver(previous, current);
  if (!HitTest(current)) return false;
  if (IsOpened()) {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
      auto* child = CastByTag<CEntity>(*it);
      if (!child) continue;
      child->OnMouseOver(previous, current);
      if (!child->HitTest(current)) continue;
      const std::string cursor = child->GetValue("cursor");
      if (cursor.empty()) continue;
      if (auto* inner = CastByTag<CContainer>(child)) {
        inner->OnMouseOver(previous, current);
      } else if (GetCursor() != cursor) {
        SetCursor(cursor);
      }
      return true;
    }
  }
  const std::string own = GetValue("cursor");
  const std::string wanted = own.empty() ? "default" : own;
  if (GetCursor() != wanted) SetCursor(wanted);
  return false;
}

// ---- frame ----------------------------------------------------------------------------

void CContainer::Draw() {
  // Like a loose entity's draw, except that a glowing container shows no stars.
  if (CAnimator* animator = GetAnimator()) {
    if (IsDrawn()) {
      animator->Draw();
    } else {
      if (FlagFromText(GetValue("glow_effect"), false)) animator->DrawModel("shine");
      if (FlagFromText(GetValue("shine_effect"), false)) animator->DrawModel("shine");
    }
  }
  if (!IsOpened()) return;
  for (CBaseEntity* child : children_) child->Draw();
}

void CContainer::Update(float dt) {
  CEntity::Update(dt);
  if (!IsOpened()) return;
  std::vector<CBaseEntity*> condemned;
  condemned.swap(pending_);
  for (CBaseEntity* entity : condemned) delete entity;
  // By index: a child that leaves during its update is not touched again.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Update(dt);
}

void CContainer::Save(TXmlNode& node) {
  CEntity::Save(node);
  if (openedPicture_) CEntity::SetValue("opened_tex", openedPicture_->name);
  for (CBaseEntity* child : children_) child->Save(*node.AddChild(child->GetKind()));
}

// ---- the children -----------------------------------------------------------------------

void CContainer::AddChild(CBaseEntity* entity) {
  if (!entity) return;
  children_.push_back(entity);
  CQuestHost* quest = GetQuest();
  if (quest) quest->OnItemPlaced(entity->GetId());
  auto* full = CastByTag<CEntity>(entity);
  if (full) full->SetState(kEntityInView);
  // A child put in answers the pointer as one loaded here does: a cursor or a glow puts
  // it into the view's mouse-over list. Left out, its cursor never showed.
  if (full && view_) {
    const std::string cursor = full->GetValue("cursor");
    if ((!cursor.empty() && cursor != "default") || FlagFromText(full->GetValue("glow_effect"), false))
      view_->AddEntity(full);
  }
  if (quest && full && quest->GetHand() == full) quest->ReleaseHand();
  SortChildren();
}

CBaseEntity* CContainer::FindChild(const std::string& id) const {
  for (CBaseEntity* child : children_) {
    if (child->GetId() == id) return child;
    if (auto* inner = CastByTag<CContainer>(child)) {
      if (CBaseEntity* found = inner->FindChild(id)) return found;
    }
  }
  return nullptr;
}

void CContainer::TakeOut(CBaseEntity* entity, bool condemn) {
  CQuestHost* quest = GetQuest();
  // The held entity is deleted by the quest a frame later, and other children on the next
  // update: a hook may be taking out its own entity, whose script would then run on freed memory.
  if (quest && entity && entity == quest->GetHand()) {
    if (condemn) {
      quest->DeleteHeldEntity();
    } else {
      quest->ReleaseHand();
    }
    return;
  }
  for (CBaseEntity* child : children_) {
    if (child == entity) {
      children_.erase(std::find(children_.begin(), children_.end(), entity));
      if (condemn) pending_.push_back(entity);
      return;
    }
    auto* inner = CastByTag<CContainer>(child);
    if (inner && inner->FindChild(entity->GetId())) {
      inner->TakeOut(entity, condemn);
      return;
    }
  }
}

void CContainer::DeleteChild(CBaseEntity* entity) { TakeOut(entity, true); }

void CContainer::RemoveChild(CBaseEntity* entity) { TakeOut(entity, false); }

bool CContainer::HasPickableChild(std::vector<TSafePointer<CEntity*>>* found) {
  bool any = false;
  for (const TSafePointer<CBaseEntity*>& entry : Snapshot(children_)) {
    auto* child = CastByTag<CEntity>(entry.Get());
    if (!child) continue;
    if (auto* inner = CastByTag<CContainer>(child); inner && inner->IsOpened()) {
      if (inner->HasPickableChild(found)) {
        any = true;
        if (!found) return true;
      }
      continue;
    }
    if (FlagFromText(child->GetValue("block"), false) || !FlagFromText(child->GetValue("pick"), true)) continue;
    // Its Pick test runs its script, which may delete it: a freed child was counted.
    TSafePointer<CEntity*> held(child);
    const bool counts =
        DefinesHook(*child, "function Pick") ? child->CanPick() : FlagFromText(child->GetValue("abs"), false);
    if (!counts || held.IsNull()) continue;
    any = true;
    if (!found) return true;
    found->push_back(held);
  }
  return any;
}

bool CContainer::HasApplicableChild(const std::string& heldId, std::vector<TSafePointer<CEntity*>>* found) {
  bool any = false;
  for (const TSafePointer<CBaseEntity*>& entry : Snapshot(children_)) {
    auto* child = CastByTag<CEntity>(entry.Get());
    if (!child) continue;
    if (auto* inner = CastByTag<CContainer>(child); inner && inner->IsOpened()) {
      if (inner->HasApplicableChild(heldId, found)) {
        any = true;
        if (!found) return true;
      }
      continue;
    }
    if (FlagFromText(child->GetValue("block"), false)) continue;
    TSafePointer<CEntity*> held(child);
    if (!DefinesHook(*child, "function Apply") || !child->CanApply(heldId) || held.IsNull()) continue;
    any = true;
    if (!found) return true;
    found->push_back(held);
  }
  return any;
}

bool IsBehindClosedLid(const std::vector<CBaseEntity*>& entities, const CBaseEntity* entity) {
  for (CBaseEntity* listed : entities) {
    if (listed == entity) return false;
    auto* container = CastByTag<CContainer>(listed);
    const int found = container ? Reach(*container, entity) : 0;
    if (found != 0) return found < 0;
  }
  return false;
}
