/*
 * Runs a view's task list: builds groups of tasks from XML, shows the first unfinished task of the
 * activated groups, and writes what is unfinished back. ActivateGroup appends a group's tasks to
 * visible_, CheckTask marks a finished one gone, and Update then strikes it out, moves on to the
 * next and lets the group complete. The groups own their tasks, while visible_, currentTask_ and
 * currentGroup_ only point into them and must be cleared or reset with them. Load comes first: it
 * sets the view and the animator the rest relies on.
 */
#include "game/quest/tasks/task_manager.h"

#include <cmath>
#include <cstdlib>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/math/float_math.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/panel/action_task.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/quest.h"
#include "game/world/entity.h"
#include "game/world/panel.h"
#include "game/world/task_state.h"
#include "game/world/view.h"
#include "platform/runtime/log.h"

namespace {

constexpr char kManagerFile[] = "effects/taskmanager.xml";
// The task list's area in the build panel.
const TRect kTaskListArea(250, 16, 873, 111);

}  // namespace

// ---- the manager ------------------------------------------------------------------

CTaskManager::CTaskManager() : animator_(std::make_unique<CAnimator>()) {}

CTaskManager::~CTaskManager() {
  // The tasks' animators and scripts go before the panel they may point into.
  visible_.clear();
  currentTask_ = nullptr;
  currentGroup_ = nullptr;
  groups_.clear();
  cash_.clear();
  panel_.reset();
}

// Null while there is no view, or when the view's quest is not a CQuest; callers that use its
// members check for that.
CQuest* CTaskManager::GetQuest() const { return view_ ? dynamic_cast<CQuest*>(view_->GetQuest()) : nullptr; }

// Replaces the whole list. Finished groups are not built at all, and the groups under CASH are
// held back in cash_ until TakeCashGroup asks for them.
void CTaskManager::Load(TXmlNode& taskList, CView* view) {
  visible_.clear();
  groups_.clear();
  cash_.clear();
  view_ = view;
  CQuest* quest = GetQuest();
  animator_ = std::make_unique<CAnimator>();
  animator_->SetTexturePool(quest ? quest->GetPool() : nullptr);
  animator_->Load(kManagerFile, false);
  InstallBuildVisualTasks();
  panel_ = std::make_unique<CBuildContent>(quest ? quest->GetPanel() : nullptr, kTaskListArea);
  // The groups built below place their tasks through GetSlotPos, which reads origin_ and the
  // manager's animation, so both must be ready before them.
  SetListPos(0.0f, 0.0f);
  currentGroup_ = nullptr;
  currentTask_ = nullptr;
  done_ = false;
  // A finished list keeps no groups and no current task, so Update has no task to step.
  if (FlagFromText(taskList.GetAttribute("done"), false)) {
    done_ = true;
    return;
  }
  const std::string curGroup = taskList.GetAttribute("curGroup");
  const std::string curTask = taskList.GetAttribute("curTask");
  for (TXmlNode& child : ChildElements(taskList)) {
    if (child.IsName("TASKGROUP")) {
      if (!FlagFromText(child.GetAttribute("done"), false))
        groups_.push_back(std::make_unique<CTaskGroup>(child, this));
    } else if (child.IsName("CASH")) {
      for (TXmlNode& group : ChildElements(child))
        if (group.IsName("TASKGROUP") && !FlagFromText(group.GetAttribute("done"), false))
          cash_.push_back(std::make_unique<CTaskGroup>(group, this));
      child.ResetChildren();
    }
  }
  taskList.ResetChildren();
  // The OnActivate hook is not run for a group named by curGroup. A curTask that is not empty only
  // keeps the panel from being filled from the task's XML, leaving it to LoadPanel; the current
  // task is still the group's first.
  if (!curGroup.empty()) ActivateGroup(curGroup, false, curTask);
}

// Takes the top-left corner, while pos.h holds the centre: with a size of 200 by 40, (0, 0) gives
// (100, 20). origin_ gets the same value, so the next Update sees no shift and does not move the
// tasks a second time.
void CTaskManager::SetListPos(float x, float y) {
  const TVec2 size = animator_->GetHandleVector("size");
  if (auto* pos = CastByTag<CVectorHandle>(animator_->GetHandle("pos.h")))
    pos->SetValue(TVec2(x + size.x / 2.0f, y + size.y / 2.0f));
  animator_->Update(0.0f);
  origin_ = TVec2(x + size.x / 2.0f, y + size.y / 2.0f);
}

