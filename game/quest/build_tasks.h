#pragma once
// What the build mode asks of a build view's task list: its groups, its cash groups,
// its tasks and the current task. A build view's list is looked up through
// BuildTasksOf; a view without one answers null.

#include <functional>
#include <string>

class CView;
class ICollectPanel;

class IBuildTasks {
 public:
  enum class TaskState { kUnknown, kOpen, kFinished };

  virtual ~IBuildTasks() = default;
  virtual bool HasGroup(const std::string& id) = 0;
  // Releases one cash group; the id of the last group of the list (the one released,
  // or with none left the last one already out).
  virtual std::string TakeCashGroup() = 0;
  virtual bool HasCashGroups() = 0;
  // The first task with the id in the groups: open, done or gone, or unknown.
  virtual TaskState FindTask(const std::string& id) = 0;
  // Tests a visible task; true marks it gone.
  virtual bool CheckTask(const std::string& id) = 0;
  // Makes the group current, its OnActivate run.
  virtual void ActivateGroup(const std::string& id) = 0;
  virtual void ActivateNextGroup() = 0;
  virtual bool HasCurrentTask() = 0;
  virtual bool IsCurrentTaskDone() = 0;
  virtual bool IsListDone() = 0;
  // Calls the current task's script function; false when the script has no such
  // function (or there is no current task).
  virtual bool CallCurrentTaskScript(const std::string& function, const std::string& argument,
                                     std::string* result) = 0;
  // The list the build panel shows, or null.
  virtual ICollectPanel* GetListPanel() { return nullptr; }
};

using TBuildTasksLookup = std::function<IBuildTasks*(CView* view)>;

// The view's task list, or null when it has none (or is no build view).
IBuildTasks* BuildTasksOf(CView* view);
// The built-in lookup asks a build view's task manager; a test installs its own (null
// restores the built-in one).
void SetBuildTasksLookup(TBuildTasksLookup lookup);
