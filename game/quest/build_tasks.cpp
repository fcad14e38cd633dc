/*
 * Gives the build mode its view of a task list without tying it to the task manager. BuildTasksOf
 * sends each request to an installed lookup or, when there is none, to the built-in path, which
 * casts to a build view and wraps its task manager in an adapter. The adapters are kept in a
 * static map and owned here, so callers must not delete them.
 */
#include "game/quest/build_tasks.h"

#include <map>
#include <memory>

#include "game/quest/panel/build_content.h"
#include "game/quest/tasks/task_manager.h"
#include "game/world/build_view.h"

namespace {

// A function-local static is built on first use, so a lookup can be installed even during another
// file's static initialization.
TBuildTasksLookup& Lookup() {
  static TBuildTasksLookup lookup;
  return lookup;
}

// A build view's task manager as the build asks it.
class CTaskManagerTasks : public IBuildTasks {
 public:
  explicit CTaskManagerTasks(CTaskManager* manager) : manager_(manager) {}

  bool HasGroup(const std::string& id) override { return manager_->HasGroup(id); }
  std::string TakeCashGroup() override { return manager_->TakeCashGroup(); }
  bool HasCashGroups() override { return !manager_->CashGroups().empty(); }
  TaskState FindTask(const std::string& id) override {
    CTaskManager::CTask* task = manager_->FindTask(id);
    if (!task) return TaskState::kUnknown;
    // Done and gone both count as finished, so kOpen means the task is neither.
    return task->IsDone() || task->IsGone() ? TaskState::kFinished : TaskState::kOpen;
  }
  bool CheckTask(const std::string& id) override { return manager_->CheckTask(id); }
  void ActivateGroup(const std::string& id) override { manager_->ActivateGroup(id, true, std::string()); }
  void ActivateNextGroup() override { manager_->ActivateNextGroup(); }
  bool HasCurrentTask() override { return manager_->GetCurrentTask() != nullptr; }
  // False also when there is no current task, so callers that want to know whether the list is
  // idle must ask HasCurrentTask as well.
  bool IsCurrentTaskDone() override {
    return manager_->GetCurrentTask() && manager_->GetCurrentTask()->IsDone();
  }
  bool IsListDone() override { return manager_->IsDone(); }
  // A task script without the function answers "false", which refuses as well.
  bool CallCurrentTaskScript(const std::string& function, const std::string& argument,
                             std::string* result) override {
    CTaskManager::CTask* task = manager_->GetCurrentTask();
    // The caller's result stays unwritten here, so it may be read only after a true answer.
    if (!task) return false;
    *result = task->CallScript(function, argument);
    return true;
  }
  ICollectPanel* GetListPanel() override { return manager_->GetTaskListPanel(); }

 private:
  CTaskManager* manager_;
};

IBuildTasks* TaskManagerOf(CView* view) {
  auto* build = CastByTag<CBuildView>(view);
  CTaskManager* manager = build ? build->GetTaskManager() : nullptr;
  if (!manager) return nullptr;
  // One small wrapper per manager; a wrapper holds nothing but the manager's address.
  static std::map<CTaskManager*, std::unique_ptr<CTaskManagerTasks>> wrappers;
  // The first request for a manager inserts an empty slot, which the next line fills; later
  // requests get the same wrapper back.
  auto& wrapper = wrappers[manager];
  if (!wrapper) wrapper = std::make_unique<CTaskManagerTasks>(manager);
  return wrapper.get();
}

}  // namespace

IBuildTasks* BuildTasksOf(CView* view) {
  if (!view) return nullptr;
  // An installed lookup replaces the built-in one entirely: if it answers null, the task manager
  // is not asked.
  return Lookup() ? Lookup()(view) : TaskManagerOf(view);
}

void SetBuildTasksLookup(TBuildTasksLookup lookup) { Lookup() = std::move(lookup); }