void CTaskManager::Save(TXmlNode& element) {
  if (done_) element.SetAttribute("done", "true");
  // Completed groups are left out, so a group missing from a save counts as finished.
  for (const auto& group : groups_)
    if (!group->IsCompleted()) group->Save(*element.AddChild("TASKGROUP"));
  TXmlNode* cash = element.AddChild("CASH");
  for (const auto& group : cash_)
    if (!group->IsCompleted()) group->Save(*cash->AddChild("TASKGROUP"));
  if (currentGroup_) element.SetAttribute("curGroup", currentGroup_->GetId());
  if (currentTask_) element.SetAttribute("curTask", currentTask_->GetId());
}

void CTaskManager::LoadPanel(TXmlNode& element) {
  if (panel_) panel_->LoadTasks(element);
}

void CTaskManager::SavePanel(TXmlNode& viewElement) {
  if (panel_) panel_->SaveTasks(viewElement);
}

void CTaskManager::DrawTasks() {
  for (CTask* task : visible_)
    if (task->IsShown() && !task->IsDone()) task->Draw();
}

// The old content is cleared first, since LoadTasks is given only this task's work. The XML comes
// from the copy the task made when it was built.
void CTaskManager::LoadPanelFromTask(CTask* task) {
  if (!panel_ || !task) return;
  panel_->ClearTasks();
  panel_->LoadTasks(task->GetElement());
}

// Slots run in a straight line from the list's centre: with origin (100, 20), task_rel_pos (10, 5)
// and task_step (0, 18), slot 2 lies at (110, 61).
TVec2 CTaskManager::GetSlotPos(int n) const {
  const TVec2 rel = animator_->GetHandleVector("task_rel_pos");
  const TVec2 step = animator_->GetHandleVector("task_step");
  return TVec2(origin_.x + rel.x + static_cast<float>(n) * step.x, origin_.y + rel.y + static_cast<float>(n) * step.y);
}

// Only the first unfinished task goes to slot 0 and is shown; those behind it stay hidden until it
// is struck out and Update calls this again.
void CTaskManager::LayoutTasks() {
  for (CTask* task : visible_) {
    if (task->IsDone()) continue;
    task->MoveTo(GetSlotPos(0));
    if (!task->IsShown()) task->Show();
    return;
  }
}

// Adds to visible_ without emptying it: struck-out tasks of earlier groups stay there and are
// passed over by their done state. An unknown id is logged and leaves the current group as it was.
void CTaskManager::ActivateGroup(const std::string& id, bool runOnActivate, const std::string& keepPanel) {
  CTaskGroup* found = nullptr;
  for (const auto& group : groups_)
    if (group->GetId() == id) {
      found = group.get();
      break;
    }
  if (found) {
    currentGroup_ = found;
    // The hook runs before the group's tasks join visible_, so the layout inside OnActivate cannot
    // show them yet; the one at the end does.
    if (runOnActivate) found->OnActivate();
    for (const auto& task : found->Tasks()) visible_.push_back(task.get());
    if (!found->Tasks().empty()) {
      currentTask_ = found->Tasks().front().get();
      if (keepPanel.empty()) LoadPanelFromTask(currentTask_);
    }
  } else {
    LogInfo("Task list: no group '%s' to activate", id.c_str());
  }
  LayoutTasks();
}

// Walks the groups in list order and stops at the first that is started but not completed, so no
// later group starts beside it. Groups that are neither started nor auto are stepped over.
void CTaskManager::ActivateNextGroup() {
  for (const auto& group : groups_) {
    group->RefreshTasks();
    if (group->IsActivated() && !group->IsCompleted()) return;
    if (!group->IsActivated() && !group->IsCompleted() && group->IsAuto()) {
      ActivateGroup(group->GetId(), true, std::string());
      return;
    }
  }
}

// Groups still held back in cash_ do not count.
bool CTaskManager::HasGroup(const std::string& id) const {
  for (const auto& group : groups_)
    if (group->GetId() == id) return true;
  return false;
}

// Moves the first held-back group to the end of the list without activating it; the caller has to
// do that with the id. When none is held back, the id is that of the last group already listed.
std::string CTaskManager::TakeCashGroup() {
  if (!cash_.empty()) {
    groups_.push_back(std::move(cash_.front()));
    cash_.erase(cash_.begin());
  }
  // A list with no group has no id to give: reading its last group read past an empty list.
  if (groups_.empty()) {
    LogError("Task list: a cash group is asked for, but the list has no group");
    return std::string();
  }
  return groups_.back()->GetId();
}

