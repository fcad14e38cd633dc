#pragma once
// The build's task list (TASKLIST) and the task panel's saved content (CURRENT_PANEL),
// as far as the build view needs them until the build mode has its own: each keeps the
// element it was given and writes it back unchanged, so a build saves and reloads its
// progress.

#include <memory>

class CView;
class TXmlNode;

// The task panel's item list.
class CTaskPanelState {
 public:
  CTaskPanelState();
  ~CTaskPanelState();
  void LoadTasks(TXmlNode& element);
  // Adds the CURRENT_PANEL child to the view's element when there is a state to keep.
  void SaveTasks(TXmlNode& viewElement);

 private:
  std::unique_ptr<TXmlNode> saved_;
};

class CTaskManager {
 public:
  CTaskManager();
  ~CTaskManager();
  void Load(TXmlNode& taskList, CView* view);
  void Update(float dt) {}
  // Fills the TASKLIST element the caller made.
  void Save(TXmlNode& element);
  CTaskPanelState* GetContent() { return &content_; }

 private:
  std::unique_ptr<TXmlNode> saved_;
  CTaskPanelState content_;
};

// Writes the source's attributes and children, at any depth, into the target.
void WriteElementCopy(TXmlNode& source, TXmlNode& target);
