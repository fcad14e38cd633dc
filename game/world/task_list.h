#pragma once
// What a build view asks of the task list it carries (TASKLIST) and of the task
// panel's saved content (CURRENT_PANEL). The quest makes the list
// (CQuestHost::CreateTaskList): the build mode's task manager, or a list that keeps
// both elements and writes them back unchanged.

class CTaskManager;
class CView;
class TXmlNode;

class ITaskList {
 public:
  virtual ~ITaskList() = default;

  virtual void Load(TXmlNode& taskList, CView* view) = 0;
  // Fills the TASKLIST element the caller made.
  virtual void Save(TXmlNode& element) = 0;
  virtual void Update(float dt) = 0;
  // The task panel's content as the view saved it (the CURRENT_PANEL element).
  virtual void LoadPanel(TXmlNode& element) = 0;
  // Adds the CURRENT_PANEL child to the view's element when there is content to keep.
  virtual void SavePanel(TXmlNode& viewElement) = 0;
  // The task manager behind the list; null for a list that only keeps its elements.
  virtual CTaskManager* AsTaskManager() { return nullptr; }
};