// Tasks of groups still in cash_ are not found.
CTaskManager::CTask* CTaskManager::FindTask(const std::string& id) const {
  for (const auto& group : groups_)
    for (const auto& task : group->Tasks())
      if (task->GetId() == id) return task.get();
  return nullptr;
}

// Looks only at visible tasks not yet struck out. A finished one is merely marked gone here;
// Update strikes it out later, so until then a further call asks the script again and can return
// true again.
bool CTaskManager::CheckTask(const std::string& id) {
  if (panel_) panel_->RecheckVisualTasks();
  for (CTask* task : visible_) {
    if (task->GetId() != id || task->IsDone()) continue;
    if (task->IsTaskDone()) {
      task->SetGone(true);
      return true;
    }
  }
  return false;
}

void CTaskManager::Update(float dt) {
  // pos.h is read before the animator advances at the end of this method, so the tasks follow a
  // moving list one call behind.
  const TVec2 pos = animator_->GetHandleVector("pos.h");
  const float dx = pos.x - origin_.x, dy = pos.y - origin_.y;
  origin_ = pos;
  for (size_t i = 0; i < visible_.size(); ++i) {
    CTask* task = visible_[i];
    if (std::hypot(dx, dy) != 0.0f) task->MoveBy(dx, dy);
    task->Update(dt);
    // Tasks other than the current one just animate; they are struck out when their turn comes.
    if (task != currentTask_) continue;
    const bool animating = panel_ && panel_->IsVisualTaskAnimating();
    // The strike-out waits until the panel's animation and the task's own have ended. While the
    // line is being drawn the task is still playing, so it is not started again.
    if (task->IsGone() && !animating && !task->IsDone()) {
      CAnimator::CAnim* current = task->GetAnimator().GetCurrentAnimation();
      if (!current || !current->IsPlaying()) {
        task->StrikeOut();
        break;
      }
    }
    if (task->IsDone()) {
      // Without a next task currentTask_ stays on the finished one, so this branch runs on each
      // call until another group's tasks arrive.
      if (i + 1 < visible_.size()) {
        currentTask_ = visible_[i + 1];
        LayoutTasks();
        LoadPanelFromTask(currentTask_);
      }
      // Called after each struck-out task, as OnComplete itself checks the rest: in a group of
      // three the first two calls return early and the third completes it.
      if (currentGroup_ && !currentGroup_->IsCompleted()) currentGroup_->OnComplete();
      // currentGroup_ is read afresh because the hook may have activated another group. The list
      // is done only when the completed group is the last and no cash group is held back.
      if (currentGroup_ && currentGroup_->IsCompleted() && !groups_.empty() && groups_.back().get() == currentGroup_ &&
          cash_.empty())
        done_ = true;
      break;
    }
  }
  animator_->Update(dt);
}

// ---- a task -----------------------------------------------------------------------

namespace {

constexpr char kTaskFile[] = "effects/task.xml";

// The path that moves a task's label; null when the animation lacks it, and callers then leave the
// keys alone.
CAnimFunction2D* ReposPath(CAnimator& animator) {
  CAnimator::CAnim* repos = animator.GetAnimation("repos");
  return repos ? CastByTag<CAnimFunction2D>(repos->GetFunction("repos")) : nullptr;
}

void SetText(CAnimator& animator, const std::string& model, const std::string& text) {
  if (auto* label = CastByTag<CText>(animator.GetModel(model))) label->SetText(text);
}

}  // namespace

CTaskManager::CTask::CTask(TXmlNode& element, CTaskManager* manager)
    : manager_(manager), animator_(std::make_unique<CAnimator>()), element_(std::make_unique<TXmlNode>()) {
  id_ = element.GetAttribute("id");
  label_ = element.GetAttribute("label");
  CQuest* quest = manager->GetQuest();
  animator_->SetTexturePool(quest ? quest->GetPool() : nullptr);
  animator_->Load(kTaskFile, false);
  // This copy outlives the loaded document: the panel is filled from it and SaveInto writes it
  // back.
  element_->CopyFrom(element);
  // With several SCRIPT children the last one counts.
  for (TXmlNode& child : ChildElements(element, "SCRIPT")) scriptText_ = child.GetAttribute("content");
  element.ResetChildren();
  if (!scriptText_.empty())
    script_ = std::make_unique<TMScript<CQuestHost>>(quest, &scriptText_, 1, "task '" + id_ + "'");
  // A task saved as gone but not yet struck out is struck out by Update once it is current.
  gone_ = FlagFromText(element.GetAttribute("gone"), false);
}

CTaskManager::CTask::~CTask() = default;

