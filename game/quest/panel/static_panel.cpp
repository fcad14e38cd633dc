/*
 * Runs a row of owned tasks and a queue of cash tasks that take over freed slots. LoadTasks fills
 * both and then offers the place tasks the entities that CashEntity set aside. MarkDone only
 * starts a task's hiding; a later Update sees the animation end and lets ReplaceWithCash refill
 * the slot. A slot can stay empty after that, so loops over the row test for null. A press or
 * release taken by a task sets handledThisFrame_, which blocks further ones until Update clears
 * it.
 */
#include "game/quest/panel/static_panel.h"

#include <algorithm>

#include "engine/assets/batch.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/panel/entity_compiler.h"
#include "game/quest/panel/entity_task.h"
#include "game/quest/panel/visual_task.h"
#include "game/world/entity.h"
#include "game/world/panel.h"
#include "game/world/script/quest_host.h"
#include "ui/cursors.h"

CStaticPanel::CStaticPanel(IPanel* panel, const TRect& area) : IQuestTasks(panel, area) {}

CStaticPanel::~CStaticPanel() { ClearTasks(); }

void CStaticPanel::ClearTasks() {
  tasks_.clear();
  cash_.clear();
}

// Built anew on each call from raw pointers into the row, so the result is valid only while those
// tasks stay in their slots.
std::vector<CEntityTask*> CStaticPanel::PlaceTasks() const {
  std::vector<CEntityTask*> found;
  for (const auto& task : tasks_)
    if (auto* place = task ? CastByTag<CEntityTask>(task.get()) : nullptr) found.push_back(place);
  return found;
}

// ---- the row ----------------------------------------------------------------------

TPoint CStaticPanel::NextTaskPos(float, float height) const {
  // Centres the card on the middle of the area and cuts off the fraction. With an area from 19 to
  // 109 and a height of 93, the middle is 64 and 64 - 46.5 = 17.5 gives 17.
  const int32_t y =
      static_cast<int32_t>(static_cast<float>(area_.top + (area_.bottom - area_.top) / 2) - height * 0.5f);
  // After the last task of the row; a row whose last slot is empty counts from the last
  // task still standing.
  for (auto it = tasks_.rbegin(); it != tasks_.rend(); ++it) {
    if (!*it) continue;
    return TPoint(static_cast<int32_t>(static_cast<float>((*it)->GetX()) + (*it)->GetSize().x), y);
  }
  return TPoint(area_.left, y);
}

std::unique_ptr<IPanelTask> CStaticPanel::CreatePlaceTask(TXmlNode& element) {
  element.ResetChildren();
  std::unique_ptr<CEntityTask> task;
  if (element.GetAttribute("type") == "create") {
    task = std::make_unique<CEntityCompiler>(this, GetQuest(), element.GetAttribute("id"));
  } else {
    task = std::make_unique<CEntityTask>(this, GetQuest(), element.GetAttribute("id"), CEntityTask::kItemBoxWidth,
                                         CEntityTask::kItemBoxHeight);
  }
  task->Load(element);
  task->Layout();
  // Read after Load and Layout, because the position depends on the finished card's size. The task
  // is not in the row yet, so NextTaskPos measures from the card before it. A cash task gets a
  // position here too, but it is set again when the task moves into the row.
  const TVec2 size = task->GetSize();
  const TPoint at = NextTaskPos(size.x, size.y);
  task->SetPos(at.x, at.y);
  return task;
}

std::unique_ptr<IPanelTask> CStaticPanel::CreateTask(TXmlNode& element) {
  if (element.IsName("PLACE")) return CreatePlaceTask(element);
  // LoadTasks skips an element that yields null, so an unknown kind leaves no empty slot behind.
  return nullptr;
}

void CStaticPanel::LoadTasks(TXmlNode& element) {
  ClearTasks();
  for (TXmlNode& child : ChildElements(element)) {
    // For a CASH element the CreateTask of this class gives null, and the element goes on to the
    // test below, where its children fill the second list.
    if (auto task = CreateTask(child)) tasks_.push_back(std::move(task));
    if (!child.IsName("CASH")) continue;
    for (TXmlNode& waiting : ChildElements(child))
      if (auto task = CreateTask(waiting)) cash_.push_back(std::move(task));
    child.ResetChildren();
  }
  element.ResetChildren();
  std::vector<TSafePointer<CEntity*>> pending;
  // The member is emptied before any entity is offered, so each one is offered once; an entity
  // that no place task takes is not queued again.
  pending.swap(pendingCash_);
  // An entity deleted while it waited to be cashed is skipped: taking it read freed memory.
  for (auto& entity : pending)
    if (entity.IsSet()) TakeEntity(entity.Get());
}

