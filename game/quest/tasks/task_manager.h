#pragma once
// The task list of a build view (TASKLIST): ordered task groups, a reserve of cash
// groups the script releases one by one, and one task at a time shown as a line of text
// in the build panel. A task is finished when the build script's CheckTasks says so; it
// is then struck through, the next task becomes current, and a group with no task left
// runs its OnComplete. The build panel's task list (CBuildContent) shows the current
// task's placement work.

#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "engine/math/vec.h"
#include "engine/util/class_tag.h"
#include "game/world/task_list.h"
#include "ui/script/script_holder.h"

class CBuildContent;
class CQuest;
class CQuestHost;
class CView;
class TXmlNode;

class CTaskManager : public ITaskList {
 public:
  class CTask;
  class CMajorTask;
  class CTaskGroup;

  CTaskManager();
  ~CTaskManager() override;
  CTaskManager(const CTaskManager&) = delete;
  CTaskManager& operator=(const CTaskManager&) = delete;

  // ---- what the build view asks ----
  void Load(TXmlNode& taskList, CView* view) override;
  void Save(TXmlNode& element) override;
  // Follows the list's movement, strikes out a finished current task and moves on.
  void Update(float dt) override;
  void LoadPanel(TXmlNode& element) override;
  void SavePanel(TXmlNode& viewElement) override;
  CTaskManager* AsTaskManager() override { return this; }

  // Each visible task that is shown and not done (the build panel draws the list).
  void DrawTasks();

  // ---- what the build and its script ask ----
  // The first group with the id becomes current; its tasks join the visible tasks and,
  // unless keepPanel is set, the task list loads the first one's placement work.
  void ActivateGroup(const std::string& id, bool runOnActivate, const std::string& keepPanel);
  // Starts the first automatic group not yet started, unless a started group is open.
  void ActivateNextGroup();
  bool HasGroup(const std::string& id) const;
  // Moves the first cash group to the end of the groups and answers the id of the last
  // group; empty when there is no group at all.
  std::string TakeCashGroup();
  // The first task with the id in the groups, in order; null when none has it.
  CTask* FindTask(const std::string& id) const;
  // Tests the visible tasks with the id, first not-done first; true when one is finished.
  bool CheckTask(const std::string& id);
  // Only the first visible task not yet done is placed in slot 0 and shown.
  void LayoutTasks();
  // Where the n-th task of a row stands: the origin, "task_rel_pos" and n × "task_step".
  TVec2 GetSlotPos(int n) const;

  bool IsDone() const { return done_; }
  CTask* GetCurrentTask() const { return currentTask_; }
  CTaskGroup* GetCurrentGroup() const { return currentGroup_; }
  CBuildContent* GetTaskListPanel() const { return panel_.get(); }
  CView* GetView() const { return view_; }
  CQuest* GetQuest() const;
  CAnimator& GetAnimator() { return *animator_; }
  const std::vector<CTask*>& VisibleTasks() const { return visible_; }
  const std::vector<std::unique_ptr<CTaskGroup>>& Groups() const { return groups_; }
  const std::vector<std::unique_ptr<CTaskGroup>>& CashGroups() const { return cash_; }

 private:
  void SetListPos(float x, float y);
  void LoadPanelFromTask(CTask* task);

  std::vector<CTask*> visible_;
  std::vector<std::unique_ptr<CTaskGroup>> groups_;
  std::vector<std::unique_ptr<CTaskGroup>> cash_;
  CTask* currentTask_ = nullptr;
  CView* view_ = nullptr;
  std::unique_ptr<CAnimator> animator_;
  TVec2 origin_;
  CTaskGroup* currentGroup_ = nullptr;
  std::unique_ptr<CBuildContent> panel_;
  bool done_ = false;
};

class CTaskManager::CTask {
 public:
  KV_CLASS_TAG_ROOT(CTask)

  CTask(TXmlNode& element, CTaskManager* manager);
  virtual ~CTask();
  CTask(const CTask&) = delete;
  CTask& operator=(const CTask&) = delete;

  virtual void Update(float dt);
  virtual void Show();
  // The build script's CheckTasks for the task's id answers "true".
  virtual bool IsTaskDone();

  // Shows the label at the point; "show" waits for the delay.
  void Place(float delay, TVec2 point);
  // Glides to the point at 100 units a second.
  void MoveTo(TVec2 point);
  void MoveBy(float dx, float dy);
  // The strike-through ("line"); the task is done once the label has faded out.
  void StrikeOut();
  // The task script's function of that name with the argument; "false" when the script
  // has none.
  std::string CallScript(const std::string& name, const std::string& argument);
  // The element as it is saved: the loaded copy with "gone" set.
  void SaveInto(TXmlNode& group) const;
  void Draw() { animator_->Draw(); }

  std::string GetId() const { return id_; }
  const std::string& GetLabel() const { return label_; }
  TVec2 GetPos() const { return TVec2(x_, y_); }
  bool IsShown() const { return shown_; }
  bool IsDone() const { return done_; }
  bool IsGone() const { return gone_; }
  void SetGone(bool gone) { gone_ = gone; }
  TXmlNode& GetElement() { return *element_; }
  CAnimator& GetAnimator() { return *animator_; }

 protected:
  // The build script's CheckTasks answer for the task.
  std::string AskCheckTasks();

  CTaskManager* manager_;
  std::unique_ptr<CAnimator> animator_;
  std::string id_;
  std::string label_;
  float x_ = 0.0f;
  float y_ = 0.0f;
  bool shown_ = false;
  bool done_ = false;
  std::unique_ptr<TMScript<CQuestHost>> script_;
  std::string scriptText_;
  std::unique_ptr<TXmlNode> element_;
  bool gone_ = false;
};

// A task done in stages: CheckTasks answers the number of stages finished, and the
// indicator shows how many are left.
class CTaskManager::CMajorTask : public CTaskManager::CTask {
 public:
  KV_CLASS_TAG(CMajorTask, CTask)

  CMajorTask(TXmlNode& element, CTaskManager* manager);

  void Show() override;
  bool IsTaskDone() override;

  int GetStages() const { return stages_; }
  float GetStageFraction() const { return stageFraction_; }

 private:
  float stageFraction_ = 0.0f;
  int stages_ = 0;
  bool inverse_ = false;
};

class CTaskManager::CTaskGroup {
 public:
  CTaskGroup(TXmlNode& element, CTaskManager* manager);
  virtual ~CTaskGroup();
  CTaskGroup(const CTaskGroup&) = delete;
  CTaskGroup& operator=(const CTaskGroup&) = delete;

  // Marks the group started and runs its OnActivate.
  void OnActivate();
  // Runs OnComplete once every task of the group is done.
  void OnComplete();
  // Asks every task not yet done whether it is finished (the answers are not used).
  void RefreshTasks();
  void Save(TXmlNode& element) const;

  std::string GetId() const { return id_; }
  bool IsCompleted() const { return completed_; }
  bool IsActivated() const { return activated_; }
  bool IsAuto() const { return auto_; }
  const std::vector<std::unique_ptr<CTask>>& Tasks() const { return tasks_; }

 private:
  std::string id_;
  CTaskManager* manager_;
  std::unique_ptr<TMScript<CQuestHost>> script_;
  std::string scriptText_;
  bool completed_ = false;
  bool activated_ = false;
  int taskCount_ = 0;
  int needLevel_ = 0;
  bool auto_ = false;
  std::vector<std::unique_ptr<CTask>> tasks_;
};