// Puts the task at a point without a glide: with the same value in each key the path stands still.
// The delay moves the "show" event, so that a group's tasks can appear one after another.
void CTaskManager::CTask::Place(float delay, TVec2 point) {
  const std::string text = Localize(label_);
  SetText(*animator_, "itext", text);
  x_ = point.x;
  y_ = point.y;
  if (CAnimator::CAnim* show = animator_->GetAnimation("show"))
    if (CAnimEvent* event = show->GetEvent("show")) event->t = delay;
  if (CAnimFunction2D* path = ReposPath(*animator_))
    EditSplineKeys(path->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
      for (auto& key : keys) key.val = point;
    });
  animator_->RunAnimation("repos");
  animator_->Update(0.1f);
}

void CTaskManager::CTask::MoveTo(TVec2 point) {
  // Starts from the last target, not from where the label is drawn at the moment.
  const TVec2 from(x_, y_);
  if (CAnimFunction2D* path = ReposPath(*animator_))
    EditSplineKeys(path->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
      keys.front().val = from;
      keys.back().val = point;
      // The time follows the distance: from (0, 0) to (30, 40) is 50 units, so the last key is set
      // to 0.5.
      keys.back().t = std::hypot(point.x - from.x, point.y - from.y) / 100.0f;  // 100 units a second
    });
  x_ = point.x;
  y_ = point.y;
  animator_->RunAnimation("repos");
}

// Shifts the task at once with the list. Each key gets the new place, so a glide begun by MoveTo
// is cut short and the task stands at its shifted target.
void CTaskManager::CTask::MoveBy(float dx, float dy) {
  x_ += dx;
  y_ += dy;
  if (auto* pos = CastByTag<CVectorHandle>(animator_->GetHandle("pos.h"))) pos->SetValue(TVec2(x_, y_));
  if (CAnimFunction2D* path = ReposPath(*animator_))
    EditSplineKeys(path->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
      for (auto& key : keys) key.val = TVec2(x_, y_);
    });
  animator_->RunAnimation("repos");
  animator_->Update(0.00001f);
}

void CTaskManager::CTask::Show() {
  shown_ = true;
  animator_->SetAnimation("show");
}

// Only starts the line; the task becomes done in Update when its text has faded.
void CTaskManager::CTask::StrikeOut() {
  animator_->SetAnimation("line");
  animator_->Update(0.001f);
}

void CTaskManager::CTask::Update(float dt) {
  animator_->Update(dt);
  // The name is checked too, so a zero in another animation does not finish the task. The
  // comparison is exact: the "line" animation has to bring the value to 0 itself.
  if (animator_->GetCurrentAnimationName() == "line" && animator_->GetHandleFloat("itext.trans") == 0.0f) done_ = true;
}

// The script's answer is text: a plain task reads it as a flag, a task in stages as a number.
std::string CTaskManager::CTask::AskCheckTasks() {
  CQuest* quest = manager_->GetQuest();
  return quest ? quest->RunGlobal("CheckTasks", id_, "") : std::string("false");
}

// More than a question: when the task is finished, a tool in the hand other than the paint is
// pushed out of it.
bool CTaskManager::CTask::IsTaskDone() {
  if (!FlagFromText(AskCheckTasks(), false)) return false;
  CQuest* quest = manager_->GetQuest();
  if (quest && quest->GetHand() && quest->GetHand()->GetValue("tool_id") != "paint:paint") quest->PushFromHand("", "");
  return true;
}

std::string CTaskManager::CTask::CallScript(const std::string& name, const std::string& argument) {
  // A hook the script does not define answers "false" without a call. The search is by text, so
  // the name must follow "function" and a single space.
  if (!script_ || scriptText_.find("function " + name) == std::string::npos) return "false";
  if (argument.empty()) return script_->CallHook(name, {});
  return script_->CallHook(name, {argument});
}

void CTaskManager::CTask::SaveInto(TXmlNode& group) const {
  TXmlNode* copy = group.AddChild(element_->name);
  // The loaded element may hold "gone" from an earlier save: it is written once, as it
  // stands now (a second one would grow every save and be shadowed by the first on load).
  std::string name, value;
  // NextAttribute goes on from a position kept in the node, so it is rewound before the walk and
  // again after it.
  element_->ResetAttributes();
  while (element_->NextAttribute(name, value))
    if (name != "gone") copy->SetAttribute(name, value);
  element_->ResetAttributes();
  copy->SetAttribute("gone", gone_ ? "true" : "false");
  for (TXmlNode& child : ChildElements(*element_)) WriteElementCopy(child, *copy->AddChild(child.name));
  element_->ResetChildren();
}