void CStaticPanel::SaveTasks(TXmlNode& element) {
  TXmlNode* current = element.AddChild("CURRENT_PANEL");
  for (const auto& task : tasks_) {
    if (!task || !task->WantsSave()) continue;
    TXmlNode* saved = current->AddChild(task->GetKind());
    // CreatePlaceTask reads this attribute back to choose between CEntityCompiler and a plain
    // CEntityTask.
    saved->SetAttribute("type", CastByTag<CEntityCompiler>(task.get()) ? "create" : "composite");
    task->SaveState(*saved);
  }
  if (cash_.empty()) return;
  // Each waiting task under its own kind, as the row's are, so that loading makes it
  // again.
  TXmlNode* cash = current->AddChild("CASH");
  for (const auto& task : cash_) {
    TXmlNode* saved = cash->AddChild(task->GetKind());
    saved->SetAttribute("type", CastByTag<CEntityCompiler>(task.get()) ? "create" : "composite");
    task->SaveState(*saved);
  }
}

// The id may name a task or an item. True comes back only for a task's name; removing an item
// still answers false. A finished task is hidden only while a cash task waits to follow it,
// otherwise it stays in the row.
bool CStaticPanel::MarkDone(const std::string& id) {
  for (auto& task : tasks_) {
    if (!task || task->GetName() != id) continue;
    if (!cash_.empty()) {
      task->RequestHide();
      task->Hide();
    }
    return true;
  }
  for (CEntityTask* task : PlaceTasks()) {
    if (TPanelItem* item = task->FindItem(id)) task->RemoveItem(item->id);
    // Tested for each place task, not just the one that lost an item, so a task completed earlier
    // can start hiding now that a cash task is there.
    if (task->IsComplete() && !cash_.empty()) {
      task->RequestHide();
      task->Hide();
    }
  }
  return false;
}

bool CStaticPanel::ReplaceWithCash(size_t slot) {
  // The task keeps its slot while replacement is off, and Update asks again on the next frame.
  if (!replacementEnabled_) return false;
  // The position is read before the reset destroys the task; the newcomer takes over the same
  // corner.
  const TPoint at(tasks_[slot]->GetX(), tasks_[slot]->GetY());
  tasks_[slot].reset();
  // Without a cash task the slot stays empty, and the other slots keep their index.
  if (cash_.empty()) return false;
  tasks_[slot] = std::move(cash_.front());
  cash_.erase(cash_.begin());
  tasks_[slot]->SetPos(at.x, at.y);
  tasks_[slot]->Update(0.1f);
  tasks_[slot]->Update(0.1f);
  return true;
}

void CStaticPanel::Update(float dt) {
  for (size_t slot = 0; slot < tasks_.size(); ++slot) {
    IPanelTask* task = tasks_[slot].get();
    if (!task) continue;
    task->Update(dt);
    if (!task->IsShown()) task->Show();
    // The hide animation has to end before the task goes. ReplaceWithCash may destroy the task, so
    // the pointer must not be used after this test. After a replacement the remaining slots wait
    // for the next frame.
    if (task->IsHideRequested() && !task->IsAnimating() && ReplaceWithCash(slot)) break;
  }
  handledThisFrame_ = false;
}

void CStaticPanel::Draw() {
  for (auto& task : tasks_)
    if (task) task->Draw();
}

bool CStaticPanel::IsVisualTaskAnimating() const {
  for (const auto& task : tasks_)
    if (task && CastByTag<IVisualTask>(task.get()) && task->IsAnimating()) return true;
  return false;
}

// ---- input ------------------------------------------------------------------------

bool CStaticPanel::OnMouseDown(const TPoint& point) { return PressRow(point, true); }