// ---- a task in stages -------------------------------------------------------------

CTaskManager::CMajorTask::CMajorTask(TXmlNode& element, CTaskManager* manager) : CTask(element, manager) {
  // Read held to the int range: an absurd "stages" cast to an undefined value.
  stages_ = WholeNumber(element.GetAttribute("stages"));
  inverse_ = FlagFromText(element.GetAttribute("inverse"), false);
  stageFraction_ = 1.0f / static_cast<float>(stages_);  // infinite for no stages; nothing reads it
}

// Also plays "new_task" on the list's own animator, which a plain task does not do.
void CTaskManager::CMajorTask::Show() {
  CTask::Show();
  manager_->GetAnimator().SetAnimation("new_task");
}

// Each check also refreshes the counter. With 5 stages and an answer of "3" the label ends in 2
// and the task goes on; it finishes when the two numbers are equal.
bool CTaskManager::CMajorTask::IsTaskDone() {
  const int finished = WholeNumber(AskCheckTasks());
  // Both numbers come from text and may lie anywhere in the int range: the difference
  // is taken in 64 bits, where it cannot overflow.
  SetText(*animator_, "indicator", Localize("left_stages") + std::to_string(int64_t{stages_} - finished));
  return finished == stages_;
}

// ---- a group ----------------------------------------------------------------------

CTaskManager::CTaskGroup::CTaskGroup(TXmlNode& element, CTaskManager* manager) : manager_(manager) {
  id_ = element.GetAttribute("id");
  activated_ = FlagFromText(element.GetAttribute("activated"), false);
  needLevel_ = WholeNumber(element.GetAttribute("need_level"));
  auto_ = FlagFromText(element.GetAttribute("auto"), false);
  int k = 0;
  for (TXmlNode& child : ChildElements(element)) {
    std::unique_ptr<CTask> task;
    if (child.IsName("TASK") && !FlagFromText(child.GetAttribute("done"), false)) {
      task = std::make_unique<CTask>(child, manager);
    } else if (child.IsName("MAJORTASK") && !FlagFromText(child.GetAttribute("done"), false)) {
      task = std::make_unique<CMajorTask>(child, manager);
    } else if (child.IsName("SCRIPT")) {
      scriptText_ = child.GetAttribute("content");
    }
    if (!task) continue;
    // k counts only the tasks kept, so finished ones leave no gap in the slots. The delays grow by
    // 0.2: the third task gets 0.4 and slot 2.
    task->Place(0.2f * static_cast<float>(k), manager->GetSlotPos(k));
    tasks_.push_back(std::move(task));
    ++k;
  }
  element.ResetChildren();
  taskCount_ = k;
  if (!scriptText_.empty())
    script_ = std::make_unique<TMScript<CQuestHost>>(manager->GetQuest(), &scriptText_, 1, "task group '" + id_ + "'");
}

CTaskManager::CTaskGroup::~CTaskGroup() = default;

void CTaskManager::CTaskGroup::OnActivate() {
  // Set before the hook runs, so that ActivateNextGroup already sees this group as started.
  activated_ = true;
  if (script_ && scriptText_.find("function OnActivate") != std::string::npos) script_->CallHook("OnActivate", {});
  manager_->LayoutTasks();
}

// A group without tasks completes at once. completed_ is set after the hook, so while the hook
// runs the group still counts as unfinished.
void CTaskManager::CTaskGroup::OnComplete() {
  for (const auto& task : tasks_)
    if (!task->IsDone()) return;
  if (script_ && scriptText_.find("function OnComplete") != std::string::npos) script_->CallHook("OnComplete", {});
  completed_ = true;
}

// Each task is asked once more (CheckTasks may put back what the hand holds); finding a
// task finished is left to the script's CheckTask.
void CTaskManager::CTaskGroup::RefreshTasks() {
  for (const auto& task : tasks_)
    if (!task->IsDone()) task->IsTaskDone();
}

// Whether the group was started or starts by itself is not kept: a reloaded group is
// neither, and the room's script goes on to its next group by name.
void CTaskManager::CTaskGroup::Save(TXmlNode& element) const {
  element.SetAttribute("id", id_);
  // Struck-out tasks are left out, which is how a load knows they are finished.
  for (const auto& task : tasks_)
    if (!task->IsDone()) task->SaveInto(element);
  if (!scriptText_.empty()) element.AddChild("SCRIPT")->SetAttribute("content", scriptText_);
}