// Returns true only if a task took the press. Sending the held entity home still answers false.
bool CStaticPanel::PressRow(const TPoint& point, bool toolsGoHome) {
  if (handledThisFrame_) return false;
  if (!ownerPanel_ || !ownerPanel_->HitTestBack(point)) return false;
  CQuestHost* quest = GetQuest();
  // Read before the tasks see the press, so that only an entity already in the hand can be sent
  // home below.
  CEntity* held = quest ? quest->GetHand() : nullptr;
  for (auto& task : tasks_) {
    if (!task || !task->OnMouseDown(point)) continue;
    handledThisFrame_ = true;
    // The hand is read again because the task may have changed what it holds; the cursor is set
    // only if it differs.
    if (CEntity* now = quest ? quest->GetHand() : nullptr) {
      const std::string cursor = now->GetValue("cursor");
      if (cursor != GetCursor()) SetCursor(cursor);
    }
    return true;
  }
  // An entity with an empty "tool_id" goes home either way; one with a tool id goes only when
  // toolsGoHome is set.
  if (held && area_.Contains(point) && (toolsGoHome || held->GetValue("tool_id").empty())) held->PutBack();
  return false;
}

bool CStaticPanel::OnMouseUp(const TPoint& point) {
  // This is the only false answer: a release that no task takes still returns true.
  if (handledThisFrame_) return false;
  for (auto& task : tasks_) {
    if (!task || !task->OnMouseUp(point)) continue;
    handledThisFrame_ = true;
    break;
  }
  return true;
}

bool CStaticPanel::OnMouseMove(const TPoint& point) {
  for (auto& task : tasks_)
    if (task) task->OnMouseMove(point);
  lastMouse_ = point;
  return true;
}

// ---- items ------------------------------------------------------------------------

bool CStaticPanel::TakeEntity(CEntity* entity) {
  // The tasks are asked in row order and the first one that accepts the entity ends the search.
  for (CEntityTask* task : PlaceTasks())
    if (task->TakeEntity(entity)) return true;
  return false;
}

bool CStaticPanel::HasItem(const std::string& id) const {
  for (const auto& task : tasks_) {
    if (!task) continue;
    if (auto* place = CastByTag<CEntityTask>(task.get()); place && place->FindItem(id)) return true;
    if (auto* visual = CastByTag<IVisualTask>(task.get()); visual && visual->HasItem(id)) return true;
  }
  return false;
}

bool CStaticPanel::Contains(CEntity* entity) const { return entity && HasItem(entity->GetId()); }

// An item with the same id that holds another entity is left alone. The answer is true even when
// no item held the entity.
bool CStaticPanel::Accept(CEntity* entity) {
  for (CEntityTask* task : PlaceTasks()) {
    TPanelItem* item = entity ? task->FindItem(entity->GetId()) : nullptr;
    // Taken to the hand, the entity leaves its item: left there, the panel still showed it.
    if (item && item->entity.Get() == entity) task->ClearItem(*item);
  }
  return true;
}

float CStaticPanel::GetItemScale(CEntity* entity) const {
  for (CEntityTask* task : PlaceTasks()) {
    if (!entity || !task->FindItem(entity->GetId())) continue;
    const TVec2 size = task->GetItemSize(entity->GetId());
    const TBatchImage* layer = entity->GetModel();
    // A sizeless picture keeps its scale: dividing by its zero size made an infinite one.
    if (!layer || layer->width <= 0 || layer->height <= 0) return 1.0f;
    // The larger of the two ratios counts, and a picture is never enlarged. An item size of 60 by
    // 60 and a picture of 120 by 80 give 0.5 and 0.75, so the scale is 0.75.
    return std::min(1.0f,
                    std::max(size.x / static_cast<float>(layer->width), size.y / static_cast<float>(layer->height)));
  }
  // Zero means that no place task lists the entity, while a listed one without a usable picture
  // gets 1.
  return 0.0f;
}

TPoint CStaticPanel::GetItemPos(CEntity* entity) const {
  for (CEntityTask* task : PlaceTasks()) {
    if (!entity || !task->FindItem(entity->GetId())) continue;
    const TVec2 pos = task->GetItemPos(entity->GetId());
    return TPoint(static_cast<int32_t>(pos.x), static_cast<int32_t>(pos.y));
  }
  // Also the answer for an entity that is not listed; FindPlaceFor reports that case through its
  // return value.
  return TPoint(0, 0);
}

// On false the place is left untouched. An item without a normal picture is still found, with
// width and height 0.
bool CStaticPanel::FindPlaceFor(const std::string& itemId, TPanelPlace* place) const {
  for (CEntityTask* task : PlaceTasks()) {
    const TPanelItem* item = task->FindItem(itemId);
    if (!item) continue;
    const TVec2 pos = task->GetItemPos(itemId);
    place->x = pos.x;
    place->y = pos.y;
    place->scale = static_cast<float>(task->GetScale());
    place->width = item->normal ? item->normal->width : 0;
    place->height = item->normal ? item->normal->height : 0;
    return true;
  }
  return false;
}

CEntity* CStaticPanel::FindEntity(const std::string& id) const {
  // A task that lists the id but holds no entity for it does not end the search.
  for (CEntityTask* task : PlaceTasks())
    if (CEntity* held = task->GetItemEntity(id)) return held;
  return nullptr;
}

void CStaticPanel::CollectItemIds(std::vector<std::string>* first, std::vector<std::string>* second,
                                  const TPoint& point) const {
  // The point (0, 0) stands for the whole row: no hit test is made and the tasks get a null point,
  // so they do not filter by position. CollectWaitingIds relies on this.
  const bool anywhere = point.x == 0 && point.y == 0;
  for (const auto& task : tasks_) {
    if (!task) continue;
    if (!anywhere && !task->HitTest(point)) continue;
    task->CollectDone(first, second, anywhere ? nullptr : &point);
  }
}

std::vector<std::string> CStaticPanel::CollectWaitingIds() const {
  std::vector<std::string> first, second;
  CollectItemIds(&first, &second, TPoint(0, 0));
  return second;
}

// ---- the script's ways in ---------------------------------------------------------

void CStaticPanel::CashEntity(CEntity* entity) {
  if (!entity) return;
  for (CEntityTask* task : PlaceTasks())
    if (TPanelItem* item = task->FindItem(entity->GetId())) task->ClearItem(*item);
  // Kept as a safe pointer until the next LoadTasks, since the entity may be deleted in the
  // meantime.
  pendingCash_.emplace_back(entity);
}

void CStaticPanel::AddPlaceItem(const std::string& taskId, const std::string& entityId, const std::string& model) {
  CEntityTask* task = nullptr;
  for (auto& candidate : tasks_) {
    if (!candidate || candidate->GetName() != taskId) continue;
    // The first task of that name decides. If it is not a place task the cast gives null, and a
    // new place task is made under the same name.
    task = CastByTag<CEntityTask>(candidate.get());
    break;
  }
  if (task) {
    TPanelItem* item = task->AddItem(entityId, model, "", true);
    task->ClearItem(*item);
  } else {
    auto made = std::make_unique<CEntityTask>(this, GetQuest(), taskId, CEntityTask::kItemBoxWidth,
                                              CEntityTask::kItemBoxHeight);
    made->AddItem(entityId, model, "", false);
    made->Layout();
    const TVec2 size = made->GetSize();
    const TPoint at = NextTaskPos(size.x, size.y);
    made->SetPos(at.x, at.y);
    // Left unshown so that the list's next Update calls Show on it.
    made->SetShown(false);
    // Taken before the move, because both branches end in the update below.
    task = made.get();
    tasks_.push_back(std::move(made));
  }
  task->Update(0.0f);
}

void CStaticPanel::MoveCashTaskIn(const std::string& id) {
  for (auto it = cash_.begin(); it != cash_.end(); ++it) {
    if ((*it)->GetName() != id) continue;
    // Moved out first, since erasing the entry would otherwise destroy the task.
    std::unique_ptr<IPanelTask> task = std::move(*it);
    cash_.erase(it);
    const TVec2 size = task->GetSize();
    // Worked out before the task joins the row, or NextTaskPos would measure from the task itself.
    // Unlike ReplaceWithCash, this adds a slot at the end and fills no empty one.
    const TPoint at = NextTaskPos(size.x, size.y);
    task->SetPos(at.x, at.y);
    task->Show();
    tasks_.push_back(std::move(task));
    return;
  }
}
